#include "drill/drillclock.h"
#include "drill/questioncycle.h"
#include "fixturemap.h"
#include "support/fakes.h"

#include <random>
#include <set>

namespace {
RegionTable tableOfGroups(const std::vector<int>& groups)
{
    QString text = QStringLiteral("0,\"海\",\"*\",0,0,0\r\n");
    for (size_t i = 0; i < groups.size(); ++i)
        text += QStringLiteral("%1,\"r%2\",\"*\",0,0,0\r\n").arg(groups[i]).arg(i);
    return parseRegionText(text, QStringLiteral("開発.txt"));
}

// Plays a drill's question cycle: each answer is wrong with chance
// `wrongChance`; a wrong answer leaves the region unsolved.  Returns the
// regions asked, in order.
std::vector<int> playCycle(const RegionTable& t, int step, int stepCount, quint32 seed, double wrongChance)
{
    std::mt19937 rng(seed);
    auto u = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    const int questions = questionCountFor(t, step, stepCount);
    std::array<qint16, kRegionFileMaxRegions + 1> solved{};
    int correct = 0;
    Var previous;
    std::vector<int> asked;
    while (correct < questions) {
        const int r = chooseQuestion(t, step, stepCount, solved, correct, questions, previous, u);
        // The same region never twice in a row, except for the last question.
        if (!asked.empty() && asked.back() == r) {
            EXPECT_EQ(correct, questions - 1) << "region " << r << " repeated";
        }
        EXPECT_EQ(solved[r], 0);
        EXPECT_TRUE(isAskedInStep(t.group[r], step, stepCount));
        asked.push_back(r);
        previous = Var(r);
        if (u() >= wrongChance) {
            solved[r] = 1;
            ++correct;
        }
    }
    return asked;
}
}

TEST(QuestionCycle, AGroupOfThreeAsksEachRegionOnceAndNeverTwiceInARow)
{
    const RegionTable t = fixture::regions();   // group 1: regions 5, 6, 7
    EXPECT_EQ(questionCountFor(t, 2, 9), 3);
    EXPECT_EQ(questionCountFor(t, 3, 9), 3);
    for (quint32 seed = 1; seed <= 300; ++seed) {
        const std::vector<int> asked = playCycle(t, 2, 9, seed, seed % 3 ? 0.4 : 0.0);
        std::set<int> distinct(asked.begin(), asked.end());
        EXPECT_EQ(distinct, (std::set<int>{5, 6, 7}));
        if (seed % 3 == 0) {
            EXPECT_EQ(asked.size(), 3u);
        }
    }
}

TEST(QuestionCycle, QuestionCountsOfThePairs)
{
    // Group 1 with 12 regions, group 2 with 4, group 3 none; 16 in all.
    std::vector<int> groups(12, 1);
    groups.insert(groups.end(), {2, 2, 2, 2});
    const RegionTable t = tableOfGroups(groups);
    struct Case { int step, count; };
    for (Case c : {Case{2, 10}, Case{3, 10}, Case{4, 4}, Case{5, 4}, Case{6, 0}, Case{8, 10}, Case{9, 10}})
        EXPECT_EQ(questionCountFor(t, c.step, 9), c.count) << c.step;
    // Dravik's steps 2 and 3 are its last pair.
    EXPECT_EQ(questionCountFor(t, 2, 3), 10);
    EXPECT_EQ(askableRegionCount(t, 2, 3), 16);

    // The last pair draws from every group; ten right answers, ten regions.
    std::set<int> everAsked;
    for (quint32 seed = 1; seed <= 50; ++seed) {
        const std::vector<int> asked = playCycle(t, 9, 9, seed, 0.0);
        EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 10u);
        everAsked.insert(asked.begin(), asked.end());
        playCycle(t, 9, 9, seed, 0.3);
    }
    EXPECT_EQ(everAsked.size(), 16u);
}

TEST(QuestionCycle, NothingLeftToAskGivesNoRegionAndNeverSpins)
{
    const RegionTable t = fixture::regions();   // group 1: regions 5, 6, 7
    std::mt19937 rng(7);
    auto u = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    std::array<qint16, kRegionFileMaxRegions + 1> solved{};
    // Every question answered, or every region of the group solved.
    EXPECT_EQ(chooseQuestion(t, 2, 9, solved, 3, 3, Var(5), u), 0);
    EXPECT_EQ(chooseQuestion(t, 2, 9, solved, 8, 3, Var(5), u), 0);
    solved[5] = solved[6] = solved[7] = 1;
    EXPECT_EQ(chooseQuestion(t, 3, 9, solved, 1, 3, Var(5), u), 0);
    // Only the previous region is left before the last question: it comes
    // again rather than never.
    solved[7] = 0;
    EXPECT_EQ(chooseQuestion(t, 2, 9, solved, 0, 3, Var(7), u), 7);
    // A random source that only ever draws the sea: the candidate is taken
    // after a bounded number of draws.
    solved[6] = 0;
    int draws = 0;
    EXPECT_EQ(chooseQuestion(t, 2, 9, solved, 0, 3, Var(7), [&] { ++draws; return 0.0; }), 6);
    EXPECT_GT(draws, 0);
}

