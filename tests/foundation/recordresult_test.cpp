/*
 * Tests RecordResult with learner 12 on step 4, using that step's standards and play statistics
 * that CountPlays rebuilds once in SetUp. Each test records one or more results and then reads
 * back the learner's best time, the step's best time, the two new-best flags and the number of
 * records in the grade file. The tests show that the flags are only ever raised, never cleared.
 * They also show that stepClearedBefore follows the statistics of the last CountPlays, not the
 * records written since then.
 */
#include "foundation/gradefile.h"
#include "foundation/recordresult.h"
#include "foundation/statistics.h"
#include "support/fakes.h"

#include <QFileInfo>

class RecordResultTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        // Writes an empty file so the data folder exists before the first record goes into it.
        writeBytes(QStringLiteral("data/Talvora/.keep"), QByteArray());
        G.currentLearner = 12;
        G.currentStep = 4;
        G.standards.targetPlays[4] = 3;
        G.standards.targetPoints[4] = 50;
        G.standards.passTimeA[4] = 60;
        G.standards.pointRate[4] = 1;
        // Rebuilds the statistics while the folder is still empty, so every test starts with zero
        // plays and zero points.
        Main1::CountPlays();
    }
    int best() const { return int(G.learnerBestTimes[stepLearnerIndex(4, 12)].toDouble()); }
    int stepBest() const { return int(G.stepBestTimes[4].toDouble()); }
    // The grade file holds fixed 44-byte records, so its size divided by 44 counts the results
    // written.
    qint64 records() const { return QFileInfo(gradeFilePath()).size() / 44; }
};

TEST_F(RecordResultTest, AFirstPlayIsAPersonalAndAStepBestEvenWhenTimedOut)
{
    G.resultTime = 500;
    G.timedOut = 1;
    RecordResult(4);
    EXPECT_EQ(G.newPersonalBest, 1);
    EXPECT_EQ(G.newStepBest, 1);
    EXPECT_EQ(best(), 500);
    EXPECT_EQ(stepBest(), 500);
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(G.stepClearedBefore, 0);
}

TEST_F(RecordResultTest, AnEqualResultRaisesNoFlagAndTheFlagsAreNeverCleared)
{
    G.resultTime = 45;
    RecordResult(4);
    G.newPersonalBest = 0;
    G.newStepBest = 0;
    RecordResult(4);
    EXPECT_EQ(G.newPersonalBest, 0);
    EXPECT_EQ(G.newStepBest, 0);
    EXPECT_EQ(best(), 45);

    // Another learner beats the step's best but not this learner's flags.
    G.newPersonalBest = 1;
    G.currentLearner = 13;
    G.resultTime = 44;
    RecordResult(4);
    EXPECT_EQ(stepBest(), 44);
    EXPECT_EQ(G.newStepBest, 1);
    EXPECT_EQ(G.newPersonalBest, 1) << "RecordResult only ever raises the flags";
    EXPECT_EQ(records(), 3);
}

TEST_F(RecordResultTest, StepClearedBeforeUsesTheStatisticsOfTheLastRebuild)
{
    // Five plays at 11 points make the 5 plays and 55 points checked below, which meet SetUp's
    // targets of 3 plays and 50 points.
    G.resultTime = 30;   // 11 points each
    for (int i = 0; i < 5; ++i)
        RecordResult(4);
    EXPECT_EQ(G.stepClearedBefore, 0) << "no rebuild in between: still the counts of before";
    Main1::CountPlays();
    EXPECT_EQ(G.totalPlays[stepLearnerIndex(4, 12)], 5);
    EXPECT_EQ(G.totalPoints[stepLearnerIndex(4, 12)], 55);
    RecordResult(4);
    EXPECT_EQ(G.stepClearedBefore, 1);
}
