// The grade-record browser: listing, opening a line, changing and deleting
// a record, and the way back to the step menu.
#include "signin/frmdata.h"

#include "foundation/formnames.h"
#include "foundation/gradefile.h"
#include "foundation/state.h"
#include "platform/forms.h"
#include "support/fakes.h"
#include "support/lockholder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString rosterLine(int n, int year, const QString& name, int flag = 0)
{
    return QStringLiteral("%1,%2,0,0,\"%3\",%4,\"\",\"\"\r\n").arg(n).arg(year).arg(name).arg(flag);
}

class StepMenuStandIn : public Form {
public:
    StepMenuStandIn() : Form(FormName::seisekitime1) {}
};
}

class FrmDataTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Forms::registerForm(FormName::seisekitime1, [] { return new StepMenuStandIn; });
        G.dataRoot = path(QStringLiteral("data/"));
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        QDir().mkpath(G.progDataFolder);
        G.schoolYearStartMonth = Var(4);
        G.siteCode = Var(QStringLiteral("12345"));
        G.siteText = QStringLiteral("青葉台教室");
        // Learner 12 is hidden at sign-in; the chooser offers it anyway.
        writeFile(QStringLiteral("data/新名簿.txt"),
                  rosterLine(7, 2018, QStringLiteral("山田太郎")) + rosterLine(12, 2013, QStringLiteral("佐藤花子"), 1));
        // Record 2 has step 0: not listed, kept by deletions.
        original = {rec(7, 2, 45), rec(7, 0, 50), rec(12, 3, 61), rec(7, 2, 90000), rec(12, 4, 33)};
        writeGrades(original);
    }
    static GradeRecord rec(int learner, int step, int seconds)
    {
        GradeRecord g = playRecord(QDate(2026, 12, 5), QTime(9, 0), learner, step, seconds);
        g.siteTag = gradeTextField(QStringLiteral("12345"));
        return g;
    }
    void writeGrades(const std::vector<GradeRecord>& recs)
    {
        QByteArray b;
        for (const GradeRecord& g : recs)
            b += encodeGradeRecord(g);
        writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), b);
    }
    std::vector<GradeRecord> fileRecords() const
    {
        QFile f(gradeFilePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_EQ(b.size() % kGradeRecordSize, 0);
        std::vector<GradeRecord> out;
        for (qsizetype i = 0; i + kGradeRecordSize <= b.size(); i += kGradeRecordSize)
            out.push_back(decodeGradeRecord(b.constData() + i));
        return out;
    }
    QByteArray fileBytes() const
    {
        QFile f(gradeFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    FrmData* open()
    {
        FrmData* f = Forms::show<FrmData>();
        return f;
    }
    void openLine(FrmData* f, int line)
    {
        f->List1->setCurrentIndex(f->List1->model()->index(line, 0));
        f->List1_Click();
        f->List1_DblClick();
    }
    std::vector<GradeRecord> original;
};

TEST_F(FrmDataTest, ListsEveryRecordButStepZeroAndOpensALineInThePanel)
{
    FrmData* f = open();
    ASSERT_EQ(f->lineCount(), 4);
    EXPECT_TRUE(f->lineText(0).startsWith(QStringLiteral("   1 ")));
    EXPECT_TRUE(f->lineText(1).startsWith(QStringLiteral("   3 "))) << "record 2 (step 0) is not listed";
    EXPECT_TRUE(f->lineText(1).endsWith(QStringLiteral("佐藤花子　　 中１++青葉台教室")));
    EXPECT_EQ(f->List1->model()->data(f->List1->model()->index(1, 0)).toString(), f->lineText(1));
    EXPECT_TRUE(f->Picture3->isHidden());
    EXPECT_FALSE(f->Command2->isEnabled());
    EXPECT_EQ(f->Combo1->count(), 2);

    openLine(f, 1);
    EXPECT_FALSE(f->Picture3->isHidden());
    EXPECT_EQ(f->selectedRecord, 3);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("3"));
    EXPECT_EQ(f->Label2[1]->text(), QStringLiteral("ﾚﾍﾞﾙ3"));
    EXPECT_EQ(f->Label2[2]->text(), QStringLiteral("2026/12/05"));
    EXPECT_EQ(f->Label2[4]->text(), QStringLiteral("中１"));
    EXPECT_EQ(f->Text1_1->text(), QStringLiteral("61"));
    EXPECT_EQ(f->VScroll1->value(), 61);
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("12 /  佐藤花子"));
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_TRUE(f->Command3->isEnabled());

    // The spinner writes its value; the chooser shows the chosen learner's label.
    f->VScroll1->setValue(70);
    EXPECT_EQ(f->Text1_1->text(), QStringLiteral("70"));
    f->Combo1->setCurrentIndex(0);
    f->Combo1_Click();
    EXPECT_EQ(f->Label2[4]->text(), QStringLiteral("小２"));

    // An aborted play opens with its whole result, beyond the spinner.
    openLine(f, 2);
    EXPECT_EQ(f->Text1_1->text(), QStringLiteral("90000"));
    EXPECT_EQ(f->VScroll1->value(), 6000);

    // A single click closes the panel.
    f->List1_Click();
    EXPECT_TRUE(f->Picture3->isHidden());
}

