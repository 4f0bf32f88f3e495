#include "signintime.h"

#include <algorithm>
#include <cmath>

int minutesSinceSignIn(double secondsNow, int startSeconds)
{
    // The seconds gone by, rounded down, in whole minutes with the
    // remainder dropped.  A start less than a minute ahead of the clock (a
    // sign-in time rounded up to the next second, a clock set back a
    // little) thus reads 0; only a start a minute or more ahead, whose
    // count would be below zero, lies before midnight and counts on past
    // it.  The minute ahead is measured before the rounding down: 59.5
    // seconds ahead is less than a minute, though it rounds down to −60.
    double s = secondsNow - startSeconds;
    if (s <= -60)
        s += 86400;
    return std::max(0, int(std::floor(s))) / 60;
}
