// The drill driven by its own timers, as in the program: the clock, the
// move to the result screen and the reveal fire from the event loop, and the
// forms unload themselves inside those handlers.
#include "drillharness.h"

#include <QElapsedTimer>
#include <QLabel>
#include <functional>

class RealTimers : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        Forms::registerForm(FormName::MainFrm, [] {
            auto* f = new MainFrm;
            f->sTimer1.setInterval(5);
            f->Timer2.setInterval(5);
            return f;
        });
        Forms::registerForm(FormName::FrmSyuuryou, [] {
            auto* f = new FrmSyuuryou;
            f->Timer1.setInterval(5);
            return f;
        });
    }
    // Runs the event loop until `done` holds (a generous deadline only
    // guards against a hang).
    static bool runUntil(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    static FrmSyuuryou* revealedResult()
    {
        auto* r = Forms::find<FrmSyuuryou>();
        return r && r->Command4->isVisible() ? r : nullptr;
    }
};

TEST_F(RealTimers, DrillRetryTimeOutAndLearningStepRunFromTheEventLoop)
{
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    for (int q = 0; q < 40 && G.drillDone == 0; ++q)
        answer(f, true);
    ASSERT_TRUE(runUntil([] { return revealedResult() != nullptr; }));
    FrmSyuuryou* r = revealedResult();
    ASSERT_TRUE(r->Command5->isVisible());
    r->Command5->click();
    ASSERT_TRUE(runUntil([] { return Forms::isLoaded(FormName::MainFrm); }));

    // The retried drill runs out of time on the clock's own ticks.
    clock = clock.addSecs(600);
    ASSERT_TRUE(runUntil([] { return revealedResult() != nullptr; }));
    EXPECT_EQ(revealedResult()->Label20->text(), QStringLiteral("時間切れ"));
    revealedResult()->Command4->click();
    EXPECT_TRUE(runUntil(stepMenuShown));

    // The learning step: "戻る", then a second visit that runs out of time.
    f = startDrill(1);
    ASSERT_NE(f, nullptr);
    f->CmdNuritubusimodoru->click();
    EXPECT_TRUE(runUntil([] { return stepMenuShown() && !Forms::isLoaded(FormName::MainFrm); }));
    f = startDrill(1);
    ASSERT_NE(f, nullptr);
    clock = clock.addSecs(1800);
    EXPECT_TRUE(runUntil([] { return stepMenuShown() && !Forms::isLoaded(FormName::MainFrm); }));

    const std::vector<GradeRecord> records = gradeRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].result, 600);
}