// The mouse as the window system sends it: a double-click is press,
// release, press, double-click, release.
TEST_F(FrmDataTest, ADoubleClickOpensThePanelAndAClickOrAnotherLineClosesIt)
{
    FrmData* f = open();
    QWidget* view = f->List1->viewport();
    const QPoint at = f->List1->visualRect(f->List1->model()->index(1, 0)).center();
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    };
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        send(t);
    EXPECT_EQ(f->selectedRecord, 3);
    EXPECT_FALSE(f->Picture3->isHidden()) << "the release that ends the double-click is no click";
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_TRUE(f->Picture3->isHidden());

    // Moving to another line with the keys closes the panel too.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        send(t);
    ASSERT_FALSE(f->Picture3->isHidden());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(f->List1, &down);
    EXPECT_EQ(f->currentLine(), 2);
    EXPECT_TRUE(f->Picture3->isHidden());
}

// The record number of the highlighted line, or 0 when none is.
qint64 highlightedRecord(FrmData* f)
{
    const QModelIndexList selected = f->List1->selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return 0;
    return f->lineText(selected[0].row()).left(5).trimmed().toLongLong();
}

// A double-click through the window, as the window system delivers it, on
// the line that shows `seconds` now.
void doubleClickLineOf(FrmData* f, const QString& seconds)
{
    for (int line = 0; line < f->lineCount(); ++line) {
        if (!f->lineText(line).contains(seconds + QStringLiteral("秒")))
            continue;
        f->List1->scrollTo(f->List1->model()->index(line, 0));
        const QPoint at = f->List1->visualRect(f->List1->model()->index(line, 0)).center();
        QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, f->List1->viewport()->mapTo(f, at));
        return;
    }
    ADD_FAILURE() << "no line shows " << seconds.toStdString();
}

