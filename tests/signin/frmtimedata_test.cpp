// The standards editor: the grid, the keys of the edit box, reading again,
// saving with its checks, leaving, and the spread of results beside it.
#include "signin/frmtimedata.h"

#include "signin/distributionpanel.h"
#include "signin/standardscheck.h"
#include "foundation/formnames.h"
#include "foundation/gradefile.h"
#include "foundation/standardstable.h"
#include "foundation/state.h"
#include "foundation/waitwhileyielding.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "support/fakes.h"
#include "support/lockholder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QProcess>
#include <QTest>
#include <map>
#include <memory>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {
class StepMenuStandIn : public Form {
public:
    StepMenuStandIn() : Form(FormName::seisekitime1) {}
};

// Six steps; line 0 as another program may have written it.
const QString kTable = QStringLiteral(
    "\"目標\",\"最低\",\"ｸﾘｱﾎﾟｲﾝﾄ\",\"ｸﾘｱ回数\",\"倍率\",\"禁回\",\"禁点\",\"判期間\",\"禁期間\",,,\r\n"
    "60,90,100,5,1.5,10,,7,1,,,\r\n"
    "70,100,200,6,2,,,7,1,,,\r\n"
    "80,110,9999,9999,1,0,0,7,1,,,\r\n"
    "90,120,300,7,1,,,14,2,,,\r\n"
    "100,130,300,7,1,,,14,2,,,\r\n"
    "600,600,9999,9999,0,,,,,,,\r\n");

void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, k, m, text);
    QCoreApplication::sendEvent(w, &e);
}

// Whether a label's text fits its box, wrapped when the label wraps.
bool shownWhole(const QLabel* l)
{
    if (l->wordWrap())
        return l->heightForWidth(l->width()) <= l->height();
    const QStringList lines = l->text().split(QStringLiteral("\r\n"));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
    return widest <= l->width() && int(lines.size()) * l->fontMetrics().lineSpacing() <= l->height();
}

void type(FrmTimeData* f, const QString& text)
{
    for (QChar c : text)
        key(f->Gridinputtext, c == u' ' ? int(Qt::Key_Space) : int(c.unicode()), Qt::NoModifier, QString(c));
}
}

class FrmTimeDataTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Forms::registerForm(FormName::seisekitime1, [] { return new StepMenuStandIn; });
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        QDir().mkpath(G.progDataFolder);
        writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), kTable);
        loadStandardsTable(standardsTablePath());
        // Step 1: 45, 52 and 38 of learner 7, 61 of learner 8; step 2: 70.
        QByteArray b;
        for (auto [learner, step, secs] : {std::array<int, 3>{7, 1, 45}, {7, 1, 52}, {7, 1, 38}, {8, 1, 61}, {8, 2, 70}})
            b += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), learner, step, secs));
        writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), b);
    }
    QByteArray tableBytes() const
    {
        QFile f(standardsTablePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    FrmTimeData* open() { return Forms::show<FrmTimeData>(); }
};

TEST_F(FrmTimeDataTest, OpensOnTheFirstCellWithTheGridHelpAndTheSpreadOfStepOne)
{
    FrmTimeData* f = open();
    EXPECT_EQ(f->style(), Form::Style::MaximisedWithBorder);
    ASSERT_EQ(f->rowCount(), 6);
    EXPECT_EQ(f->MSFlexGrid1->columnCount(), 13);
    EXPECT_EQ(f->cellText(0, 0), QStringLiteral("レベル"));
    EXPECT_EQ(f->cellText(0, 1), QStringLiteral("目標Time"));
    EXPECT_EQ(f->cellText(0, 9), QStringLiteral("禁期間"));
    EXPECT_EQ(f->cellText(0, 10), QString());
    EXPECT_EQ(f->cellText(3, 0), QStringLiteral("3"));
    EXPECT_EQ(f->cellText(1, 5), QStringLiteral("1.5"));
    EXPECT_EQ(f->cellText(1, 7), QString()) << "an empty item shows as an empty cell";
    EXPECT_EQ(f->currentRow(), 1);
    EXPECT_EQ(f->currentColumn(), 1);
    EXPECT_EQ(f->Gridinputtext->text(), QStringLiteral("60"));
    EXPECT_EQ(f->Gridinputtext->geometry(), f->MSFlexGrid1->visualItemRect(f->MSFlexGrid1->item(1, 1)));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("合格基準タイム\r\n　大部分の人ががんばったら出せそうなタイムにしてください"));
    EXPECT_EQ(f->Picture3->List3->item(0)->text(), QStringLiteral("レベル1 今まで4回  （★=1）"));
    EXPECT_EQ(f->Picture3->List3->item(5)->text(), QStringLiteral("  40～★"));
    EXPECT_EQ(f->Picture3->List4->item(4)->text(), QStringLiteral("  30～★")) << "learner 7's best, 38 s";
    EXPECT_EQ(f->Picture3->List4->item(5)->text(), QStringLiteral("  40～"));
    EXPECT_EQ(f->tableChanged, 0);
    EXPECT_FALSE(f->cellMarked(1, 1));
}

