// The sign-in form: opening on the list, choosing and confirming a learner,
// the filter, the about box, the way out to the launcher and the older
// revision's variants.
#include "signin/namesel.h"

#include "signin/listbox.h"
#include "foundation/edition.h"
#include "foundation/formnames.h"
#include "foundation/frmver.h"
#include "foundation/gradefile.h"
#include "foundation/state.h"
#include "platform/forms.h"
#include "support/fakes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <unistd.h>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {
// U+3000, the ideographic (full-width) space. The expected list lines pad names and empty counts
// with it, so they are built from this constant rather than from blanks that look alike.
const QString kFW = QStringLiteral("\u3000");
// The whole message the older revision shows when it finds another running copy. It is compared
// character for character with the shown text in TheOlderRevisionRefusesASecondRunningCopy.
const QString kSecondCopyText = QStringLiteral(
    "このプログラムと同じプログラムがすでに起動され、完全に終了されていません。"
    "同じプログラムを完全に終了させてから実行してください。");

// Stands in for the step menu: like it, it unloads the sign-in form when it
// activates.
class StepMenuStandIn : public Form {
public:
    StepMenuStandIn() : Form(FormName::seisekitime1) {}
    // Static, so a test can still read it after the form is unloaded. Because it outlives each
    // test, SetUp resets it to 0.
    static int activations;
protected:
    void onActivate() override
    {
        ++activations;
        // Tests check this effect through Forms::isLoaded(FormName::namesel) being false after a
        // sign-in.
        Forms::unload(FormName::namesel);
    }
};
int StepMenuStandIn::activations = 0;

// Builds one roster line: number, birth year, two zero fields, quoted name, display flag, two
// empty quoted fields and CRLF. For example rosterLine(7, 2018, "山田太郎") gives
// 7,2018,0,0,"山田太郎",0,"","" followed by CRLF. BadRosterLines writes a line without the last three
// fields to make the roster reject it.
QString rosterLine(int n, int year, const QString& name, int flag = 0)
{
    return QStringLiteral("%1,%2,0,0,\"%3\",%4,\"\",\"\"\r\n").arg(n).arg(year).arg(name).arg(flag);
}

class NameselTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Forms::registerForm(FormName::seisekitime1, [] { return new StepMenuStandIn; });
        StepMenuStandIn::activations = 0;
        G.dataRoot = path(QStringLiteral("data/"));
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        // The grade file is written into this folder by writeGrades, so the folder must exist
        // first.
        QDir().mkpath(G.progDataFolder);
        G.soundFolder = path(QStringLiteral("data/音フォルダ/"));
        G.schoolYearStartMonth = Var(4);
        G.showFlag2Learners = Var(0);
        G.regionTitle = QStringLiteral("Talvora");
        G.seasonColour = Var(double(0x00C0FFC0));
        G.printEnabled = Var(0);
        // Row 4 supplies the wrong-answer sound. Entry 1 is the file stem that wrongSound() joins
        // with the sound folder and ".wav".
        G.soundTable[4][0] = QStringLiteral("間違い音2");
        G.soundTable[4][1] = QStringLiteral("ぶぶー");
        G.soundTable[4][21] = QStringLiteral("1");
        // Only step 2 gets a pass time and point rate. The plays below are all on step 2, and
        // their points give the 22 shown for learner 7.
        G.standards.passTimeA[2] = 60;
        G.standards.pointRate[2] = 1.0f;
        // School year 2026: 2018 is 小2, 2013 中1, 2012 中2.
        writeRoster(rosterLine(7, 2018, QStringLiteral("山田太郎")) + rosterLine(8, 2013, QStringLiteral("佐藤花子"))
                    + rosterLine(9, 2012, QStringLiteral("鈴木一")) + rosterLine(900, 1980, QStringLiteral("先生")));
        // Learner 7 played step 2 twice today in 30 s: 11 points each.
        writeGrades({{7, 2, 30}, {7, 2, 30}});
    }

    void writeRoster(const QString& text) { writeFile(QStringLiteral("data/新名簿.txt"), text); }
    struct Play { int learner, step, seconds; };
    void writeGrades(const std::vector<Play>& plays)
    {
        // Records are encoded one by one and concatenated, so the file holds them in the order
        // given.
        QByteArray bytes;
        for (const Play& p : plays) {
            GradeRecord r;
            // The date is stored as days since 30 Dec 1899, the OLE Automation date origin, so
            // every record is dated on the fake clock's current day.
            r.date = QDate(1899, 12, 30).daysTo(clock.date());
            // A fraction of a day: 0.4 × 24 h = 9.6 h, which is 09:36.
            r.time = 0.4;
            r.learner = qint16(p.learner);
            r.step = qint16(p.step);
            r.result = p.seconds;
            bytes += encodeGradeRecord(r);
        }
        writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), bytes);
    }

    namesel* open() { return Forms::show<namesel>(); }
    // Collects every row, including the dashed header at row 0.
    static QStringList lines(const namesel* f)
    {
        QStringList l;
        for (int i = 0; i < f->List1->count(); ++i)
            l << f->List1->text(i);
        return l;
    }
    // Starts at 1 to skip the header and matches a substring of the line. It returns -1 when no
    // learner line contains the name.
    static int rowOf(const namesel* f, const QString& name)
    {
        for (int i = 1; i < f->List1->count(); ++i)
            if (f->List1->text(i).contains(name))
                return i;
        return -1;
    }
    // Sends only a KeyPress, with no release, and delivers it synchronously through sendEvent, so
    // the handler has run before the next assertion.
    static void key(QWidget* w, int qtKey, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    QString wrongSound() const { return G.soundFolder + QStringLiteral("ぶぶー.wav"); }
};
}

