// The drill clock on the form: the score bar, the countdown boxes, the
// penalty, the time-out and the practice step's way back.
#include "drillharness.h"

#include <QLabel>

// Every test here runs on the fixture map; the helpers list which pass boxes, sPicture3 30 to 39,
// are hidden, and build an inclusive range.
class DrillClockForm : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        useFixtureMap();
    }
    static std::vector<int> hiddenPassBoxes(MainFrm* f)
    {
        std::vector<int> hidden;
        for (int i = 30; i <= 39; ++i)
            if (f->sPicture3[i]->isHidden())
                hidden.push_back(i);
        return hidden;
    }
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back(i);
        return v;
    }
};

TEST_F(DrillClockForm, PassBoxesVanishInTheLastTenSecondsAndPenaltiesJumpAhead)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    tick(f, 50);
    EXPECT_EQ(f->sLabel10->text(), QStringLiteral("50"));
    EXPECT_TRUE(hiddenPassBoxes(f).empty());
    EXPECT_EQ(f->sShape2->width(), qRound(50 * G.barScale));
    // Box 30 goes at second 51 and four are gone at 54, one per second before 60.
    tick(f, 1);
    EXPECT_EQ(hiddenPassBoxes(f), std::vector<int>{30});
    tick(f, 3);
    EXPECT_EQ(hiddenPassBoxes(f), range(30, 33));
    // A wrong answer: the next tick reads ten seconds more.
    clickMap(f, 50, 40);
    // The penalty is not shown until that tick.
    EXPECT_EQ(f->sLabel10->text(), QStringLiteral("54"));
    tick(f, 1);
    // 54 + 1 second + 10 penalty = 65, past 60, so all ten boxes are gone.
    EXPECT_EQ(f->sLabel10->text(), QStringLiteral("65"));
    EXPECT_EQ(hiddenPassBoxes(f), range(30, 39));
    EXPECT_EQ(f->sLabel9->text(), QStringLiteral("3"));
    // The other two rows stay.
    for (int i = 10; i <= 29; ++i)
        EXPECT_FALSE(f->sPicture3[i]->isHidden()) << i;
}

TEST_F(DrillClockForm, PenaltyPastThePassTimeStillEmptiesTheRow)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    tick(f, 49);
    clickMap(f, 50, 40);
    next(f);
    clickMap(f, 50, 40);   // two penalties: 49 + 2 + 20 at the next tick
    tick(f, 2);
    // 49 + 2 seconds + 2 × 10 penalty = 71; a jump past the pass time still hides every box.
    EXPECT_EQ(G.elapsedSeconds, 71);
    EXPECT_EQ(hiddenPassBoxes(f), range(30, 39));
}

TEST_F(DrillClockForm, LowestPassTimeHidesOneBoxAtEachOfItsLastTenSeconds)
{
    G.standards.passTimeA[2] = 100;
    G.standards.passTimeB[2] = 50;
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    // With pass times 100 and 50 the limit is 250, and the boxes follow the lower time, 50.
    EXPECT_EQ(G.timeLimit, 250);
    tick(f, 41);
    EXPECT_EQ(hiddenPassBoxes(f), std::vector<int>{30});
    tick(f, 4);
    // A single four-second tick from 41 to 45 hides box 34 alone, leaving 31 to 33 shown.
    EXPECT_EQ(hiddenPassBoxes(f), (std::vector<int>{30, 34}));
}

TEST_F(DrillClockForm, DrillAcrossMidnightKeepsCounting)
{
    setNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    tick(f, 40);
    // Forty seconds from 23:59:30 runs past midnight; elapsed still reads 40 and nothing times
    // out.
    EXPECT_EQ(clock.time(), QTime(0, 0, 10));
    EXPECT_EQ(f->sLabel10->text(), QStringLiteral("40"));
    EXPECT_EQ(G.timedOut, 0);
}