TEST_F(FrmTimeDataTest, EveryColumnCaptionShowsWholeOnTheScreen)
{
    // The columns are a thirteenth of the grid, the first step column less:
    // "目標Time" and "ﾎﾟｲﾝﾄ倍率" are wider than theirs and must not lose their
    // ends.  A caption may take two lines.
    FrmTimeData* f = open();
    ASSERT_EQ(f->frameGeometry().size(), QSize(1024, 768));
    const QTableWidget* grid = f->MSFlexGrid1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* item = grid->item(0, c);
        ASSERT_NE(item, nullptr);
        const QRect cell = grid->visualItemRect(item);
        const QRect text = QFontMetrics(item->font())
                               .boundingRect(QRect(0, 0, cell.width() - 6, 1000), Qt::TextWordWrap | Qt::AlignCenter,
                                             item->text());
        EXPECT_LE(text.width(), cell.width() - 6) << "column " << c << " " << item->text().toStdString();
        EXPECT_LE(text.height(), cell.height()) << "column " << c << " " << item->text().toStdString();
    }
}

TEST_F(FrmTimeDataTest, TheKeysOfTheEditBox)
{
    FrmTimeData* f = open();
    // Typing appends at the end and marks the cell.
    type(f, QStringLiteral("5"));
    EXPECT_EQ(f->cellText(1, 1), QStringLiteral("605"));
    EXPECT_TRUE(f->cellMarked(1, 1));
    EXPECT_EQ(f->tableChanged, 1);
    // Space empties, then digits replace; Backspace is used up.
    type(f, QStringLiteral(" 75"));
    key(f->Gridinputtext, Qt::Key_Backspace);
    EXPECT_EQ(f->cellText(1, 1), QStringLiteral("75"));
    // The arrows move the current cell, the box and the help; the spread
    // follows the row; Esc does nothing at all.
    key(f->Gridinputtext, Qt::Key_Right);
    EXPECT_EQ(f->currentColumn(), 2);
    EXPECT_EQ(f->Gridinputtext->text(), QStringLiteral("90"));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("合格最低ラインタイム\r\n  この５倍が時間切れになります"));
    key(f->Gridinputtext, Qt::Key_Down);
    EXPECT_EQ(f->currentRow(), 2);
    EXPECT_EQ(f->Gridinputtext->text(), QStringLiteral("100"));
    EXPECT_EQ(f->Picture3->List3->item(0)->text(), QStringLiteral("レベル2 今まで1回  （★=1）"));
    key(f->Gridinputtext, Qt::Key_Up);
    key(f->Gridinputtext, Qt::Key_Up);
    EXPECT_EQ(f->currentRow(), 1) << "not above row 1";
    key(f->Gridinputtext, Qt::Key_Left);
    key(f->Gridinputtext, Qt::Key_Left);
    EXPECT_EQ(f->currentColumn(), 1) << "not left of column 1";
    for (int i = 0; i < 14; ++i)
        key(f->Gridinputtext, Qt::Key_Right);
    EXPECT_EQ(f->currentColumn(), 12);
    EXPECT_EQ(f->Label3->text(), QString());
    for (int i = 0; i < 9; ++i)
        key(f->Gridinputtext, Qt::Key_Down);
    EXPECT_EQ(f->currentRow(), 6) << "not below the last row";
    f->Picture3->List3->clear();
    key(f->Gridinputtext, Qt::Key_Escape);
    EXPECT_EQ(f->Picture3->List3->count(), 0) << "Esc does not rebuild the spread";
    key(f->Gridinputtext, Qt::Key_Return);
    EXPECT_EQ(f->Picture3->List3->count(), 102);
    // A click on a cell makes it current; the fixed row and column do not.
    f->MSFlexGrid1_Click(4, 3);
    EXPECT_EQ(f->currentRow(), 4);
    EXPECT_EQ(f->Gridinputtext->text(), QStringLiteral("300"));
    EXPECT_EQ(f->Picture3->List3->item(0)->text(), QStringLiteral("レベル4 今まで0回  （★=1）"));
    f->MSFlexGrid1_Click(0, 3);
    f->MSFlexGrid1_Click(2, 0);
    EXPECT_EQ(f->currentRow(), 4);
    EXPECT_EQ(f->currentColumn(), 3);
}