TEST_F(NameselTest, OpensOnTheLearnerListInModeOneUnderAllSchoolYears)
{
    namesel* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Forms::active(), f);
    EXPECT_EQ(f->displayMode, 1);
    EXPECT_TRUE(f->Option1[1]->isChecked());
    // Learner 7's two plays today give 22 in both count columns. Learners with no plays show a
    // full-width blank and spaces where the counts would be.
    EXPECT_EQ(lines(f), QStringList({QStringLiteral("－－－－－－"),
                                     QStringLiteral("小2 山田太郎") + kFW.repeated(2) + QStringLiteral("  22/     22"),
                                     QStringLiteral("中1 佐藤花子") + kFW.repeated(2) + QStringLiteral("  ") + kFW
                                         + QStringLiteral("/       "),
                                     QStringLiteral("中2 鈴木一") + kFW.repeated(3) + QStringLiteral("  ") + kFW
                                         + QStringLiteral("/       "),
                                     QStringLiteral("大+ 先生") + kFW.repeated(4) + QStringLiteral("  ") + kFW
                                         + QStringLiteral("/       ")}));
    EXPECT_EQ(f->List1->currentRow(), 0);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("名前を選びなさい"));
    EXPECT_EQ(f->Label4->text(), QStringLiteral("Talvora"));
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("全学年"));
    EXPECT_EQ(f->Combo1->count(), 12);
    EXPECT_EQ(G.gradeFilter.toText(), QStringLiteral("全学年"));
    // All four roster lines are counted, the 1980 teacher included.
    EXPECT_EQ(G.rosterCount.toDouble(), 4);
    EXPECT_EQ(G.schoolYear.toDouble(), 2026);
    EXPECT_TRUE(f->Picture5->isHidden()) << "the busy panel is gone";
    EXPECT_TRUE(f->Picture8->isHidden());
    EXPECT_TRUE(f->Command1->isHidden());
    EXPECT_TRUE(messages.empty());
}

TEST_F(NameselTest, AClickShowsTenCharactersAndADoubleClickTheLineUpToTheSlashThenSignsIn)
{
    namesel* f = open();
    const int row = rowOf(f, QStringLiteral("山田太郎"));
    ASSERT_GT(row, 0);
    f->List1->setCurrentRow(row);  // a click on the line
    EXPECT_EQ(f->Label1->text(), QStringLiteral("小2 山田太郎") + kFW.repeated(2));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("7"));

    f->List1->setCurrentRow(rowOf(f, QStringLiteral("佐藤花子")));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("8"));
    f->List1->setCurrentRow(row);
    f->List1_DblClick();
    EXPECT_EQ(f->Label1->text(), QStringLiteral("小2 山田太郎") + kFW.repeated(2) + QStringLiteral("  22"))
        << "the first count shows beside the name";
    EXPECT_EQ(G.currentLearner, 7);
    EXPECT_EQ(G.currentLearnerName, QStringLiteral("山田太郎") + QString(16, u' '));
    // The stored grade label uses a full-width digit (２), while the list line uses a half-width 2.
    EXPECT_EQ(G.currentLearnerGradeLabel, QStringLiteral("小２"));
    EXPECT_EQ(StepMenuStandIn::activations, 1);
    EXPECT_FALSE(Forms::isLoaded(FormName::namesel)) << "the step menu unloads the sign-in form";
    EXPECT_EQ(G.stepCount, 9) << "the step catalogue was set up";
}