// While another machine holds the grade file, opening a line or deleting a
// record waits for it.  A double-click made during that wait is dropped: by
// the end of the wait the line under the pointer may show another record
// (after the deletion the line below moves up into its place).  With the
// file free the same double-click comes after the first input and opens the
// line clicked.  Whatever opens, the highlighted line is the record the
// panel shows.
TEST_F(FrmDataTest, ADoubleClickDuringAWaitIsDroppedAndOneAfterItOpensTheLineClicked)
{
    struct Case {
        const char* what;
        bool busy;
        bool deleting;       // the waiting input: a deletion of line 0, or a double-click on it
        qint64 opened;       // the record the panel shows; 0: the panel is closed
        const char* result;  // its seconds
        qint64 highlighted;  // the record of the highlighted line
    };
    const Case cases[] = {
        {"opening, file held: the second line is not opened", true, false, 1, "45", 1},
        {"opening, file free: the second line opens after the first", false, false, 4, "90000", 4},
        {"deleting, file held: nothing opens", true, true, 0, nullptr, 2},
        {"deleting, file free: the line clicked opens", false, true, 3, "90000", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeGrades(original);
        messages.clear();
        FrmData* f = open();
        if (c.deleting)
            openLine(f, 0);
        inputWhileGradeFileBusy(
            c.busy, G.progDataFolder,
            [&] {
                if (c.deleting)
                    f->Command3->click();
                else
                    doubleClickLineOf(f, QStringLiteral("   45"));
            },
            [&] { doubleClickLineOf(f, QStringLiteral("90000")); });
        const size_t confirmations = c.deleting ? 1 : 0;
        EXPECT_EQ(messages.size(), confirmations) << (messages.empty() ? "" : messages.back().text.toStdString());
        EXPECT_EQ(fileRecords().size(), original.size() - confirmations);
        if (c.opened) {
            EXPECT_FALSE(f->Picture3->isHidden());
            EXPECT_EQ(f->selectedRecord, c.opened);
            EXPECT_EQ(f->Text1_1->text(), QString::fromUtf8(c.result));
        } else {
            EXPECT_TRUE(f->Picture3->isHidden());
        }
        EXPECT_EQ(highlightedRecord(f), c.highlighted);
        Forms::unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The hand moves on while the second press of a double-click is held and
// the line's record is read.  While that read waits for another machine,
// the drag is no input: the line double-clicked stays highlighted and its
// record opens in the panel.  With the file free the drag comes after the
// opening and moves the highlight, which closes the panel, as ever.  Either
// way the panel never shows one record with another line highlighted.
TEST_F(FrmDataTest, TheHighlightedLineIsTheRecordThePanelShows)
{
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "grade file held" : "grade file free");
        FrmData* f = open();
        QWindow* window = f->windowHandle();
        auto at = [f](int line) {
            return f->List1->viewport()->mapTo(f, f->List1->visualRect(f->List1->model()->index(line, 0)).center());
        };
        // As the window system sends them, a few milliseconds apart.
        auto send = [window](QEvent::Type type, Qt::MouseButtons down, Qt::MouseButton button, QPoint p) {
            QTest::lastMouseTimestamp += 5;
            qt_handleMouseEvent(window, p, window->mapToGlobal(p), down, button, type, Qt::NoModifier,
                                QTest::lastMouseTimestamp);
        };
        inputWhileGradeFileBusy(
            busy, G.progDataFolder,
            [&] {
                send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(0));
                send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, at(0));
                send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(0)); // the double-click
            },
            [&] {
                send(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, at(1));
                send(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, at(2));
                send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, at(2));
            });
        QTest::lastMouseTimestamp += 1000; // no double-click with what follows
        if (busy) {
            EXPECT_FALSE(f->Picture3->isHidden());
            EXPECT_EQ(f->selectedRecord, 1);
            EXPECT_EQ(highlightedRecord(f), 1);
        } else {
            EXPECT_TRUE(f->Picture3->isHidden());
            EXPECT_EQ(highlightedRecord(f), 4);
        }
        Forms::unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmDataTest, GradeLabelsFollowTheSchoolYearOfSignIn)
{
    // Born 2018: 小２ in school year 2026, which lasts until April 2027.
    const struct { QDate day; const char* label; } cases[] = {
        {QDate(2026, 12, 12), "小２"}, {QDate(2027, 3, 31), "小２"}, {QDate(2027, 4, 1), "小３"},
    };
    for (const auto& c : cases) {
        setNow(QDateTime(c.day, QTime(10, 0)));
        FrmData* f = open();
        EXPECT_TRUE(f->lineText(0).endsWith(QString::fromUtf8(c.label) + QStringLiteral("++青葉台教室")))
            << f->lineText(0).toStdString();
        Forms::unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmDataTest, RosterProblemsAreToldOnceWhenTheBrowserOpens)
{
    // Line 2 of the roster is no record: learner 12's records show no name.
    writeFile(QStringLiteral("data/新名簿.txt"),
              rosterLine(7, 2018, QStringLiteral("山田太郎")) + QStringLiteral("12,2013,0,0,\"佐藤花子\"\r\n"));
    FrmData* f = open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("名簿の誤り"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("2行目"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("記録に名前"))) << "what it means in the browser";
    EXPECT_TRUE(f->lineText(1).contains(QStringLiteral("  12 　　　　　 ++")));

    // A change and a deletion list the records again without telling again.
    openLine(f, 1);
    f->Text1_1->setText(QStringLiteral("59"));
    f->Command2->click();
    EXPECT_EQ(fileRecords()[2].result, 59);
    openLine(f, 1);
    f->Command3->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("本当に消去しますか"));
    EXPECT_EQ(fileRecords().size(), original.size() - 1);

    // A sound roster tells nothing.
    Forms::unload(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    writeFile(QStringLiteral("data/新名簿.txt"), rosterLine(7, 2018, QStringLiteral("山田太郎")));
    messages.clear();
    open();
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrmDataTest, AChangeWritesResultAndLearnerInPlaceAndSelectsTheLineAgain)
{
    FrmData* f = open();
    openLine(f, 1);
    f->Text1_1->setText(QStringLiteral("58.5秒"));
    f->Combo1->setCurrentIndex(0);
    f->Command2->click();
    EXPECT_TRUE(messages.empty());
    const std::vector<GradeRecord> now = fileRecords();
    ASSERT_EQ(now.size(), original.size());
    EXPECT_EQ(now[2].result, 58) << "58.5 rounds half to even";
    EXPECT_EQ(now[2].learner, 7);
    EXPECT_EQ(now[2].step, 3);
    EXPECT_EQ(now[2].date, original[2].date);
    EXPECT_EQ(encodeGradeRecord(now[0]), encodeGradeRecord(original[0]));
    EXPECT_EQ(f->currentLine(), 1);
    EXPECT_TRUE(f->Picture3->isHidden());
    EXPECT_TRUE(f->lineText(1).contains(QStringLiteral("   58秒")));
}

TEST_F(FrmDataTest, BadEntriesAreRefusedAndWriteNothing)
{
    const struct { const char* result; int chooser; const char* chooserText; const char* message; } cases[] = {
        {"abc", 0, nullptr, "秒数を0以上の数字で入力して下さい。"},
        {"-5", 0, nullptr, "秒数を0以上の数字で入力して下さい。"},
        {"", 0, nullptr, "秒数を0以上の数字で入力して下さい。"},
        {"60", -1, "山田", "生徒を一覧から選んで下さい。"},
        {"60", -1, "44 /  誰か", "生徒を一覧から選んで下さい。"},
    };
    FrmData* f = open();
    for (const auto& c : cases) {
        messages.clear();
        openLine(f, 0);
        f->Text1_1->setText(QString::fromUtf8(c.result));
        if (c.chooserText)
            f->Combo1->setCurrentText(QString::fromUtf8(c.chooserText));
        f->Command2->click();
        ASSERT_EQ(messages.size(), 1u) << c.result;
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(fileRecords()[0].result, 45);
        EXPECT_FALSE(f->Picture3->isHidden()) << "the panel stays open for a correction";
    }
}

TEST_F(FrmDataTest, DeletingSelectsTheLineThatTookItsPlaceAndCancelKeepsEverything)
{
    FrmData* f = open();
    openLine(f, 1);
    messageAnswer = AnswerCancel;
    f->Command3->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("本当に消去しますか"));
    EXPECT_EQ(messages[0].title, QStringLiteral("注意"));
    EXPECT_EQ(messages[0].flags, int(MsgOkCancel));
    EXPECT_EQ(fileRecords().size(), original.size());
    EXPECT_FALSE(f->Picture3->isHidden()) << "Cancel leaves the panel open";

    messageAnswer = AnswerOk;
    f->Command3->click();
    std::vector<GradeRecord> now = fileRecords();
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(encodeGradeRecord(now[1]), encodeGradeRecord(original[1])) << "the step-0 record is kept";
    EXPECT_EQ(now[2].result, 90000) << "later records move up one";
    ASSERT_EQ(f->lineCount(), 3);
    EXPECT_EQ(f->currentLine(), 1) << "the next line takes the deleted line's index";
    EXPECT_TRUE(f->lineText(1).startsWith(QStringLiteral("   3 ")));
    EXPECT_TRUE(f->Picture3->isHidden());

    // Deleting the last line selects the new last line; the empty list none.
    openLine(f, 2);
    f->Command3->click();
    EXPECT_EQ(f->lineCount(), 2);
    EXPECT_EQ(f->currentLine(), 1);
    openLine(f, 1);
    f->Command3->click();
    openLine(f, 0);
    f->Command3->click();
    EXPECT_EQ(f->lineCount(), 0);
    EXPECT_EQ(f->currentLine(), -1);
    ASSERT_EQ(fileRecords().size(), 1u);
    EXPECT_EQ(fileRecords()[0].step, 0);
}

