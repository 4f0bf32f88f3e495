#include "foundation/gradefile.h"
#include "foundation/points.h"
#include "foundation/recordresult.h"
#include "foundation/statistics.h"
#include "foundation/waitwhileyielding.h"
#include "support/fakes.h"
#include "platform/dates.h"

#include <QDir>
#include <QFile>
#include <limits>
#include <random>
#include <tuple>

namespace {
struct Rec {
    int daysAgo;
    int learner;
    int step;
    qint32 result;
    QTime time = QTime(12, 0);
};
}

class StatisticsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        setNow(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        QDir().mkpath(G.progDataFolder);
        for (int s = 1; s <= 9; ++s) {
            G.standards.passTimeA[s] = 60;
            G.standards.pointRate[s] = 1;
            G.standards.passJudgeDays[s] = Var(7);
            G.standards.overdoJudgeDays[s] = Var(1);
        }
    }
    QByteArray encode(const Rec& r) const
    {
        GradeRecord g;
        g.date = toOaDate(clock.date().addDays(-r.daysAgo));
        g.time = toOaTime(r.time);
        g.learner = qint16(r.learner);
        g.step = qint16(r.step);
        g.result = r.result;
        g.siteTag = gradeTextField(QString());
        g.tag2 = gradeTextField(QString());
        g.pointsText = gradeTextField(QStringLiteral("0"));
        return encodeGradeRecord(g);
    }
    void writeRecords(const std::vector<Rec>& recs, bool append = false) const
    {
        QFile f(gradeFilePath());
        ASSERT_TRUE(f.open(append ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)));
        for (const Rec& r : recs)
            f.write(encode(r));
    }
    static int at(int step, int learner) { return stepLearnerIndex(step, learner); }
};

TEST_F(StatisticsTest, CountsPlaysAndPointsPerWindow)
{
    writeRecords({
        {0, 7, 2, 30},      // today: 11 points
        {0, 7, 2, 6000},    // not a play, 0 points (t ≥ 10p)
        {3, 7, 2, 60},      // recent window: 5 points
        {10, 7, 2, 61},     // only in the total: 4 points
        {0, 7, 2, 99998},   // neither points nor a play
        {0, 8, 3, 45},      // another learner and step
    });
    Main1::CountPlays();
    const int i = at(2, 7);
    EXPECT_EQ(G.totalPlays[i], 3);
    EXPECT_EQ(G.totalPoints[i], 11 + 0 + 5 + 4);
    EXPECT_EQ(G.recentPlays[i], 2);
    EXPECT_EQ(G.recentPoints[i], 16);
    EXPECT_EQ(G.overdoPlays[i], 1);
    EXPECT_EQ(G.overdoPoints[i], 11);
    EXPECT_EQ(G.todayPlays[i], 1.0f);
    EXPECT_EQ(G.todayPoints[i], 11);
    EXPECT_EQ(G.totalPoints[at(3, 8)], 5);
    EXPECT_EQ(G.learnerBestTimes[i].toDouble(), 30);
    EXPECT_EQ(G.recordCount, 6);
}

TEST_F(StatisticsTest, TodayAndNowComeFromOneLookAtTheClock)
{
    // Just before midnight; the clock moves on to the next day at the next
    // call, so a rebuild that asks twice mixes two days.
    setNow(QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59, 900)));
    writeRecords({{0, 7, 2, 30, QTime(23, 50)}});
    QDateTime t = clock;
    services().now = [&t] {
        const QDateTime r = t;
        t = t.addMSecs(200);
        return r;
    };
    Main1::CountPlays();
    EXPECT_EQ(G.todayPlays[at(2, 7)], 1.0f) << "a play of the day the rebuild saw is today's";
    EXPECT_EQ(G.overdoPlays[at(2, 7)], 1);
}

TEST_F(StatisticsTest, SumsOfPointsStopAtTheirLargestValue)
{
    // A multiplier so large that every play earns the most points a
    // record can: two of them overflow a 32-bit sum.
    G.standards.pointRate[2] = 3e38f;
    writeRecords({{0, 7, 2, 30}, {0, 7, 2, 31}, {1, 7, 2, 32}});
    Main1::CountPlays();
    const int i = at(2, 7);
    for (qint32 sum : {G.totalPoints[i], G.recentPoints[i], G.todayPoints[i]})
        EXPECT_EQ(sum, std::numeric_limits<qint32>::max());
    EXPECT_EQ(G.totalPlays[i], 3);
}