TEST_F(NameselTest, ConfirmingWithoutAChoicePlaysTheWrongAnswerSound)
{
    namesel* f = open();
    // Row 0, the header, is still current, so confirming has no learner and only plays the
    // wrong-answer sound.
    f->Command14->click();
    ASSERT_EQ(wavesPlayed, QStringList({wrongSound()}));
    // Return and Space on the list and the 1 key on the filter box each confirm too. Each plays
    // the sound once more, which makes four with the button click.
    key(f->List1, Qt::Key_Return, QStringLiteral("\r"));
    key(f->List1, Qt::Key_Space, QStringLiteral(" "));
    key(f->Combo1, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(wavesPlayed.size(), 4);
    // A double-click on line 0 shows the prompt and plays nothing.
    f->List1_DblClick();
    EXPECT_EQ(wavesPlayed.size(), 4);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("名前を選びなさい"));
    EXPECT_EQ(G.currentLearner, 0);
    EXPECT_EQ(StepMenuStandIn::activations, 0);
    EXPECT_FALSE(f->Command14->isHidden());
}

TEST_F(NameselTest, KeyOneConfirmsFromAnyControlAndEnterFromTheList)
{
    namesel* f = open();
    f->List1->setCurrentRow(rowOf(f, QStringLiteral("鈴木一")));
    // The 1 key confirms even when sent to the filter box. With a learner chosen it signs in and
    // plays no sound.
    key(f->Combo1, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(G.currentLearner, 9);
    EXPECT_TRUE(wavesPlayed.isEmpty());

    f = open();
    f->List1->setCurrentRow(rowOf(f, QStringLiteral("佐藤花子")));
    key(f->List1, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(G.currentLearner, 8);
    EXPECT_EQ(StepMenuStandIn::activations, 2);
}

TEST_F(NameselTest, TheSignInTimeIsRoundedHalvesToEven)
{
    struct Case { int ms; int seconds; };
    // Time of day in ms to seconds with ties to even: 100500 ms is 100.5 s and goes to 100; 101500
    // ms is 101.5 s and goes to 102; 101499 ms is 101.499 s and goes to 101.
    for (const Case c : {Case{100500, 100}, Case{101500, 102}, Case{101499, 101}}) {
        setNow(QDateTime(QDate(2026, 12, 12), QTime::fromMSecsSinceStartOfDay(c.ms)));
        namesel* f = open();
        // Row 1 is the first learner line under the header.
        f->List1->setCurrentRow(1);
        f->Command14->click();
        EXPECT_EQ(G.learnerStartSeconds, c.seconds) << c.ms;
    }
}

TEST_F(NameselTest, TheFilterAndTheDisplayModeRebuildTheList)
{
    namesel* f = open();
    f->List1->setCurrentRow(1);
    // Under 中学生全体 only the 2013 and 2012 learners remain, giving the header plus two lines.
    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("中学生全体")));
    f->Combo1_Click();
    EXPECT_EQ(G.gradeFilter.toText(), QStringLiteral("中学生全体"));
    QStringList l = lines(f);
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("中1 佐藤花子")));
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("中2 鈴木一")));
    EXPECT_EQ(f->Label1->text(), QStringLiteral("名前を選びなさい")) << "a rebuild leaves no learner chosen";

    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("小２")));
    f->Combo1_Click();
    // Mode 0 shows play counts with 回 instead of points: "2回" for learner 7's two plays.
    f->Option1[0]->click();
    EXPECT_EQ(f->displayMode, 0);
    EXPECT_EQ(lines(f), QStringList({QStringLiteral("－－－－－－"),
                                     QStringLiteral("小2 山田太郎") + kFW.repeated(2) + QStringLiteral("  2回/    2回")}));
    ASSERT_EQ(f->List3Count(), 1);
    // Each List3 entry is the shown line followed by "*" and the learner number.
    EXPECT_EQ(f->List3Line(0), lines(f)[1] + QStringLiteral("*7"));
    // List2 keeps 4 entries, the roster count, while List1 under the 小２ filter shows a single
    // learner.
    EXPECT_EQ(f->List2.size(), 4u) << "the work list holds every listed learner";
}