// Another machine deleted a record after the teacher listed the records or
// opened a line: the number now names another play, so nothing is opened,
// written or deleted.
TEST_F(FrmDataTest, ACorrectionAfterAnotherMachineChangedTheRecordsIsRefused)
{
    for (const bool deleting : {false, true}) {
        writeGrades(original);
        FrmData* f = open();
        openLine(f, 1);
        ASSERT_TRUE(deleteGradeRecord(1, encodeGradeRecord(original[0])));
        const QByteArray before = fileBytes();
        messages.clear();
        if (deleting)
            f->Command3->click();
        else
            f->Command2->click();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().text, QStringLiteral("ほかの機械で成績の記録が変わりました。一覧を読み直します。"));
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(f->lineCount(), 3) << "the list is read again";
        EXPECT_TRUE(f->Picture3->isHidden());
        Forms::unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Deleted between the listing and the double-click: the line's number
    // names another play now, which does not open.
    writeGrades(original);
    FrmData* f = open();
    ASSERT_TRUE(deleteGradeRecord(1, encodeGradeRecord(original[0])));
    messages.clear();
    openLine(f, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("ほかの機械で成績の記録が変わりました。一覧を読み直します。"));
    EXPECT_TRUE(f->Picture3->isHidden());
    EXPECT_EQ(f->lineCount(), 3);
}