// Every key rebuilds the spread, whose read waits while another machine
// holds the grade file.  Keys typed meanwhile (as the window system delivers
// them) are handled after the key that waits, in their order; with the file
// free they are handled the same.
TEST_F(FrmTimeDataTest, KeysTypedWhileAnotherMachineHoldsTheGradeFileAreHandledInOrder)
{
    struct Case {
        char first;
        std::vector<int> meanwhile;
        int rowAfter;
        QString row2, row3;
    };
    const Case cases[] = {
        {'5', {Qt::Key_Down}, 3, QStringLiteral("705"), QStringLiteral("80")},
        {'1', {Qt::Key_2}, 2, QStringLiteral("7012"), QStringLiteral("80")},
        {'9', {Qt::Key_Down, Qt::Key_4}, 3, QStringLiteral("709"), QStringLiteral("804")},
    };
    for (const bool busy : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row2.toStdString() + (busy ? " (grade file held)" : " (grade file free)"));
            writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), kTable);
            FrmTimeData* f = open();
            f->MSFlexGrid1_Click(2, 1);
            // Another machine has recorded a play since the editor read the
            // grade file, so the next key reads it again.
            const qint64 reads = f->Picture3->gradeFileReads();
            {
                QFile grades(gradeFilePath());
                ASSERT_TRUE(grades.open(QIODevice::Append));
                grades.write(encodeGradeRecord(playRecord(QDate(2026, 12, 2), QTime(9, 0), 9, 4, 33)));
            }
            // Through the window, as the window system delivers keys.
            inputWhileGradeFileBusy(
                busy, G.progDataFolder, [&] { QTest::keyClick(f->windowHandle(), c.first); },
                [&] {
                    for (int k : c.meanwhile)
                        QTest::keyClick(f->windowHandle(), Qt::Key(k));
                });
            EXPECT_EQ(f->Picture3->gradeFileReads(), reads + 1) << "the first key read the changed file";
            EXPECT_EQ(f->cellText(2, 1), c.row2);
            EXPECT_EQ(f->cellText(3, 1), c.row3);
            EXPECT_EQ(f->currentRow(), c.rowAfter);
            EXPECT_TRUE(f->Picture3->List3->item(0)->text().startsWith(QStringLiteral("レベル%1 ").arg(c.rowAfter)));
            EXPECT_TRUE(messages.empty());
            Forms::unload(f);
            QCoreApplication::processEvents();
        }
    }
}