TEST_F(NameselTest, ReturningFromTheAboutBoxRunsActivationAgain)
{
    namesel* f = open();
    f->Combo1->setCurrentIndex(f->Combo1->findText(QStringLiteral("中１")));
    f->Combo1_Click();
    f->List1->setCurrentRow(1);
    ASSERT_NE(f->Label1->text(), QStringLiteral("名前を選びなさい"));

    // Closed at once: the click lands in the yields at the start of the
    // box's own activation.  The box goes, the sign-in form is active again.
    bool closedDuringActivation = false;
    // A zero timer fires inside the event processing that Label4_Click does while the modal box
    // activates. Label1 is still empty at that point, which is what closedDuringActivation
    // records.
    QTimer::singleShot(0, [&] {
        if (auto* about = Forms::find<frmver>()) {
            closedDuringActivation = about->Label1->text().isEmpty();
            about->Command1_Click();
        }
    });
    f->Label4_Click();
    EXPECT_TRUE(closedDuringActivation);
    EXPECT_FALSE(Forms::isLoaded(FormName::frmver));
    EXPECT_EQ(Forms::active(), f);
    // Runs pending deleteLater calls, so a box left over from the first round cannot be found by
    // Forms::find in the second.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again and closed once it shows its title: modal, with the
    // edition's title.
    QString shownTitle;
    bool wasModal = false;
    // Held in a std::function so the lambda can re-post itself through a zero timer until the
    // title is filled in. It then reads the title and modality and closes the box.
    std::function<void()> closeWhenShown = [&] {
        auto* about = Forms::find<frmver>();
        if (!about)
            return;
        if (about->Label1->text().isEmpty()) {
            QTimer::singleShot(0, closeWhenShown);
            return;
        }
        shownTitle = about->Label1->text();
        wasModal = about->isModal();
        about->Command1_Click();
    };
    QTimer::singleShot(0, closeWhenShown);
    f->Label4_Click();
    EXPECT_EQ(shownTitle, QStringLiteral("Talvora"));
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(Forms::isLoaded(FormName::frmver));
    EXPECT_EQ(Forms::active(), f);
    // Returning from the box reruns activation: the chosen learner is dropped and gradeFilter goes
    // back to 全学年. The filter box keeps showing 中１.
    EXPECT_EQ(f->Label1->text(), QStringLiteral("名前を選びなさい"));
    EXPECT_EQ(G.gradeFilter.toText(), QStringLiteral("全学年"));
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("中１")) << "the box keeps its text";
    EXPECT_EQ(f->Combo1->count(), 12) << "the filter texts are not doubled";
}

TEST_F(NameselTest, ActivationUnloadsTheStepMenu)
{
    Forms::show(FormName::seisekitime1);
    ASSERT_TRUE(Forms::isLoaded(FormName::seisekitime1));
    open();
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
}

TEST_F(NameselTest, TheLauncherIsStartedWithItsArgumentAndTheProgramEnds)
{
    const QString folder = QDir::cleanPath(services().programFolder);
    struct Case { qint16 devMode; QString program; QStringList args; };
    // devMode 0 starts the launcher one folder up with the argument "001". devMode 1 starts a
    // differently named launcher two folders up with no arguments.
    const Case cases[] = {
        {0, QDir::cleanPath(folder + QStringLiteral("/../起動/Parvixc.exe")), {QStringLiteral("001")}},
        {1, QDir::cleanPath(folder + QStringLiteral("/../../起動/起動/Parvix.exe")), {}},
    };
    for (const Case& c : cases) {
        started.clear();
        G.devFolderMode = c.devMode;
        namesel* f = open();
        // Picture8 is visible only when devFolderMode is 1.
        EXPECT_EQ(f->Picture8->isHidden(), c.devMode == 0);
        // The 0 key starts the launcher. The program's end shows up as a thrown ProgramEnded, one
        // per case, which makes programEnds 2.
        EXPECT_THROW(f->Form_KeyPress('0'), ProgramEnded);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].program, c.program);
        EXPECT_EQ(started[0].args, c.args);
        EXPECT_EQ(started[0].workDir, QFileInfo(c.program).absolutePath());
        // Unloading between cases makes the next open() build a fresh form under the new
        // devFolderMode.
        Forms::unloadAll();
    }
    EXPECT_EQ(programEnds, 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(NameselTest, ALauncherThatCannotStartIsNamedBeforeTheEnd)
{
    // Makes the fake process start fail. The program still ends, but only after one message naming
    // the launcher path with native separators.
    startSucceeds = false;
    namesel* f = open();
    EXPECT_THROW(f->Command7_Click(), ProgramEnded);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(started[0].program))) << messages[0].text.toStdString();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(NameselTest, BadRosterLinesAreReportedOnceAndTheRestSignIn)
{
    // The second line stops after the name field, so the roster reader rejects it. Learners 7 and
    // 9 still load.
    writeRoster(rosterLine(7, 2018, QStringLiteral("山田太郎")) + QStringLiteral("8,2013,0,0,\"欠け\"\r\n")
                + rosterLine(9, 2012, QStringLiteral("鈴木一")));
    namesel* f = open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(path(QStringLiteral("data/新名簿.txt")))));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("2行目")));
    EXPECT_EQ(lines(f).size(), 3);
    // Choosing another display mode rebuilds the list and rereads the roster, which must not
    // report the bad line again.
    f->Option1[3]->click();
    EXPECT_EQ(messages.size(), 1u) << "the same report is not repeated at every rebuild";
    f->List1->setCurrentRow(rowOf(f, QStringLiteral("鈴木一")));
    f->Command14->click();
    EXPECT_EQ(G.currentLearner, 9);
}