// A capped sum must not be taken apart again when the newest 20,000 slide
// on: learner 1's two plays leave the window one by one, and only once both
// have left does the learner show nothing.
TEST_F(StatisticsTest, CappedSumsStayRightWhileTheirRecordsLeaveTheWindow)
{
    constexpr qint32 kMax = std::numeric_limits<qint32>::max(), kMin = std::numeric_limits<qint32>::min();
    struct Case {
        float rate;
        qint32 withTwo, withOne;   // learner 1's sums with two and one plays in the window
    };
    for (const Case& c : {Case{1e30f, kMax, kMax}, Case{-1e30f, kMin, kMin}, Case{1.0f, 110, 55}}) {
        SCOPED_TRACE(c.rate);
        G.statisticsCache = StatisticsCache();   // a program started afresh
        G.standards.pointRate[1] = c.rate;
        std::vector<Rec> recs{{0, 1, 1, 0}, {0, 1, 1, 0}};
        recs.resize(20000, Rec{0, 2, 2, 100});
        writeRecords(recs);
        const int i = at(1, 1);
        auto sums = [&] {
            return std::vector<qint32>{G.totalPoints[i], G.recentPoints[i], G.overdoPoints[i], G.todayPoints[i]};
        };
        Main1::CountPlays();
        EXPECT_EQ(sums(), std::vector<qint32>(4, c.withTwo));
        writeRecords({{0, 2, 2, 100}}, true);
        Main1::CountPlays();
        EXPECT_EQ(sums(), std::vector<qint32>(4, c.withOne)) << "record 2 is still in the window";
        EXPECT_EQ(G.totalPlays[i], 1);
        writeRecords({{0, 2, 2, 100}}, true);
        Main1::CountPlays();
        EXPECT_EQ(sums(), std::vector<qint32>(4, 0)) << "no record of learner 1 is left";
        EXPECT_EQ(G.totalPlays[i], 0);
    }
}

