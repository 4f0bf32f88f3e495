// The spread of one step's results: every result and each learner's best,
// in 10-second classes, drawn as stars.
#include "signin/distribution.h"

#include "foundation/gradefile.h"
#include "support/fakes.h"

namespace {
// Builds a buffer of encoded grade records, one per {learner, step, seconds} triple, all on the
// same day and time.
QByteArray records(std::initializer_list<std::array<int, 3>> plays)
{
    QByteArray out;
    // Records are appended back to back, so the record count is the byte size divided by
    // kGradeRecordSize.
    for (const auto& p : plays)
        out += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), p[0], p[1], p[2]));
    return out;
}

ResultDistribution count(const QByteArray& bytes, int step)
{
    // Integer division gives the number of whole records handed to countDistribution.
    return countDistribution(bytes.constData(), bytes.size() / kGradeRecordSize, step);
}
}

TEST(Distribution, NoRecordOfTheStepShowsZeroScaleOneAndBareLabels)
{
    const QByteArray b = records({{1, 2, 45}});
    const ResultDistribution d = count(b, 3);
    const QStringList all = allResultsLines(d), best = bestResultsLines(d);
    // One heading line plus 101 classes of 10 seconds each, 0 to 1000, so class k sits on line k +
    // 1.
    ASSERT_EQ(all.size(), 102);
    ASSERT_EQ(best.size(), 102);
    EXPECT_EQ(all[0], QStringLiteral("レベル3 今まで0回  （★=1）"));
    EXPECT_EQ(best[0], QStringLiteral("レベル3 （★=1）"));
    EXPECT_EQ(all[1], QStringLiteral("   0～"));
    EXPECT_EQ(all[2], QStringLiteral("  10～"));
    EXPECT_EQ(all[101], QStringLiteral("1000～"));
    EXPECT_EQ(best[31], QStringLiteral(" 300～"));
}

// Stars are the class count divided by the scale, rounded half up: 25 results at scale 2 give
// 12.5, which becomes 13; 35 at scale 3 give 11.67, which becomes 12.
TEST(Distribution, ScaleAndStarsRoundHalfUp)
{
    const struct { int inClass; int scale; int stars; } cases[] = {
        {9, 1, 9}, {10, 1, 10}, {25, 2, 13}, {35, 3, 12}, {1, 1, 1},
    };
    for (const auto& c : cases) {
        QByteArray b;
        // c.inClass results in class 4 (40..49 s), each of another learner.
        for (int i = 0; i < c.inClass; ++i)
            b += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), 100 + i, 5, 40 + i % 10));
        const ResultDistribution d = count(b, 5);
        EXPECT_EQ(distributionScale(d.all), c.scale) << c.inClass;
        const QStringList all = allResultsLines(d);
        EXPECT_EQ(all[0], QStringLiteral("レベル5 今まで%1回  （★=%2）").arg(c.inClass).arg(c.scale));
        EXPECT_EQ(all[5], QStringLiteral("  40～") + QStringLiteral("★").repeated(c.stars)) << c.inClass;
        EXPECT_EQ(bestResultsLines(d)[5], all[5]) << "each result is another learner's best";
    }
}

TEST(Distribution, ALearnersResultsCountEachInAllAndOnceAtTheBest)
{
    // Learner 7: 45, 52 and 38 on step 4; step 0 and other steps count
    // nowhere; very long results fall into the last classes.
    const QByteArray b = records({{7, 4, 45}, {7, 4, 52}, {7, 4, 38}, {8, 0, 45}, {7, 3, 45}, {7, 60, 45},
                                  {9, 4, 90000}, {10, 4, 305}, {11, 4, -4}});
    const ResultDistribution d = count(b, 4);
    // The six step-4 records are 45, 52, 38, 90000, 305 and -4.
    EXPECT_EQ(d.records, 6);
    EXPECT_EQ(d.all[3], 1);
    EXPECT_EQ(d.all[4], 1);
    EXPECT_EQ(d.all[5], 1);
    EXPECT_EQ(d.all[30], 1) << "305 s in all results' class 30";
    EXPECT_EQ(d.all[100], 1) << "an aborted play in the class labelled 1000";
    EXPECT_EQ(d.all[0], 1) << "a negative result in class 0";
    // A learner's best is their lowest result: learner 7's 38 lands in class 3 and 45 and 52 are
    // not counted.
    EXPECT_EQ(d.best[3], 1) << "learner 7 once, at 38 s";
    EXPECT_EQ(d.best[4] + d.best[5], 0);
    EXPECT_EQ(d.best[30], 2) << "305 s and 90000 s both at 300 and more";
    const QStringList best = bestResultsLines(d);
    EXPECT_EQ(best[4], QStringLiteral("  30～★"));
    EXPECT_EQ(best[31], QStringLiteral(" 300～★★"));
    EXPECT_EQ(best[32], QStringLiteral(" 310～"));
    EXPECT_EQ(count(b, 0).records, 0) << "step 0 counts nowhere";
    // A step beyond the tables counts under its own number only.
    EXPECT_EQ(count(b, 60).records, 1);
    // The step-60 record is 45 s, so it falls in class 4.
    EXPECT_EQ(count(b, 60).best[4], 1);
    // Learner numbers outside the roster's range are learners too.
    const QByteArray odd = records({{-5, 2, 70}, {32767, 2, 80}, {-5, 2, 60}});
    // Learner -5's best of 60 goes in class 6 and learner 32767's 80 goes in class 8; a total of 2
    // shows that -5 is counted once.
    EXPECT_EQ(count(odd, 2).best[6] + count(odd, 2).best[8], 2);
}