TEST_F(NameselTest, AMissingRosterIsReportedAndTheFormStaysUsable)
{
    // With no roster the form still opens: one message, only the header row, a count of 0, and the
    // program does not end.
    QFile::remove(path(QStringLiteral("data/新名簿.txt")));
    namesel* f = open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("新名簿.txt")));
    EXPECT_EQ(lines(f), QStringList({QStringLiteral("－－－－－－")}));
    EXPECT_EQ(G.rosterCount.toDouble(), 0);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(NameselTest, TheOlderRevisionRefusesASecondRunningCopy)
{
    useEdition(QStringLiteral("Sembrin"));
    {
        // Holds the lock an older-revision copy would hold. tryLock(0) takes it without waiting,
        // so open() finds it taken.
        QLockFile otherCopy(secondCopyLockPath());
        ASSERT_TRUE(otherCopy.tryLock(0));
        EXPECT_THROW(open(), ProgramEnded);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kSecondCopyText);
        EXPECT_EQ(messages[0].title, QStringLiteral("注意"));
        // An OK button and the critical icon, combined as flags.
        EXPECT_EQ(messages[0].flags, int(MsgOk) | MsgCritical);
        Forms::unloadAll();

        // The newer revision runs beside another copy.
        useEdition(QStringLiteral("Talvora"));
        EXPECT_NO_THROW(open());
        Forms::unloadAll();
    }
    // Alone, the older revision opens, and again on the next visit.
    useEdition(QStringLiteral("Sembrin"));
    EXPECT_NO_THROW(open());
    Forms::unloadAll();
    EXPECT_NO_THROW(open());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(NameselTest, AnotherUsersCopyNeverStopsTheOlderRevision)
{
    useEdition(QStringLiteral("Sembrin"));
    // Another user's copy of the same program on this machine holds its lock
    // (or died and left it, in a file this user may not remove).
    QLockFile otherUsersCopy(secondCopyLockPath(unsigned(::getuid()) + 1));
    ASSERT_TRUE(otherUsersCopy.tryLock(0));
    EXPECT_NO_THROW(open());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(NameselTest, ThePrintButtonShowsOnlyInTheOlderRevisionWithThePrintSwitch)
{
    struct Case { const char* edition; int printEnabled; bool shown; };
    // Command1 shows only for Dravik with printEnabled 1. Quellan keeps it hidden even with the
    // switch on.
    for (const Case c : {Case{"Dravik", 0, false}, Case{"Dravik", 1, true}, Case{"Quellan", 1, false}}) {
        useEdition(QString::fromUtf8(c.edition));
        G.printEnabled = Var(c.printEnabled);
        namesel* f = open();
        EXPECT_EQ(!f->Command1->isHidden(), c.shown) << c.edition << c.printEnabled;
        Forms::unloadAll();
    }
}

TEST_F(NameselTest, AFormLeftDuringTheWaitStopsItsRebuild)
{
    // A click handled while the rebuild yields can take the learner to the
    // step menu; the rebuild then stops instead of working on a form that
    // is going away.
    namesel* f = open();
    const QStringList before = lines(f);
    // The zero timer unloads the form from within the rebuild's event yield that the Option1[0]
    // click starts.
    QTimer::singleShot(0, [] { Forms::unload(FormName::namesel); });
    f->Option1[0]->click();
    EXPECT_FALSE(Forms::isLoaded(FormName::namesel));
    // f is read before the posted deletion runs. After the flush on the next line, the pointer
    // must not be used.
    EXPECT_EQ(lines(f), before) << "the list was not rebuilt";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
