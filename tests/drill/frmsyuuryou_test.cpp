// The result screen: points, labels, banners and sounds, the goal banner,
// and the retry that over-practice withholds.
#include "foundation/formnames.h"
#include "drillharness.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>

class ResultScreen : public DrillTest {
protected:
    // Appends a played drill of `step` to the grade file.
    void record(int step, int seconds)
    {
        const qint16 keep = G.currentStep;
        G.currentStep = qint16(step);
        G.resultTime = seconds;
        Main1::AppendGradeRecord();
        G.currentStep = keep;
    }
    // The result screen of a drill of `step` that took `seconds` (already
    // recorded), as the drill's finish shows it.
    FrmSyuuryou* show(int step, int seconds)
    {
        G.currentStep = qint16(step);
        G.resultTime = seconds;
        Forms::show<BASEFRM>();
        Forms::show(FormName::FrmSyuuryou);
        return Forms::find<FrmSyuuryou>();
    }
    // A fresh grade file for each case of a table.
    void freshGradeFile(int n)
    {
        G.progDataFolder = path(QStringLiteral("data/case%1/").arg(n));
        QDir().mkpath(G.progDataFolder);
    }
};

TEST(ResultPoints, PointsLineShowsBaseMultiplierAndPoints)
{
    struct Case { int t, p; float rate; const char* line; };
    const Case cases[] = {
        {30, 60, 1.5f, "獲得ポイント：11点×1.5→16点"},
        {60, 60, 1.0f, "獲得ポイント：5点×1→5点"},
        {0, 60, 2.0f, "獲得ポイント：55点×2→110点"},
        {52, 100, 0.7f, "獲得ポイント：10点×0.7→6点"},
        {500, 60, 1.5f, "獲得ポイント：1点×1.5→1点"},
        {1234, 1500, 1.0f, "獲得ポイント：5点×1→5点"},   // x = t itself here
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultPointsLine(c.t, c.p, c.rate), QString::fromUtf8(c.line)) << c.t;
}

TEST_F(ResultScreen, ShowsTheDrillAndRevealsTheButtonsLater)
{
    record(3, 45);
    record(2, 30);
    record(2, 30);
    FrmSyuuryou* r = show(2, 30);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Label15->text(), QStringLiteral("Talvora"));
    EXPECT_EQ(r->Label16->text(), QStringLiteral("地域１－１"));
    EXPECT_EQ(r->Label17->text(), QStringLiteral("山田花子"));
    EXPECT_EQ(r->Label18->text(), QStringLiteral("今の成績：30秒"));
    EXPECT_EQ(r->Label19->text(), QStringLiteral("獲得ポイント：11点×1.5→16点"));
    EXPECT_EQ(r->Label13->text(), QStringLiteral(" (このレベル　2回目)"));
    EXPECT_EQ(r->Label14->text(), QStringLiteral("（3回目)"));
    EXPECT_EQ(G.todayPlayTotal, 3);
    EXPECT_FALSE(Forms::isLoaded(FormName::BASEFRM));
    EXPECT_FALSE(r->Command4->isVisible());
    EXPECT_FALSE(r->Command5->isVisible());
    EXPECT_TRUE(r->Timer1.isActive());
    r->Timer1_Timer();
    EXPECT_TRUE(r->Command4->isVisible());
    EXPECT_TRUE(r->Command5->isVisible());
    EXPECT_FALSE(r->Timer1.isActive());

    r->Command4_Click();
    EXPECT_FALSE(Forms::isLoaded(FormName::FrmSyuuryou));
    EXPECT_TRUE(stepMenuShown());
}

TEST_F(ResultScreen, RetryStartsTheSameStepBehindTheBackdrop)
{
    record(4, 40);
    FrmSyuuryou* r = show(4, 40);
    ASSERT_NE(r, nullptr);
    r->Timer1_Timer();
    r->Command5_Click();
    EXPECT_FALSE(Forms::isLoaded(FormName::FrmSyuuryou));
    EXPECT_FALSE(Forms::isLoaded(FormName::BASEFRM));
    MainFrm* f = Forms::find<MainFrm>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(G.currentStep, 4);
    EXPECT_EQ(f->sLabel8->text(), QStringLiteral("地域２－１"));
    EXPECT_EQ(G.finishing, 0);
    EXPECT_EQ(G.correctCount, 0);
}