// The spread is rebuilt after every key, but the grade file, which may be
// huge, is read when the editor opens and again only once it has changed:
// then the next key shows the change.
TEST_F(FrmTimeDataTest, TheSpreadReadsTheGradeFileAgainOnlyOnceItHasChanged)
{
    const QString gradeRel = QStringLiteral("data/Talvora/成績累積データ.dat");
    const QByteArray fixture = [&] {
        QFile f(path(gradeRel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Record 5: learner 8's 70 s on step 2.
    const QByteArray fifth = fixture.mid(4 * kGradeRecordSize, kGradeRecordSize);
    struct Case {
        const char* what;
        std::function<void()> change;
        qint64 readsAfter;
        const char* heading;
        const char* class0;
        const char* class7;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 1, "レベル2 今まで1回  （★=1）", "   0～", "  70～★"},
        {"another machine appended",
         [] {
             G.currentLearner = 9;
             G.currentStep = 2;
             G.resultTime = 4;
             Main1::AppendGradeRecord();
         },
         2, "レベル2 今まで2回  （★=1）", "   0～★", "  70～★"},
        {"another machine changed a record in place",
         [&] {
             GradeRecord g = decodeGradeRecord(fifth.constData());
             g.result = 3;
             ASSERT_TRUE(changeGradeRecord(5, fifth, g));
             // Written a moment later than the editor read it, as another
             // machine writes, whatever the file system's clock granularity.
             struct stat st;
             ASSERT_EQ(::stat(QFile::encodeName(gradeFilePath()).constData(), &st), 0);
             const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(gradeFilePath()).constData(), times, 0), 0);
         },
         2, "レベル2 今まで1回  （★=1）", "   0～★", "  70～"},
        {"another machine deleted a record", [&] { ASSERT_TRUE(deleteGradeRecord(5, fifth)); }, 2,
         "レベル2 今まで0回  （★=1）", "   0～", "  70～"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(gradeRel, fixture);
        FrmTimeData* f = open();
        EXPECT_EQ(f->Picture3->gradeFileReads(), 1) << "read once on opening";
        // Keys and clicks with the file as it was: the spread follows the
        // row from what was read.
        f->MSFlexGrid1_Click(3, 1);
        key(f->Gridinputtext, Qt::Key_Up);
        type(f, QStringLiteral("1"));
        key(f->Gridinputtext, Qt::Key_Right);
        EXPECT_EQ(f->Picture3->List3->item(0)->text(), QStringLiteral("レベル2 今まで1回  （★=1）"));
        EXPECT_EQ(f->Picture3->gradeFileReads(), 1);
        c.change();
        key(f->Gridinputtext, Qt::Key_Left);
        EXPECT_EQ(f->Picture3->gradeFileReads(), c.readsAfter);
        EXPECT_EQ(f->Picture3->List3->item(0)->text(), QString::fromUtf8(c.heading));
        EXPECT_EQ(f->Picture3->List3->item(1)->text(), QString::fromUtf8(c.class0));
        EXPECT_EQ(f->Picture3->List3->item(8)->text(), QString::fromUtf8(c.class7));
        EXPECT_EQ(f->Picture3->List4->item(1)->text(), QString::fromUtf8(c.class0)) << "the best results too";
        // Further keys read nothing more.
        key(f->Gridinputtext, Qt::Key_Down);
        key(f->Gridinputtext, Qt::Key_Up);
        EXPECT_EQ(f->Picture3->gradeFileReads(), c.readsAfter);
        Forms::unload(f);
        QCoreApplication::processEvents();
    }
}

// A click on a cell rebuilds the spread, whose read waits while another
// machine holds the grade file.  Meanwhile the green box already stands on
// the clicked cell and shows that cell's value, not the one of the cell it
// came from; with the file free it shows the same.  Nothing reads as a
// change.
TEST_F(FrmTimeDataTest, TheGreenBoxShowsTheCellItStandsOnDuringAWait)
{
    struct Case {
        int row, column;
        QString value;
    };
    const Case cases[] = {{3, 1, QStringLiteral("80")}, {5, 3, QStringLiteral("300")}, {2, 6, QString()}};
    for (const bool busy : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1,%2%3").arg(c.row).arg(c.column).arg(busy ? " (grade file held)" : "").toStdString());
            FrmTimeData* f = open();
            // Another machine has recorded a play since the editor read the
            // grade file, so the click reads it again.
            const qint64 reads = f->Picture3->gradeFileReads();
            {
                QFile grades(gradeFilePath());
                ASSERT_TRUE(grades.open(QIODevice::Append));
                grades.write(encodeGradeRecord(playRecord(QDate(2026, 12, 2), QTime(9, 0), 9, 4, 33)));
            }
            QString shown;
            QRect box, cell;
            inputWhileGradeFileBusy(
                busy, G.progDataFolder, [&] { f->MSFlexGrid1_Click(c.row, c.column); },
                [&] {
                    shown = f->Gridinputtext->text();
                    box = f->Gridinputtext->geometry();
                    cell = f->MSFlexGrid1->visualItemRect(f->MSFlexGrid1->item(c.row, c.column));
                });
            EXPECT_EQ(f->Picture3->gradeFileReads(), reads + 1) << "the click read the changed file";
            EXPECT_EQ(shown, c.value);
            EXPECT_EQ(box, cell);
            EXPECT_EQ(f->Gridinputtext->text(), c.value);
            EXPECT_EQ(f->tableChanged, 0);
            EXPECT_FALSE(f->cellMarked(1, 1));
            EXPECT_FALSE(f->cellMarked(c.row, c.column));
            EXPECT_EQ(f->cellText(1, 1), QStringLiteral("60")) << "the cell it came from keeps its value";
            EXPECT_TRUE(messages.empty());
            Forms::unload(f);
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(FrmTimeDataTest, ShiftDownCopiesWithoutMarkingAndLeavingAsksNothing)
{
    const QByteArray before = tableBytes();
    FrmTimeData* f = open();
    f->MSFlexGrid1_Click(3, 1);
    key(f->Gridinputtext, Qt::Key_Down, Qt::ShiftModifier);
    key(f->Gridinputtext, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f->currentRow(), 3);
    for (int r : {3, 4, 5}) {
        EXPECT_EQ(f->cellText(r, 1), QStringLiteral("80")) << r;
        EXPECT_FALSE(f->cellMarked(r, 1));
    }
    EXPECT_EQ(f->cellText(6, 1), QStringLiteral("600"));
    EXPECT_EQ(f->tableChanged, 0);
    f->Command4->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Forms::isLoaded(FormName::seisekitime1));
    EXPECT_FALSE(Forms::isLoaded(FormName::FrmTimeData));
    EXPECT_EQ(tableBytes(), before);
}

TEST_F(FrmTimeDataTest, ReadingAgainDiscardsEditsButLeavingStillAsksAndNoKeepsFileAndArrays)
{
    const QByteArray before = tableBytes();
    FrmTimeData* f = open();
    type(f, QStringLiteral(" 44"));
    f->Command2->click();
    EXPECT_EQ(f->cellText(1, 1), QStringLiteral("60"));
    EXPECT_FALSE(f->cellMarked(1, 1));
    EXPECT_EQ(f->tableChanged, 1);
    messageAnswer = AnswerNo;
    f->Command4->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("データが変更されています。記録しますか？"));
    EXPECT_EQ(messages[0].title, QStringLiteral("注意"));
    EXPECT_EQ(messages[0].flags, int(MsgYesNo));
    EXPECT_EQ(tableBytes(), before);
    EXPECT_EQ(G.standards.passTimeA[1], 60);
    EXPECT_TRUE(Forms::isLoaded(FormName::seisekitime1));
}

TEST_F(FrmTimeDataTest, SavingWritesTheTableAndReloadsTheArraysAtOnce)
{
    FrmTimeData* f = open();
    f->MSFlexGrid1_Click(2, 1);
    type(f, QStringLiteral(" 75"));
    f->MSFlexGrid1_Click(2, 5);
    type(f, QStringLiteral(" 2.5"));
    ASSERT_TRUE(f->Command3_Click());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f->tableChanged, 0);
    EXPECT_TRUE(f->cellMarked(2, 1)) << "marks stay until the table is read again";
    EXPECT_TRUE(f->Picture6->isHidden());
    EXPECT_EQ(G.standards.passTimeA[2], 75);
    EXPECT_FLOAT_EQ(G.standards.pointRate[2], 2.5f);
    EXPECT_EQ(G.standards.passTimeA[1], 60);
    EXPECT_EQ(G.standards.passJudgeDays[4].toDouble(), 14);
    const QString text = cp932::decode(tableBytes()).value_or(QString());
    EXPECT_TRUE(text.startsWith(QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
                                               "60,90,100,5,1.5,10,,7,1,,,\r\n75,100,200,6,2.5,,,7,1,,,\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("600,600,9999,9999,0,,,,,,,\r\n")));
    // The arrays hold what the settings loader reads from the file.
    G.standards.passTimeA[2] = 0;
    loadStandardsTable(standardsTablePath());
    EXPECT_EQ(G.standards.passTimeA[2], 75);
    // Leaving after the save asks nothing.
    f->Command4->click();
    EXPECT_TRUE(messages.empty());
}

// Two machines edit the table.  A save checks that the file still holds
// what this editor read; when another machine has saved since, the teacher
// chooses between overwriting and reading the table again.  With nobody
// else saving, saving twice in a row asks nothing.
TEST_F(FrmTimeDataTest, ASaveAfterAnotherMachineSavedAsksWhetherToOverwriteOrReadAgain)
{
    QString others = kTable;
    others.replace(QStringLiteral("80,110,9999"), QStringLiteral("41,110,9999"));
    struct Case {
        bool otherSaved;
        int answer;
        bool saved;
        const char* row2;
        const char* row3;
    };
    const Case cases[] = {
        {false, AnswerOk, true, "75", "80"},
        {true, AnswerYes, true, "75", "80"},
        {true, AnswerNo, false, "70", "41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.otherSaved ? "saved elsewhere, answer " : "nobody else saved, answer ")
                     + std::to_string(c.answer));
        writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), kTable);
        loadStandardsTable(standardsTablePath());
        messages.clear();
        FrmTimeData* f = open();
        f->MSFlexGrid1_Click(2, 1);
        type(f, QStringLiteral(" 75"));
        if (c.otherSaved)
            writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), others);
        const QByteArray onDisk = tableBytes();
        messageAnswer = c.answer;
        EXPECT_EQ(f->Command3_Click(), c.saved);
        if (c.otherSaved) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QStringLiteral("ほかの機械で基準データが記録されています。\n"
                                                       "この画面の内容で上書きしますか？\n"
                                                       "「はい」：上書きします（ほかの機械で記録した内容は消えます）\n"
                                                       "「いいえ」：記録された基準データを読み直します（この画面での変更は消えます）"));
            EXPECT_EQ(messages[0].title, QStringLiteral("注意"));
            EXPECT_EQ(messages[0].flags, int(MsgYesNo) | int(MsgQuestion));
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_EQ(f->cellText(2, 1), QString::fromUtf8(c.row2));
        EXPECT_EQ(f->cellText(3, 1), QString::fromUtf8(c.row3));
        if (c.saved) {
            EXPECT_TRUE(cp932::decode(tableBytes()).value_or(QString()).contains(QStringLiteral("\r\n75,100,200,6,2,,,7,1,,,\r\n80,")));
            EXPECT_EQ(G.standards.passTimeA[2], 75);
        } else {
            EXPECT_EQ(tableBytes(), onDisk) << "the other machine's table stays as it was saved";
            EXPECT_EQ(G.standards.passTimeA[2], 70) << "the arrays change only with a save";
        }
        // The editor now holds what the file holds: the next save asks nothing.
        messages.clear();
        f->MSFlexGrid1_Click(2, 2);
        type(f, QStringLiteral(" 101"));
        EXPECT_TRUE(f->Command3_Click());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(G.standards.passTimeB[2], 101);
        EXPECT_EQ(G.standards.passTimeA[3], c.saved ? 80 : 41);
        Forms::unload(f);
    }
}

