#include "foundation/signintime.h"
#include "support/fakes.h"

TEST(MinutesSinceSignIn, AStartUnderAMinuteAheadReadsZeroAndOneFurtherAheadWasBeforeMidnight)
{
    // Seconds gone by, rounded down, in whole minutes with the remainder
    // dropped: a start less than a minute ahead of the clock (a sign-in
    // time rounded up, a clock set back a little) reads 0, a fraction of a
    // second short of the minute too, though the seconds round down to −60;
    // a start a minute or more ahead was signed in before midnight and
    // counts on past it.
    struct Case {
        double now;
        int start;
        int minutes;
    };
    const Case cases[] = {
        {700, 100, 10},
        {159.9, 100, 0},
        {160, 100, 1},
        {100, 100, 0},
        {100.8, 101, 0},             // under a second ahead
        {100, 101, 0},               // exactly a second ahead
        {99.5, 101, 0},
        {41, 100, 0},                // 59 seconds ahead
        {40.5, 100, 0},              // 59.5 seconds ahead: still under a minute
        {40.001, 100, 0},            // 59.999 seconds ahead
        {0.5, 60, 0},                // 59.5 seconds ahead, just after midnight
        {40, 100, 1439},             // exactly a minute ahead: signed in 23 h 59 min ago
        {39.5, 100, 1438},           // 60.5 seconds ahead: 23 h 58 min 59.5 s ago
        {0, 86400 - 1, 0},           // a second to midnight, the clock just past it
        {0.2, 86400, 0},             // signed in at 23:59:59.6, rounded up
        {25, 86380, 0},
        {3 * 60 + 5, 86400 - 600, 13},
        {86400 - 1, 86400 - 3600 - 59, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(minutesSinceSignIn(c.now, c.start), c.minutes) << c.now << " − " << c.start;
}