TEST_F(ResultScreen, BannerAndSoundFirstMatchWins)
{
    struct Case { int timedOut, stepBest, personalBest, seconds; const char* banner; const char* wave; };
    const Case cases[] = {
        {1, 1, 1, 500, "時間切れ", nullptr},
        {0, 1, 1, 30, "！！！最高新記録！！！", "最高1.wav"},
        {0, 0, 1, 30, "新記録おめでとう", "self.wav"},
        {0, 0, 0, 100, nullptr, "fail.wav"},    // at the lowest pass time
        {0, 0, 0, 101, nullptr, nullptr},       // slower: no sound
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        freshGradeFile(++n);
        record(2, c.seconds);
        G.timedOut = qint16(c.timedOut);
        G.newStepBest = qint16(c.stepBest);
        G.newPersonalBest = qint16(c.personalBest);
        wavesPlayed.clear();
        FrmSyuuryou* r = show(2, c.seconds);
        ASSERT_NE(r, nullptr);
        if (c.banner) {
            EXPECT_TRUE(r->Label20->isVisible());
            EXPECT_EQ(r->Label20->text(), QString::fromUtf8(c.banner));
        } else {
            EXPECT_FALSE(r->Label20->isVisible());
        }
        if (c.wave) {
            ASSERT_EQ(wavesPlayed.size(), 1);
            EXPECT_EQ(wavesPlayed[0], path(QStringLiteral("sounds/") + QString::fromUtf8(c.wave)));
        } else {
            EXPECT_TRUE(wavesPlayed.isEmpty());
        }
        EXPECT_EQ(G.newStepBest, 0);
        EXPECT_EQ(G.newPersonalBest, 0);
        Forms::unload(r);
    }
}

TEST_F(ResultScreen, GoalBannerAndPassSoundForTheQualifyingStepClearedFirstTime)
{
    G.standards.targetPoints[9] = 30;
    record(9, 30);
    record(9, 30);   // this drill: 2 plays, 32 points
    struct Case {
        const char* what;
        int targetPlays;          // of step 9, the qualifying step
        int targetPlaysStep20;    // 9999: a step without a play target
        int clearedBefore;
        bool cleared, goalBanner, passSound;
    };
    const Case cases[] = {
        {"cleared for the first time", 2, 0, 0, true, true, true},
        {"cleared before this drill: no goal banner, no pass sound", 2, 0, 1, true, false, false},
        {"any step without a play target hides the goal banner for every step", 2, 9999, 0, true, false, true},
        {"a step that is not cleared shows neither", 3, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G.standards.targetPlays[9] = c.targetPlays;
        G.standards.targetPlays[20] = c.targetPlaysStep20;
        G.stepClearedBefore = qint16(c.clearedBefore);
        wavesPlayed.clear();
        FrmSyuuryou* r = show(9, 30);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Label2->isVisible(), c.cleared);
        if (c.cleared) {
            EXPECT_EQ(r->Label2->text(), QStringLiteral("このレベルクリア"));
        }
        EXPECT_EQ(r->Picture1->isVisible(), c.goalBanner);
        EXPECT_EQ(wavesPlayed.contains(path(QStringLiteral("sounds/合格.wav"))), c.passSound);
        // The buttons take the banner's place.
        r->Timer1_Timer();
        EXPECT_FALSE(r->Picture1->isVisible());
        EXPECT_TRUE(r->Command5->isVisible());
        Forms::unload(r);
    }
}

TEST_F(ResultScreen, RetryIsWithheldOnlyForAnOverPractisedClearedStepBeforeTheGoal)
{
    struct Case {
        int step;
        int playLimit, pointLimit;   // 0: no limit
        int targetPlays;
        int qualifyingCleared;
        bool retry;
        const char* label2;          // nullptr: hidden
    };
    const Case cases[] = {
        {2, 1, 0, 1, 0, false, "次のレベルへ進みましょう"},
        {2, 0, 10, 1, 0, false, "次のレベルへ進みましょう"},
        {2, 1, 0, 1, 1, true, "このレベルクリア"},
        {9, 1, 0, 1, 0, true, nullptr},
        {2, 0, 0, 1, 0, true, "このレベルクリア"},
        {2, 2, 0, 1, 0, true, "このレベルクリア"},   // one play: limit not reached
        {2, 1, 0, 2, 0, true, nullptr},               // not cleared
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        freshGradeFile(++n);
        G.standards.targetPoints[c.step] = 5;
        G.standards.targetPlays[c.step] = qint16(c.targetPlays);
        G.standards.overdoPlayLimit[c.step] = c.playLimit ? Var(c.playLimit) : Var();
        G.standards.overdoPointLimit[c.step] = c.pointLimit ? Var(c.pointLimit) : Var();
        G.qualifyingStepCleared = Var(c.qualifyingCleared);
        G.stepClearedBefore = 1;
        record(c.step, 30);   // 16 points
        FrmSyuuryou* r = show(c.step, 30);
        ASSERT_NE(r, nullptr);
        r->Timer1_Timer();
        EXPECT_TRUE(r->Command4->isVisible());
        EXPECT_EQ(r->Command5->isVisible(), c.retry);
        if (c.label2) {
            EXPECT_TRUE(r->Label2->isVisible());
            EXPECT_EQ(r->Label2->text(), QString::fromUtf8(c.label2));
        } else {
            EXPECT_FALSE(r->Label2->isVisible());
        }
        Forms::unload(r);
        G.standards.overdoPlayLimit[c.step] = Var();
        G.standards.overdoPointLimit[c.step] = Var();
        G.standards.targetPoints[c.step] = 9999;
        G.standards.targetPlays[c.step] = 100;
    }
}