// A change or a deletion that the system refuses says which of the two
// failed and why, and loses nothing: the file stays as it was and the
// panel stays open for another try.
TEST_F(FrmDataTest, AChangeOrDeletionTheSystemRefusesSaysWhatFailedAndWhy)
{
    // NoPermission: the grade file may not be written.  FolderReadOnly: the
    // file may, the folder not (a deletion makes a new file there).
    enum Cause { NoPermission, FolderReadOnly, LinkLoop };
    struct Case {
        bool deleting;
        Cause cause;
        QString heading, reason;
    };
    const QString changing = QStringLiteral("成績の記録を変更できません。");
    const QString deleting = QStringLiteral("成績の記録を消去できません。");
    const QString denied = QStringLiteral("アクセスが許可されていません");
    const QString loop = QStringLiteral("シンボリックリンクが循環している");
    const QByteArray grade = QFile::encodeName(gradeFilePath());
    for (const Case& c : {Case{false, NoPermission, changing, denied}, Case{true, NoPermission, deleting, denied},
                          Case{true, FolderReadOnly, deleting, denied}, Case{false, LinkLoop, changing, loop},
                          Case{true, LinkLoop, deleting, loop}}) {
        SCOPED_TRACE(c.heading.toStdString() + c.reason.toStdString());
        ::unlink(grade.constData());
        writeGrades(original);
        FrmData* f = open();
        openLine(f, 1);
        f->Text1_1->setText(QStringLiteral("50"));
        messages.clear();
        std::optional<AsUnprivilegedAccount> unprivileged;
        const QByteArray folder = QFile::encodeName(G.progDataFolder);
        if (c.cause == NoPermission) {
            ASSERT_EQ(::chmod(grade.constData(), 0444), 0);
            unprivileged.emplace();
        } else if (c.cause == FolderReadOnly) {
            ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
            ASSERT_EQ(::chmod(grade.constData(), 0666), 0);
            ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
            unprivileged.emplace();
        } else {
            ASSERT_EQ(::rename(grade.constData(), (grade + ".kept").constData()), 0);
            ASSERT_EQ(::symlink(QFile::encodeName(gradeFileName()).constData(), grade.constData()), 0);
        }
        (c.deleting ? f->Command3 : f->Command2)->click();
        unprivileged.reset();
        ::chmod(folder.constData(), 0755);
        ASSERT_FALSE(messages.empty());
        expectFileFailureMessage(messages.back().text, c.heading, gradeFilePath(), c.reason);
        EXPECT_FALSE(f->Picture3->isHidden()) << "the panel stays open";
        if (c.cause == LinkLoop) {
            ::unlink(grade.constData());
            ASSERT_EQ(::rename((grade + ".kept").constData(), grade.constData()), 0);
        }
        EXPECT_EQ(fileRecords().size(), original.size());
        EXPECT_EQ(fileRecords()[1].result, original[1].result) << "nothing written";
        Forms::unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmDataTest, BackShowsTheStepMenuAndUnloadsTheBrowser)
{
    FrmData* f = open();
    f->Command4->click();
    EXPECT_TRUE(Forms::isLoaded(FormName::seisekitime1));
    EXPECT_FALSE(Forms::isLoaded(FormName::FrmData));
}

// A close message (the window system's close, Alt+F4) acts as "戻る": the
// step menu comes back, where closing the window alone left the program
// without a screen.  During a wait for the grade file it is dropped like a
// click, and the browser stays as the wait leaves it.
TEST_F(FrmDataTest, ACloseMessageActsAsBack)
{
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "while a deletion waits for the grade file" : "no wait");
        writeGrades(original);
        messages.clear();
        FrmData* f = open();
        openLine(f, 0);
        bool closed = true;
        if (busy) {
            inputWhileGradeFileBusy(
                true, G.progDataFolder, [&] { f->Command3->click(); }, [&] { closed = f->close(); });
            EXPECT_FALSE(closed);
            EXPECT_TRUE(Forms::isLoaded(FormName::FrmData));
            EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
            EXPECT_EQ(fileRecords().size(), original.size() - 1) << "the deletion is done";
            EXPECT_EQ(f->lineCount(), 3);
        }
        closed = f->close();
        EXPECT_FALSE(closed) << "the window is not closed by itself";
        EXPECT_TRUE(Forms::isLoaded(FormName::seisekitime1));
        EXPECT_FALSE(Forms::isLoaded(FormName::FrmData));
        Forms::unload(FormName::seisekitime1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