TEST_F(DrillClockForm, TimeOutRecordsTheLimitAndShowsTheResultScreen)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(G.timeLimit, 500);
    tick(f, 499);
    EXPECT_EQ(G.timedOut, 0);
    // At 499 seconds the score bar sShape2 is still narrower than sShape5; at 500 it reaches it.
    EXPECT_LT(f->sShape2->width(), f->sShape5->width());
    tick(f, 1);
    EXPECT_EQ(G.timedOut, 1);
    EXPECT_EQ(f->sShape2->width(), f->sShape5->width());
    EXPECT_TRUE(f->lblsss2->isVisible());
    EXPECT_FALSE(f->lblsss1->isVisible());
    EXPECT_FALSE(f->sTimer1.isActive());
    ASSERT_EQ(gradeRecords().size(), 1u);
    // The time-out writes one record whose result is the limit, 500.
    EXPECT_EQ(gradeRecords()[0].result, 500);
    // Answers after the time-out do nothing.
    f->問題作成表示();
    f->判定後処理();
    EXPECT_EQ(G.correctCount, 0);

    // Timer2_Timer opens FrmSyuuryou with the time-out captions and plays neither of the two
    // sounds checked.
    f->Timer2_Timer();
    auto* r = Forms::find<FrmSyuuryou>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Label20->text(), QStringLiteral("時間切れ"));
    EXPECT_EQ(r->Label18->text(), QStringLiteral("今の成績：500秒"));
    EXPECT_TRUE(wavesPlayed.filter(QStringLiteral("最高1")).isEmpty());
    EXPECT_TRUE(wavesPlayed.filter(QStringLiteral("fail")).isEmpty());
}

TEST_F(DrillClockForm, ANegativeTimeFromAClockSetBackIsNeverRecorded)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    tick(f, 5);
    // 5 − 65 leaves elapsed at −60.
    tick(f, -65); // the machine's clock is set back a minute
    EXPECT_LT(G.elapsedSeconds, 0);
    // Ending the drill with a negative time writes no record.
    f->終了();
    EXPECT_TRUE(gradeRecords().empty());
}

TEST_F(DrillClockForm, TimeOutWaitsForAVerdictInProgress)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    G.judging = 1;
    // While judging is 1 the limit passes without a time-out; the bar is full and the timer runs
    // on.
    tick(f, 500);
    EXPECT_EQ(G.timedOut, 0);
    EXPECT_EQ(f->sShape2->width(), f->sShape5->width());
    EXPECT_TRUE(f->sTimer1.isActive());
    G.judging = 0;
    // Once judging is 0, the next tick at 501 times out and records 501, not 500.
    tick(f, 1);
    EXPECT_EQ(G.timedOut, 1);
    ASSERT_EQ(gradeRecords().size(), 1u);
    EXPECT_EQ(gradeRecords()[0].result, 501);
}

TEST_F(DrillClockForm, PracticeStepsReturnToTheMenuWithoutARecord)
{
    // The learning step at its 1800 seconds.
    MainFrm* f = startDrill(1);
    ASSERT_NE(f, nullptr);
    tick(f, 1799);
    // Step 1 stays open at 1799 seconds and closes at 1800, back to the step menu.
    EXPECT_TRUE(Forms::isLoaded(FormName::MainFrm));
    tick(f, 1);
    EXPECT_FALSE(Forms::isLoaded(FormName::MainFrm));
    EXPECT_TRUE(Forms::isLoaded(FormName::BASEFRM));
    EXPECT_TRUE(stepMenuShown());

    // A click step whose name marks it as practice: 1800 seconds whatever
    // the table says, dashes for the counters, and back to the menu.
    G.stepNames[2] = QStringLiteral("地域１練習");
    f = startDrill(2);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Forms::isLoaded(FormName::BASEFRM));
    EXPECT_EQ(G.timeLimit, 1800);
    EXPECT_EQ(f->sLabel11->text(), QStringLiteral("－"));
    EXPECT_EQ(f->sLabel12->text(), QStringLiteral("－"));
    for (int q = 0; q < 3; ++q)
        answer(f, true);
    EXPECT_FALSE(Forms::isLoaded(FormName::MainFrm));
    EXPECT_TRUE(stepMenuShown());
    EXPECT_TRUE(gradeRecords().empty());
}