TEST_F(StatisticsTest, DatesThatAreNoRealDayCountOnNoDay)
{
    // Records written by a damaged program: infinite and absurd dates.
    std::vector<QByteArray> records;
    for (double date : {std::numeric_limits<double>::infinity(), 1e300, 3e6, -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
        GradeRecord g = decodeGradeRecord(encode({0, 7, 2, 30}).constData());
        g.date = date;
        records.push_back(encodeGradeRecord(g));
    }
    QFile f(gradeFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QByteArray& r : records)
        f.write(r);
    f.close();
    Main1::CountPlays();
    EXPECT_EQ(G.todayPlays[at(2, 7)], 0.0f) << "no such record is of today";
    for (double date : {std::numeric_limits<double>::infinity(), 1e300, 3e6, -1e300})
        EXPECT_FALSE(oaToDate(date).isValid()) << date;
    EXPECT_EQ(oaToDate(toOaDate(QDate(9999, 12, 31))), QDate(9999, 12, 31));
    EXPECT_EQ(oaToDate(toOaDate(QDate(100, 1, 1)) - 0.5), QDate(100, 1, 1));
}

TEST_F(StatisticsTest, ResultsOfSixThousandSecondsEarnPointsButAreNoPlays)
{
    G.standards.passTimeA[2] = 1000;   // 6000 lies in 2p..10p: 1 point
    writeRecords({{0, 7, 2, 6000}, {0, 7, 2, 5999}});
    Main1::CountPlays();
    EXPECT_EQ(G.totalPlays[at(2, 7)], 1);
    EXPECT_EQ(G.totalPoints[at(2, 7)], 2);
}

TEST_F(StatisticsTest, WindowsAtTheirEdges)
{
    setNow(QDateTime(QDate(2026, 12, 12), QTime(0, 30)));
    G.standards.passJudgeDays[2] = Var(7);
    G.standards.overdoJudgeDays[2] = Var(QStringLiteral("2"));   // a text counts by its value
    G.standards.passJudgeDays[3] = Var();                       // empty: holds no record
    writeRecords({
        {1, 1, 2, 30, QTime(23, 59)},   // yesterday 23:59: not today, recent and over-practice
        {0, 2, 2, 30, QTime(0, 1)},     // today 00:01
        {6, 3, 2, 30},                  // six days ago: in the 7-day window
        {7, 4, 2, 30},                  // seven days ago: out
        {2, 5, 2, 30},                  // two days ago: out of the 2-day window
        {0, 6, 3, 30},
    });
    Main1::CountPlays();
    EXPECT_EQ(G.todayPlays[at(2, 1)], 0.0f);
    EXPECT_EQ(G.todayPlays[at(2, 2)], 1.0f);
    EXPECT_EQ(G.recentPlays[at(2, 1)], 1);
    EXPECT_EQ(G.overdoPlays[at(2, 1)], 1);
    EXPECT_EQ(G.recentPlays[at(2, 3)], 1);
    EXPECT_EQ(G.recentPlays[at(2, 4)], 0);
    EXPECT_EQ(G.totalPlays[at(2, 4)], 1);
    EXPECT_EQ(G.recentPlays[at(2, 5)], 1);
    EXPECT_EQ(G.overdoPlays[at(2, 5)], 0);
    EXPECT_EQ(G.recentPlays[at(3, 6)], 0) << "an empty window holds no record";
    EXPECT_EQ(G.todayPlays[at(3, 6)], 1.0f);
}

TEST_F(StatisticsTest, RecordsThatFailTheKeepTestCountNowhereButLowerBestTimes)
{
    writeRecords({
        {0, 0, 2, 20},       // learner 0
        {0, 9, 0, 20},       // step 0
        {0, 9, 2, 50},
    });
    // A negative date: the day before 30 December 1899.
    QFile f(gradeFilePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    GradeRecord g;
    g.date = -1;
    g.learner = 9;
    g.step = 2;
    g.result = 25;
    f.write(encodeGradeRecord(g));
    f.close();

    Main1::CountPlays();
    EXPECT_EQ(G.recordCount, 1);
    EXPECT_EQ(G.recordResults[1], 50);
    EXPECT_EQ(G.totalPlays[at(2, 9)], 1);
    EXPECT_EQ(G.totalPoints[at(2, 9)], 5);
    EXPECT_EQ(G.learnerBestTimes[at(2, 9)].toDouble(), 25) << "the negative date still lowered the best";
    EXPECT_EQ(G.stepBestTimes[2].toDouble(), 25);
}

TEST_F(StatisticsTest, RecordsOutsideTheTablesAreSkippedWithoutAMessage)
{
    // Such records used to stop the reader (and the program) at every start.
    writeRecords({{0, 5001, 2, 20}, {0, -3, 2, 20}, {0, 4, 36, 20}, {0, 4, -1, 20}, {0, 4, 2, 33}});
    Main1::CountPlays();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(G.recordCount, 1);
    EXPECT_EQ(G.recordLearners[1], 4);
    EXPECT_EQ(G.stepBestTimes[2].toDouble(), 33);
}

TEST_F(StatisticsTest, OnlyTheNewest20000RecordsAreRead)
{
    std::vector<Rec> recs;
    recs.push_back({0, 1, 2, 10});   // record 1: not read
    for (int i = 0; i < 20000; ++i)
        recs.push_back({0, 2 + i % 100, 2, 100 + i % 7});
    writeRecords(recs);
    Main1::CountPlays();
    EXPECT_EQ(G.recordCount, 20000);
    EXPECT_EQ(G.totalPlays[at(2, 1)], 0);
    EXPECT_EQ(G.learnerBestTimes[at(2, 1)].toDouble(), kNoRecord);
    EXPECT_EQ(G.stepBestTimes[2].toDouble(), 100);
    EXPECT_EQ(G.recordLearners[1], 2);
}

TEST_F(StatisticsTest, FilesBeyondSixteenBitRecordNumbersAreRead)
{
    std::vector<Rec> recs(40000, Rec{5, 3, 2, 200});
    recs.push_back({0, 3, 2, 31});
    writeRecords(recs);
    Main1::CountPlays();
    EXPECT_EQ(G.recordCount, 20000);
    EXPECT_EQ(G.learnerBestTimes[at(2, 3)].toDouble(), 31);
    EXPECT_EQ(G.todayPlays[at(2, 3)], 1.0f);
}

TEST_F(StatisticsTest, StepBestTimesComeFromLearnersUpTo1000)
{
    writeRecords({{0, 1001, 2, 10}, {0, 1000, 2, 20}, {0, 4000, 3, 15}});
    Main1::CountPlays();
    EXPECT_EQ(G.learnerBestTimes[at(2, 1001)].toDouble(), 10);
    EXPECT_EQ(G.stepBestTimes[2].toDouble(), 20);
    EXPECT_EQ(G.stepBestTimes[3].toDouble(), kNoRecord);

    // RecordResult may lower it for any learner; the next rebuild does not.
    G.currentLearner = 2000;
    G.currentStep = 3;
    G.resultTime = 12;
    RecordResult(3);
    EXPECT_EQ(G.stepBestTimes[3].toDouble(), 12);
    Main1::CountPlays();
    EXPECT_EQ(G.stepBestTimes[3].toDouble(), kNoRecord);
    EXPECT_EQ(G.learnerBestTimes[at(3, 2000)].toDouble(), 12);
}

TEST_F(StatisticsTest, EachRebuildStartsFromZero)
{
    writeRecords({{0, 7, 2, 30}, {0, 8, 2, 40}});
    Main1::CountPlays();
    writeRecords({{0, 8, 2, 50}});
    Main1::CountPlays();
    EXPECT_EQ(G.totalPlays[at(2, 7)], 0);
    EXPECT_EQ(G.learnerBestTimes[at(2, 7)].toDouble(), kNoRecord);
    EXPECT_EQ(G.totalPlays[at(2, 8)], 1);
    EXPECT_EQ(G.learnerBestTimes[at(2, 8)].toDouble(), 50);
    EXPECT_EQ(G.recordCount, 1);
}

// The rebuild keeps what it built and, when the file holds the same records
// plus appended ones (the oldest perhaps gone past the newest 20,000), only
// counts the difference.  Whatever happens to the file and to the inputs,
// the tables must equal a rebuild of a fresh state.  With absurd multipliers
// (the loader takes ±1E+30 and 40,000) the sums run past 32 bits, a few
// learners' plays piling up on a few steps.
class ExtendedStatistics : public StatisticsTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

INSTANTIATE_TEST_SUITE_P(FileSizes, ExtendedStatistics,
                         ::testing::Combine(::testing::Values(300, 19990, 20050), ::testing::Bool()));

TEST_P(ExtendedStatistics, EqualARebuildFromNothing)
{
    const auto [fileSize, absurd] = GetParam();
    std::mt19937 rng(fileSize + absurd);
    auto rand = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomRec = [&] {
        if (absurd)
            return Rec{rand(0, 12), rand(1, 3), rand(1, 3), rand(0, 20) == 0 ? 99998 : rand(0, 70),
                       QTime(rand(0, 23), rand(0, 59))};
        return Rec{rand(0, 12), rand(0, 40) == 0 ? 0 : rand(1, 30), rand(0, 10), rand(0, 20) == 0 ? 99998 : rand(5, 400),
                   QTime(rand(0, 23), rand(0, 59))};
    };
    auto randomRate = [&] {
        if (!absurd)
            return float(rand(0, 20)) / 10;
        const float rates[] = {1e30f, -1e30f, 40000.0f, -40000.0f, 1.0f};
        return rates[rand(0, 4)];
    };
    if (absurd)
        for (int s = 1; s <= 9; ++s)
            G.standards.pointRate[s] = randomRate();
    std::vector<Rec> file;
    for (int i = 0; i < fileSize; ++i)
        file.push_back(randomRec());
    writeRecords(file);

    auto snapshot = [] {
        std::vector<double> v;
        for (int s = 1; s <= 10; ++s)
            for (int l = 0; l <= 31; ++l) {
                const int i = stepLearnerIndex(s, l);
                v.insert(v.end(), {G.todayPlays[i], double(G.todayPoints[i]), double(G.totalPlays[i]),
                                   double(G.totalPoints[i]), double(G.recentPlays[i]), double(G.recentPoints[i]),
                                   double(G.overdoPlays[i]), double(G.overdoPoints[i]),
                                   G.learnerBestTimes[i].toDouble()});
            }
        for (int s = 1; s <= 10; ++s)
            v.push_back(G.stepBestTimes[s].toDouble());
        v.push_back(G.recordCount);
        for (int k = 1; k <= G.recordCount; ++k)
            v.insert(v.end(), {G.recordDates[k], G.recordTimes[k], double(G.recordLearners[k]),
                               double(G.recordSteps[k]), double(G.recordResults[k])});
        return v;
    };

    SharedState other;
    for (int round = 0; round < 60; ++round) {
        switch (rand(0, 5)) {
        case 0: case 1: {   // appends, as the drills of this and other machines
            std::vector<Rec> more;
            for (int i = rand(0, 3) == 0 ? rand(0, 40) : rand(0, 4); i > 0; --i)
                more.push_back(randomRec());
            writeRecords(more, true);
            break;
        }
        case 2: {           // a drill of this machine through RecordResult
            G.currentLearner = qint16(rand(1, 30));
            G.currentStep = qint16(rand(1, 9));
            G.resultTime = rand(5, 300);
            RecordResult(G.currentStep);
            break;
        }
        case 3: {           // the record browser changes a record in place
            GradeFile f = OpenGradeFile();
            const qint64 n = f.recordCount();
            if (n > 0 && f.get(rand(1, int(n)))) {
                G.gradeRecordBuffer.result = rand(5, 400);
                f.put(rand(1, int(n)));
            }
            break;
        }
        case 4:             // time passes, maybe past midnight
            setNow(clock.addSecs(rand(0, 30000)));
            break;
        case 5:             // the standards change
            G.standards.passTimeA[rand(1, 9)] = rand(0, 200);
            G.standards.pointRate[rand(1, 9)] = randomRate();
            G.standards.passJudgeDays[rand(1, 9)] = Var(rand(0, 9));
            break;
        }
        Main1::CountPlays();
        const auto extendedTables = snapshot();
        // A program with the same inputs and no statistics of its own
        // rebuilds from nothing.
        std::swap(G, other);
        G.statisticsCache = StatisticsCache();
        G.progDataFolder = other.progDataFolder;
        G.standards.passTimeA = other.standards.passTimeA;
        G.standards.pointRate = other.standards.pointRate;
        G.standards.passJudgeDays = other.standards.passJudgeDays;
        G.standards.overdoJudgeDays = other.standards.overdoJudgeDays;
        Main1::CountPlays();
        ASSERT_EQ(extendedTables, snapshot()) << "round " << round;
        std::swap(G, other);
    }
}

TEST_F(StatisticsTest, AMissingDataFolderIsRetriedThenReported)
{
    G.progDataFolder = path(QStringLiteral("later/"));
    std::vector<int> waits;
    gradeFileRetryWait = [&](int ms) { waits.push_back(ms); };
    EXPECT_THROW(Main1::CountPlays(), ProgramEnded);
    gradeFileRetryWait = waitWhileYielding;
    EXPECT_EQ(waits, (std::vector<int>{5000, 5000, 5000, 5000}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("ファイルがありません3"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("53")));
}

TEST_F(StatisticsTest, AFolderThatAppearsDuringTheWaitsIsRead)
{
    G.progDataFolder = path(QStringLiteral("later/"));
    int waits = 0;
    gradeFileRetryWait = [&](int) {
        if (++waits == 2) {
            QDir().mkpath(G.progDataFolder);
            writeRecords({{0, 3, 2, 30}});
        }
    };
    Main1::CountPlays();
    gradeFileRetryWait = waitWhileYielding;
    EXPECT_EQ(waits, 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(G.totalPlays[at(2, 3)], 1);
}

TEST_F(StatisticsTest, OtherReadErrorsShowTheReadersMessage)
{
    // A folder where the grade file should be.
    QDir().mkpath(gradeFilePath());
    EXPECT_THROW(Main1::CountPlays(), ProgramEnded);
    ASSERT_EQ(messages.size(), 1u);
    const QString m = messages[0].text;
    EXPECT_TRUE(m.startsWith(QStringLiteral("成績ランダムファイル表示"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("/i=0/time=/name=/Bangou=/level=/time=line"))) << m.toStdString();
}

TEST(PointsRule, Examples)
{
    struct Case { qint32 t, p; PointsForm form; qint32 base; };
    const auto S = PointsForm::Statistics, R = PointsForm::ResultScreen;
    const Case cases[] = {
        {0, 60, S, 55}, {30, 60, S, 11}, {45, 60, S, 5}, {60, 60, S, 5}, {61, 60, S, 4},
        {119, 60, S, 4}, {120, 60, S, 1}, {599, 60, S, 1}, {600, 60, S, 0},
        {52, 100, S, 10}, {52, 100, R, 10},
        {1234, 1500, S, 43}, {1234, 1500, R, 5},
        {99998, 200000, S, 0}, {99998, 200000, R, 0}, {99997, 200000, S, 54}, {99997, 200000, R, 11},
        // A pass time of 0: meeting it earns the pass points; anything slower nothing.
        {0, 0, S, 5}, {0, 0, R, 5}, {1, 0, S, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointsRule(c.t, c.p, c.form), c.base) << "t=" << c.t << " p=" << c.p;
    EXPECT_EQ(ratedPoints(10, 0.7f), 6) << "the float 0.7 lies below 0.7";
    EXPECT_EQ(ratedPoints(11, 1.5f), 16);
    EXPECT_EQ(ratedPoints(5, 1.0f), 5);
    EXPECT_EQ(leadingThreeDigits(1234), 123);
    EXPECT_EQ(leadingThreeDigits(999), 999);
    EXPECT_EQ(leadingThreeDigits(-12345), -12);
}

TEST_F(StatisticsTest, StatisticsUseTheirFormOfThePointsRuleAndTheMultiplier)
{
    G.standards.passTimeA[2] = 1500;
    G.standards.pointRate[2] = 1;
    G.standards.passTimeA[3] = 100;
    G.standards.pointRate[3] = 0.7f;
    writeRecords({{0, 1, 2, 1234}, {0, 1, 3, 52}});
    Main1::CountPlays();
    EXPECT_EQ(G.totalPoints[at(2, 1)], 43);
    EXPECT_EQ(G.totalPoints[at(3, 1)], 6);
}

// Which records are kept (date not below 0, learner not 0, step at least 1)
// and which set a step's best time (learners up to 1000) must not depend on
// how the tables come about: rebuilt from nothing, grown by appended records,
// or shrunk as the oldest records leave the newest 20,000.  The records at
// the edges of both rules take each of the three paths.
TEST_F(StatisticsTest, TheKeepAndStepBestRulesHoldOnRebuildAppendAndSlide)
{
    struct Edge {
        double date;   // an 8-byte date; below 0 fails the keep test
        int learner, step;
        qint32 result;
    };
    const double today = toOaDate(clock.date());
    const std::vector<Edge> edges = {
        {0, 11, 4, 40},          // 30 December 1899 itself: kept
        {-0.5, 12, 4, 30},       // below 0: not kept, yet the best of step 4
        {today, 0, 4, 20},       // learner 0: not kept, no step best
        {today, 13, 0, 15},      // step 0: not kept
        {today, 14, 1, 60},      // step 1: kept
        {today, 1000, 2, 50},    // the last learner whose time is a step best
        {today, 1001, 2, 10},    // faster, but beyond 1000
    };
    const int keptEdges = 4;
    // Stays in the window throughout: the best of step 2 once the edges have
    // left, ahead of a faster learner beyond 1000.
    const std::vector<Edge> stay = {{today, 999, 2, 70}, {today, 1001, 2, 5}};
    const Edge filler{today, 2, 3, 100};

    auto bytesOf = [&](const std::vector<Edge>& recs) {
        QByteArray out;
        for (const Edge& e : recs) {
            GradeRecord g = decodeGradeRecord(encode({0, 0, 0, 0}).constData());
            g.date = e.date;
            g.learner = qint16(e.learner);
            g.step = qint16(e.step);
            g.result = e.result;
            out += encodeGradeRecord(g);
        }
        return out;
    };
    auto fillers = [&](int n) { return bytesOf(std::vector<Edge>(size_t(n), filler)); };
    auto write = [&](const QByteArray& bytes, bool append) {
        QFile f(gradeFilePath());
        ASSERT_TRUE(f.open(append ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    auto best = [](int step, int learner) { return G.learnerBestTimes[stepLearnerIndex(step, learner)].toDouble(); };
    auto expectEdgesIn = [&](const char* path) {
        SCOPED_TRACE(path);
        EXPECT_EQ(G.totalPlays[at(4, 11)], 1) << "a date of 0 is kept";
        EXPECT_EQ(G.todayPlays[at(4, 11)], 0.0f);
        EXPECT_EQ(best(4, 11), 40);
        EXPECT_EQ(G.totalPlays[at(4, 12)], 0) << "a date below 0 counts nowhere";
        EXPECT_EQ(G.totalPoints[at(4, 12)], 0);
        EXPECT_EQ(best(4, 12), 30) << "but lowers the best time";
        EXPECT_EQ(G.stepBestTimes[4].toDouble(), 30);
        EXPECT_EQ(G.totalPlays[at(1, 14)], 1) << "step 1 is kept";
        EXPECT_EQ(G.totalPlays[at(2, 1000)], 1);
        EXPECT_EQ(G.todayPlays[at(2, 1000)], 1.0f);
        EXPECT_EQ(best(2, 1001), 5);
        EXPECT_EQ(G.totalPlays[at(2, 1001)], 2);
        EXPECT_EQ(G.stepBestTimes[2].toDouble(), 50) << "learner 1000 sets it, 1001 does not";
    };
    auto expectEdgesGone = [&](const char* path) {
        SCOPED_TRACE(path);
        EXPECT_EQ(G.totalPlays[at(4, 11)], 0);
        EXPECT_EQ(best(4, 11), kNoRecord);
        EXPECT_EQ(best(4, 12), kNoRecord);
        EXPECT_EQ(G.stepBestTimes[4].toDouble(), kNoRecord);
        EXPECT_EQ(G.totalPlays[at(1, 14)], 0);
        EXPECT_EQ(G.totalPlays[at(2, 1000)], 0);
        EXPECT_EQ(best(2, 1000), kNoRecord);
        EXPECT_EQ(G.totalPlays[at(2, 1001)], 1);
        EXPECT_EQ(best(2, 1001), 5);
        EXPECT_EQ(G.stepBestTimes[2].toDouble(), 70) << "learner 999 holds it now, not 1001";
    };

    {   // Rebuilt from nothing.
        G.statisticsCache = StatisticsCache();
        write(fillers(100) + bytesOf(stay) + bytesOf(edges), false);
        Main1::CountPlays();
        EXPECT_EQ(G.recordCount, 100 + 2 + keptEdges);
        expectEdgesIn("rebuild");
    }
    {   // Appended to tables that hold the records before.
        G.statisticsCache = StatisticsCache();
        write(fillers(100) + bytesOf(stay), false);
        Main1::CountPlays();
        expectEdgesGone("before the append");
        write(bytesOf(edges), true);
        Main1::CountPlays();
        EXPECT_EQ(G.recordCount, 100 + 2 + keptEdges);
        expectEdgesIn("append");
    }
    {   // The oldest records, the edges, leave the newest 20,000.
        G.statisticsCache = StatisticsCache();
        const int rest = kMaxRecordsRead - int(edges.size()) - int(stay.size());
        write(bytesOf(edges) + bytesOf(stay) + fillers(rest), false);
        Main1::CountPlays();
        EXPECT_EQ(G.recordCount, keptEdges + 2 + rest);
        expectEdgesIn("before the slide");
        write(fillers(int(edges.size())), true);
        Main1::CountPlays();
        EXPECT_EQ(G.recordCount, kMaxRecordsRead);
        EXPECT_EQ(G.recordLearners[1], 999) << "the record arrays moved down by the kept edges";
        expectEdgesGone("slide");
    }
}

TEST(StatisticsRules, WhichRecordsAreKeptAndWhichSetAStepsBest)
{
    struct Case {
        double date;
        int learner, step;
        bool kept;
    };
    const Case cases[] = {
        {0, 1, 1, true},        {-0.0, 1, 1, true},   {46368.5, 5000, 35, true},
        {-1e-9, 1, 1, false},   {-1, 1, 1, false},    {std::numeric_limits<double>::quiet_NaN(), 1, 1, false},
        {46368, 0, 1, false},   {46368, -1, 1, true}, {46368, 1, 0, false}, {46368, 1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isKeptRecord(c.date, c.learner, c.step), c.kept)
            << "date " << c.date << " learner " << c.learner << " step " << c.step;
    for (int learner : {1, 999, 1000})
        EXPECT_TRUE(countsForStepBest(learner)) << learner;
    for (int learner : {1001, 5000})
        EXPECT_FALSE(countsForStepBest(learner)) << learner;
}