// Teachers on two machines save the table at the same moment, again and
// again.  Every save either lands on the table as its editor last read or
// wrote it, or asks first: no save replaces another machine's without a
// word.  One machine alone saves every time and asks nothing, each save
// right after its own.
TEST_F(FrmTimeDataTest, SavesOfTwoMachinesAtOnceEachLandOrAsk)
{
    constexpr int kSaves = 60;
    QString table = kTable;
    table.replace(QStringLiteral("60,90,100,5,1.5,10,,7,1,,,"), QStringLiteral("60,90,100,5,1.5,10,,7,1,0,,"));
    for (const int machines : {1, 2}) {
        SCOPED_TRACE(std::to_string(machines) + " machine(s)");
        writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), table);
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int m = 1; m <= machines; ++m) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(STANDARDS_HELPER), {QStringLiteral("save"), path(QStringLiteral("data/Talvora")),
                                                        QString::number(m), QString::number(kSaves),
                                                        QStringLiteral("2")});
            ASSERT_TRUE(p->waitForStarted());
            while (!p->canReadLine() && p->waitForReadyRead(30000)) {
            }
            ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready")) << p->readAllStandardError().toStdString();
            procs.push_back(std::move(p));
        }
        // Both editors have read the table: now they save at once.
        for (auto& p : procs) {
            p->write("go\n");
            ASSERT_TRUE(p->waitForBytesWritten(10000));
        }
        std::map<QString, QString> landedOver;   // what the cell held → what the save put there
        int landed = 0, asked = 0;
        for (auto& p : procs) {
            ASSERT_TRUE(p->waitForFinished(180000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> w = line.trimmed().split(' ');
                if (w[0] == "asked") {
                    ++asked;
                } else if (w[0] == "saved" && w.size() == 3) {
                    ++landed;
                    EXPECT_TRUE(landedOver.emplace(QString::fromUtf8(w[1]), QString::fromUtf8(w[2])).second)
                        << "two saves over the table that held " << w[1].toStdString()
                        << ": one replaced the other without asking";
                }
            }
        }
        EXPECT_EQ(landed + asked, machines * kSaves);
        // The saves that landed follow one another from the first table to
        // the one in the file now.
        QString at = QStringLiteral("0");
        int chain = 0;
        for (auto it = landedOver.find(at); it != landedOver.end() && chain <= landed; it = landedOver.find(at)) {
            at = it->second;
            ++chain;
        }
        EXPECT_EQ(chain, landed);
        EXPECT_EQ(readStandardsFile(standardsTablePath()).rows.at(0).value(9), at);
        if (machines == 1) {
            EXPECT_EQ(asked, 0);
        } else {
            // Both editors read the first table: whichever saves second has
            // to ask at least once.
            EXPECT_GE(asked, 1);
        }
        std::printf("%d machine(s): %d saves landed, %d asked\n", machines, landed, asked);
    }
}