TEST(QuestionCycle, DataThatCannotFillADrillIsReportedBeforeItStarts)
{
    std::vector<int> groups = {1, 1, 2, 2, 2, 2, 2, 3};   // 8 asked regions
    const RegionTable t = tableOfGroups(groups);
    EXPECT_TRUE(drillFillProblem(t, 2, 9, questionCountFor(t, 2, 9)).isEmpty());
    EXPECT_TRUE(drillFillProblem(t, 7, 9, questionCountFor(t, 7, 9)).isEmpty());
    // Group 4 has no regions.
    const QString none = drillFillProblem(t, 8, 11, questionCountFor(t, 8, 11));
    EXPECT_TRUE(none.contains(QStringLiteral("グループ4"))) << none.toStdString();
    // Eight regions cannot fill the ten questions of the last pair.
    const QString few = drillFillProblem(t, 9, 9, questionCountFor(t, 9, 9));
    EXPECT_TRUE(few.contains(QStringLiteral("8"))) << few.toStdString();
    EXPECT_FALSE(drillFillProblem(tableOfGroups({}), 3, 3, 10).isEmpty());
    EXPECT_EQ(stepMode(1), StepMode::Learning);
    EXPECT_EQ(stepMode(8), StepMode::Click);
    EXPECT_EQ(stepMode(13), StepMode::Naming);
}

class DrillClockTest : public ProgramTest {};

TEST_F(DrillClockTest, CountsOnAcrossMidnight)
{
    setNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 40)));
    DrillClock c;
    const double start = c.start();
    EXPECT_DOUBLE_EQ(start, 86380);
    setNow(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 25)));
    EXPECT_EQ(elapsedWholeSeconds(c.read(), start), 45);
    // With a penalty taken before midnight.
    EXPECT_EQ(elapsedWholeSeconds(c.read(), start - 10), 55);
    // Halves round to even.
    EXPECT_EQ(elapsedWholeSeconds(100.5, 0), 100);
    EXPECT_EQ(elapsedWholeSeconds(101.5, 0), 102);
    // Minutes since a sign-in before midnight.
    EXPECT_EQ(minutesSinceSignIn(25, 86380), 0);
    EXPECT_EQ(minutesSinceSignIn(86400 - 1, 86400 - 3600 - 59), 60);
    EXPECT_EQ(minutesSinceSignIn(3 * 60 + 5, 86400 - 600), 13);
    // A sign-in time rounded up lies ahead of the clock for under a second.
    EXPECT_EQ(minutesSinceSignIn(100.8, 101), 0);
    EXPECT_EQ(minutesSinceSignIn(0.2, 86400), 0);
}

TEST_F(DrillClockTest, EachReadingTakesTheDayAndTheTimeFromOneLookAtTheClock)
{
    // A clock that moves on 300 ms at every call, so that a start or a
    // reading made of two calls straddles midnight.
    struct Case { QTime startAt; QTime readAt; int elapsed; };
    const Case cases[] = {
        {QTime(23, 59, 59, 800), QTime(0, 0, 9, 800), 10},  // the start straddles
        {QTime(23, 59, 0), QTime(23, 59, 59, 800), 60},     // the reading straddles
    };
    for (const Case& c : cases) {
        QDateTime t(QDate(2026, 12, 31), c.startAt);
        services().now = [&t] {
            const QDateTime r = t;
            t = t.addMSecs(300);
            return r;
        };
        DrillClock clock;
        const double start = clock.start();
        t = QDateTime(c.readAt < c.startAt ? QDate(2027, 1, 1) : QDate(2026, 12, 31), c.readAt);
        EXPECT_EQ(elapsedWholeSeconds(clock.read(), start), c.elapsed) << c.startAt.toString().toStdString();
    }
}

TEST(DrillClockBoxes, PassBoxesEmptyInTheLastTenSecondsAndStayEmpty)
{
    struct Case { int elapsed, passA, last; };
    const Case cases[] = {{0, 60, -1}, {50, 60, -1}, {51, 60, 0}, {55, 60, 4}, {60, 60, 9}, {75, 60, 9},
                          {3, 5, 7}, {0, 0, 9}};
    for (Case c : cases)
        EXPECT_EQ(lastPassBoxToHide(c.elapsed, c.passA), c.last) << c.elapsed << "/" << c.passA;
    struct Lowest { int elapsed, passB, box; };
    const Lowest lows[] = {{90, 100, -1}, {91, 100, 30}, {95, 100, 34}, {100, 100, 39}, {101, 100, -1}};
    for (Lowest c : lows)
        EXPECT_EQ(lowestPassBoxToHide(c.elapsed, c.passB), c.box) << c.elapsed;
}