// The sounds play to their end before the screen goes on: the buttons,
// due half a second after the activation, come once the last result sound
// has ended, never while one plays.  Otherwise the goal banner vanishes half
// a second into the fanfare, and buttons shown between the record sound and
// the pass sound do not answer until the pass sound ends.  Beside it the
// ordinary cases: after a single sound the buttons come at its end, and
// without any sound half a second after the activation; either way a click
// on "メニューへ" then goes back to the step menu at once.  Timer1 runs on
// its own here, with its own half second.
TEST_F(ResultScreen, TheButtonsComeOnceTheLastSoundHasEnded)
{
    Forms::registerForm(FormName::FrmSyuuryou, [] { return new FrmSyuuryou; });
    // What the screen showed as a sound began and as it ended.
    struct Seen {
        QString wave;
        bool buttonsBefore, buttonsAfter;
        bool bannerBefore, bannerAfter;
    };
    std::vector<Seen> seen;
    // A sound that lasts until the reveal is overdue, with timers running
    // as in the real player.
    services().playWave = [&](const QString& p) {
        FrmSyuuryou* r = Forms::find<FrmSyuuryou>();
        if (!r)
            return QString();
        Seen now{QFileInfo(p).fileName(), r->Command4->isVisible(), false, r->Picture1->isVisible(), false};
        while (r->Timer1.isActive() && r->Timer1.remainingTime() > 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        now.buttonsAfter = r->Command4->isVisible();
        now.bannerAfter = r->Picture1->isVisible();
        seen.push_back(now);
        return QString();
    };
    struct Case {
        const char* what;
        int targetPlays;   // 1: this drill clears step 9, the qualifying step
        int personalBest;
        int seconds;
        std::vector<std::string> waves;
    };
    const Case cases[] = {
        {"new record, then the pass sound", 1, 1, 30, {"self.wav", "合格.wav"}},
        {"the pass sound alone", 1, 0, 101, {"合格.wav"}},
        {"no sound", 100, 0, 101, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshGradeFile(++n);
        G.standards.targetPoints[9] = 0;
        G.standards.targetPlays[9] = qint16(c.targetPlays);
        G.stepClearedBefore = 0;
        G.newPersonalBest = qint16(c.personalBest);
        record(9, c.seconds);
        seen.clear();
        QElapsedTimer sinceShown;
        sinceShown.start();
        FrmSyuuryou* r = show(9, c.seconds);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(seen.size(), c.waves.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(seen[i].wave.toStdString());
            EXPECT_EQ(seen[i].wave.toStdString(), c.waves[i]);
            EXPECT_FALSE(seen[i].buttonsBefore) << "no buttons before the last sound has ended";
            EXPECT_FALSE(seen[i].buttonsAfter) << "no reveal while a sound plays";
            EXPECT_TRUE(seen[i].bannerBefore) << "the goal banner stays for every sound";
            EXPECT_TRUE(seen[i].bannerAfter);
        }
        while (!r->Command4->isVisible() && sinceShown.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(r->Command4->isVisible()) << "the reveal still comes";
        EXPECT_GE(sinceShown.elapsed(), 450) << "not before its half second";
        EXPECT_TRUE(r->Command5->isVisible());
        EXPECT_FALSE(r->Picture1->isVisible());
        StubStepMenu::activations = 0;
        r->Command4->click();
        EXPECT_TRUE(stepMenuShown()) << "the button answers at once";
        EXPECT_EQ(StubStepMenu::activations, 1);
        EXPECT_FALSE(Forms::isLoaded(FormName::FrmSyuuryou));
        Forms::unload(FormName::seisekitime1);
    }
}