// Another machine holds the lock that the saves take (it is appending to
// the grade file, or saving the table): the save waits for it as the grade
// file's waits do, a second at a time, and then saves.  With the lock free
// it waits not at all.
TEST_F(FrmTimeDataTest, ASaveWaitsForTheLockAnotherMachineHolds)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "lock held elsewhere" : "lock free");
        writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), kTable);
        FrmTimeData* f = open();
        f->MSFlexGrid1_Click(2, 1);
        type(f, QStringLiteral(" 75"));
        std::unique_ptr<QProcess> holder;
        if (held)
            holder = holdGradeFileLock(path(QStringLiteral("data/Talvora")));
        std::vector<int> waits;
        gradeFileRetryWait = [&](int ms) {
            waits.push_back(ms);
            if (holder && waits.size() == 2)
                releaseGradeFileLock(*holder);
            waitWhileYielding(20);
        };
        EXPECT_TRUE(f->Command3_Click());
        gradeFileRetryWait = waitWhileYielding;
        EXPECT_EQ(waits.empty(), !held);
        for (int ms : waits)
            EXPECT_EQ(ms, 1000);
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(cp932::decode(tableBytes()).value_or(QString()).contains(QStringLiteral("\r\n75,100,200,")));
        EXPECT_EQ(G.standards.passTimeA[2], 75);
        if (holder) {
            EXPECT_TRUE(holder->state() == QProcess::NotRunning || holder->waitForFinished(10000));
            EXPECT_EQ(holder->exitCode(), 0);
        }
        Forms::unload(f);
    }
}

// Where the lock cannot be had at all (the grade file's name stands for a
// folder), the save is refused with a message and the edit stays.
TEST_F(FrmTimeDataTest, ASaveWithoutTheLockIsRefusedAndTheEditStays)
{
    QFile::remove(gradeFilePath());
    ASSERT_TRUE(QDir().mkdir(gradeFilePath()));
    const QByteArray before = tableBytes();
    FrmTimeData* f = open();
    f->MSFlexGrid1_Click(2, 1);
    type(f, QStringLiteral(" 75"));
    messages.clear();
    EXPECT_FALSE(f->Command3_Click());
    ASSERT_EQ(messages.size(), 1u);
    expectFileFailureMessage(messages[0].text, QStringLiteral("基準データを記録できません。"), gradeFilePath(),
                             QStringLiteral("ファイルではなくフォルダです"));
    EXPECT_EQ(messages[0].title, QStringLiteral("注意"));
    EXPECT_EQ(tableBytes(), before);
    EXPECT_EQ(G.standards.passTimeA[2], 70);
    EXPECT_EQ(f->cellText(2, 1), QStringLiteral("75"));
    EXPECT_EQ(f->tableChanged, 1);
    EXPECT_TRUE(f->Picture6->isHidden());
}

// A cell nobody changed is written back as the file had it, whatever text
// the grid shows for its value; a cell that was typed in is written as it
// now stands.
TEST_F(FrmTimeDataTest, CellsNobodyChangedAreWrittenBackAsTheFileHadThem)
{
    const QString longNumber = QString(u'9').repeated(2000);
    QString table = kTable;
    table.replace(QStringLiteral("60,90,100,5,1.5,10,,7,1,,,"),
                  QStringLiteral("0030,90,100,5,1.5,10,,7,1,1e300,") + longNumber + QStringLiteral(",+7"));
    table.replace(QStringLiteral("70,100,200,6,2,,,7,1,,,"), QStringLiteral("0070,100,200,6,2,,,7,1,1e300,,"));
    writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), table);
    loadStandardsTable(standardsTablePath());
    FrmTimeData* f = open();
    EXPECT_EQ(f->cellText(1, 1), QStringLiteral("30")) << "shown as the value it reads as";
    // Row 2: the first cell is typed in.
    f->MSFlexGrid1_Click(2, 1);
    type(f, QStringLiteral("5"));
    ASSERT_TRUE(f->Command3_Click());
    const QStringList lines = cp932::decode(tableBytes()).value_or(QString()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("0030,90,100,5,1.5,10,,7,1,1e300,") + longNumber + QStringLiteral(",+7"));
    EXPECT_EQ(lines[2], QStringLiteral("705,100,200,6,2,,,7,1,1e300,,"));
    EXPECT_EQ(G.standards.passTimeA[1], 30);
    EXPECT_EQ(G.standards.passTimeA[2], 705);
}

TEST_F(FrmTimeDataTest, AnswerYesOnLeavingSavesAndARefusedSaveStaysInTheEditor)
{
    FrmTimeData* f = open();
    f->MSFlexGrid1_Click(1, 3);
    type(f, QStringLiteral(" 1,5"));
    const QByteArray before = tableBytes();
    messageAnswer = AnswerYes;
    f->Command4->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("レベル1の3列目「ｸﾘｱﾎﾟｲﾝﾄ」に「,」「\"」や改行は使えません。記録しませんでした。"));
    EXPECT_EQ(tableBytes(), before) << "nothing written";
    EXPECT_EQ(G.standards.targetPoints[1], 100);
    EXPECT_TRUE(Forms::isLoaded(FormName::FrmTimeData)) << "the edit is not lost";
    type(f, QStringLiteral(" 150"));
    f->Command4->click();
    EXPECT_EQ(G.standards.targetPoints[1], 150);
    EXPECT_FALSE(Forms::isLoaded(FormName::FrmTimeData));
}

TEST_F(FrmTimeDataTest, TheCloseBoxActsAsBack)
{
    FrmTimeData* f = open();
    type(f, QStringLiteral("0"));
    messageAnswer = AnswerNo;
    EXPECT_FALSE(f->close()) << "the window is not closed by itself";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("データが変更されています。記録しますか？"));
    EXPECT_TRUE(Forms::isLoaded(FormName::seisekitime1));
    EXPECT_FALSE(Forms::isLoaded(FormName::FrmTimeData));
}

TEST_F(FrmTimeDataTest, TheOlderRevisionExplainsThreeColumnsItsOwnWay)
{
    useEdition(QStringLiteral("Sembrin"));
    FrmTimeData* f = open();
    const struct { int column; const char* help; } cases[] = {
        {2, "合格最低ラインタイム\r\n  合格基準タイムの２～５割増しにしてください この５倍が時間切れになります"},
        {3, "クリアポイント\r\n　　 次のレベルへ進むことができるようになるためのポイント"},
        {4, "クリア回数\r\n　　 次のレベルへ進むことができるようになるための回数"},
        {5, "ポイント倍率\r\n  ポイントを何倍にして加算するか\r\n  むずかしいレベルや生徒のいやがるレベルは高くしてください"},
        {9, "やりすぎ判定をする日数\r\n　何日前からのポイントを有効にするか"},
    };
    for (const auto& c : cases) {
        f->MSFlexGrid1_Click(1, c.column);
        EXPECT_EQ(f->Label3->text(), QString::fromUtf8(c.help)) << c.column;
        EXPECT_TRUE(shownWhole(f->Label3)) << c.column;
    }
}

TEST_F(FrmTimeDataTest, ATableThatCouldNotBeReadIsNeverSavedOverTheFile)
{
    writeBytes(QStringLiteral("data/Talvora/タイム回数データ.txt"), QByteArray("60,\x81"));
    const QByteArray before = tableBytes();
    FrmTimeData* f = open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("タイム回数データ.txt")));
    EXPECT_EQ(f->rowCount(), 0);
    EXPECT_FALSE(f->Command3_Click());
    EXPECT_EQ(tableBytes(), before);
}

TEST(StandardsSaveChecks, RefusesWhatWouldBreakTheFileOrTheArrays)
{
    const QStringList good = {QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("5"),
                              QStringLiteral("1.5"), QString(), QString(), QStringLiteral("7"), QStringLiteral("1"),
                              QString(), QString(), QString()};
    auto with = [&](int column, const QString& text) {
        QStringList r = good;
        r[column - 1] = text;
        return std::vector<QStringList>{good, r};
    };
    const struct { std::vector<QStringList> rows; const char* problem; } cases[] = {
        {with(1, QStringLiteral("6,0")), "レベル2の1列目「目標Time」に「,」「\"」や改行は使えません。記録しませんでした。"},
        {with(11, QStringLiteral("\"a\"")), "レベル2の11列目に「,」「\"」や改行は使えません。記録しませんでした。"},
        {with(8, QStringLiteral("7\r\n8")), "レベル2の8列目「判期間」に「,」「\"」や改行は使えません。記録しませんでした。"},
        {with(5, QStringLiteral("倍")), "レベル2の5列目「ﾎﾟｲﾝﾄ倍率」が数字ではありません。記録しませんでした。"},
        {with(2, QString()), "レベル2の2列目「最低Time」が数字ではありません。記録しませんでした。"},
        {with(4, QStringLiteral("40000")), "レベル2の4列目「ｸﾘｱ回数」の値は読み込めません。数値 40000 が大きすぎます（-32768～32767）。記録しませんでした。"},
        {with(4, QStringLiteral("-40000")), "レベル2の4列目「ｸﾘｱ回数」の値は読み込めません。数値 -40000 が小さすぎます（-32768～32767）。記録しませんでした。"},
        {with(1, QStringLiteral("3e9")), "レベル2の1列目「目標Time」の値は読み込めません。数値 3e9 が大きすぎます（-2147483648～2147483647）。記録しませんでした。"},
        {with(3, QStringLiteral("1e400")), "レベル2の3列目「ｸﾘｱﾎﾟｲﾝﾄ」の値は読み込めません。数値 1e400 が大きすぎます（-2147483648～2147483647）。記録しませんでした。"},
        {with(5, QStringLiteral("1e39")), "レベル2の5列目「ﾎﾟｲﾝﾄ倍率」の値は読み込めません。数値 1e39 が大きすぎます（およそ -3.4e38～3.4e38）。記録しませんでした。"},
        {with(2, QStringLiteral("500000000")), "レベル2の2列目「最低Time」の値は読み込めません。最低タイム 500000000 が大きすぎます（-429496729～429496729。その5倍が制限時間です）。記録しませんでした。"},
        {with(2, QStringLiteral("-429496730")), "レベル2の2列目「最低Time」の値は読み込めません。最低タイム -429496730 が小さすぎます（-429496729～429496729。その5倍が制限時間です）。記録しませんでした。"},
        {with(9, QStringLiteral("1e10")), "レベル2の9列目「禁期間」の値は読み込めません。日数 1e10 が大きすぎます（-1000000000～1000000000）。記録しませんでした。"},
        {with(8, QStringLiteral("-1000000001")), "レベル2の8列目「判期間」の値は読み込めません。日数 -1000000001 が小さすぎます（-1000000000～1000000000）。記録しませんでした。"},
        {with(9, QStringLiteral("1e400")), "レベル2の9列目「禁期間」の値は読み込めません。日数 1e400 が大きすぎます（-1000000000～1000000000）。記録しませんでした。"},
        {std::vector<QStringList>(36, good), "レベルの行が36行あります。記録できるのはレベル1～35の35行までです。"},
    };
    for (const auto& c : cases) {
        const auto p = standardsSaveProblem(c.rows);
        ASSERT_TRUE(p.has_value()) << c.problem;
        EXPECT_EQ(*p, QString::fromUtf8(c.problem));
    }
    EXPECT_FALSE(standardsSaveProblem(std::vector<QStringList>(35, good)).has_value());
    // The ends of the ranges are saved.
    const struct { int column; const char* text; } ends[] = {
        {2, "-429496729"}, {2, "429496729"}, {4, "-32768"}, {1, "-2147483648"}, {8, "-1000000000"}, {9, "1000000000"}};
    for (const auto& e : ends)
        EXPECT_FALSE(standardsSaveProblem(with(e.column, QString::fromUtf8(e.text))).has_value()) << e.column << " " << e.text;
    EXPECT_FALSE(standardsSaveProblem(with(6, QStringLiteral("禁"))).has_value()) << "items 6 to 12 load as they stand";
}
