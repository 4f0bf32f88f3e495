// The builder's screen: its defaults on opening, every change rebuilding
// the sheet, a broken source, and its way out.
#include "printfixture.h"

#include "foundation/formnames.h"
#include "printing/formprint0.h"
#include "platform/forms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// Tests the builder screen against a source file that the fixture rewrites as needed. Opening the
// screen shows eight levels with level 1 chosen, shuffle on and mode 1, and builds the sheet at
// once. Each later choice rebuilds the sheet from the file. A broken file gives one message naming
// it and leaves an empty sheet; the same break is reported again only after the file was mended in
// between. SetUp writes two level-1 records and one level-2 record. open() shows the form and then
// looks it up, so a test may rewrite the source before calling it.
class Builder : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        writeSource({record(1, "一", "二", "三"), record(2, "か", "き", "く"), record(1, "四", "五", "六")});
    }
    FormPrint0* open()
    {
        // By the time find returns the form, the first build has run, which is why tests check the
        // sheet right after open().
        Forms::show(FormName::FormPrint0);
        return Forms::find<FormPrint0>();
    }
};

TEST_F(Builder, OpensWithLevelOneShuffledAllPrintedAndBuilds)
{
    FormPrint0* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->List1->count(), 8);
    EXPECT_EQ(f->List1->item(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(f->List1->item(7)->text(), QStringLiteral("8"));
    EXPECT_EQ(f->List1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f->List1->selectedItems().size(), 1);
    EXPECT_TRUE(f->List1->item(0)->isSelected());
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_EQ(f->mode(), 1);
    EXPECT_EQ(f->Option1[4]->text(), QStringLiteral("ことわざ部分を一つ消す"));
    EXPECT_EQ(f->Command3->text(), QStringLiteral("再並べ替え"));
    EXPECT_EQ(f->Command1->text(), QStringLiteral("印刷へ"));
    EXPECT_EQ(f->Command2->text(), QStringLiteral("もどる"));
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0x80));
    EXPECT_EQ(f->levelPanel->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x00));

    // The two lines of level 1, shuffled among themselves.
    EXPECT_EQ(G.sheetItemCount, Var(2));
    // Shuffling orders the level-1 lines only among themselves, so the two first texts are sorted
    // before comparing rather than expected in one order.
    QStringList firsts = {modPrint().cell(1, 2), modPrint().cell(2, 2)};
    firsts.sort();
    EXPECT_EQ(firsts, (QStringList{"一", "四"}));
    EXPECT_EQ(modPrint().sheetColumns, 4);
    // Row numbers reach past the items: row 3 shows ③ although only two lines were built.
    EXPECT_EQ(modPrint().cell(3, 1), QStringLiteral("③"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Builder, EveryChoiceBuildsTheSheetAgain)
{
    FormPrint0* f = open();
    f->Check1->click();   // shuffle off: file order
    EXPECT_FALSE(f->Check1->isChecked());
    // With shuffle off, the two level-1 records keep file order: 一 from the first line, 四 from the
    // third.
    EXPECT_EQ(modPrint().cell(1, 2), QStringLiteral("一"));
    EXPECT_EQ(modPrint().cell(2, 2), QStringLiteral("四"));

    f->Option1[5]->click();
    // Option 5 widens the sheet to six columns and moves the second text, 二, into column 5.
    EXPECT_EQ(modPrint().sheetColumns, 6);
    EXPECT_EQ(modPrint().cell(1, 5), QStringLiteral("二"));

    f->List1->item(1)->setSelected(true);   // levels 1 and 2, file order
    // A selection change alone rebuilds: adding level 2's one record to level 1's two gives 3.
    EXPECT_EQ(G.sheetItemCount, Var(3));
    EXPECT_EQ(modPrint().cell(2, 2), QStringLiteral("か"));

    f->List1->clearSelection();
    EXPECT_EQ(G.sheetItemCount, Var(0));
    EXPECT_EQ(modPrint().cell(1, 2), QString());

    // "再並べ替え" reads the source afresh.
    writeSource({record(3, "新", "し", "い")});
    f->List1->item(2)->setSelected(true);
    // The cell is overwritten after the selection's own rebuild, so 新 afterwards can only come
    // from the button's rebuild.
    modPrint().at(1, 2) = QStringLiteral("old");
    f->Command3->click();
    EXPECT_EQ(modPrint().cell(1, 2), QStringLiteral("新"));
}

TEST_F(Builder, ABrokenSourceSaysSoAndLeavesAnEmptySheet)
{
    struct Case { const char* name; QString content; bool present; };
    const Case cases[] = {
        {"missing", QString(), false},
        {"cut short", record(1, "a", "b", "c") + QStringLiteral("\r\n1,\"b\""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Removing first lets the missing case start with no file, whatever the previous case
        // wrote.
        QFile::remove(path(QStringLiteral("prog/Talvora/プロト.csv")));
        if (c.present)
            writeFile(QStringLiteral("prog/Talvora/プロト.csv"), c.content);
        FormPrint0* f = open();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("プロト.csv"))) << messages[0].text.toStdString();
        EXPECT_TRUE(Forms::isLoaded(FormName::FormPrint0));
        EXPECT_EQ(programEnds, 0);
        EXPECT_EQ(G.sheetItemCount, Var(0));
        // Even an empty sheet keeps its header row and the number of row 1.
        EXPECT_EQ(row(1), (QStringList{"①", "", "", "", "", ""}));
        EXPECT_EQ(row(0), (QStringList{"", "１列目", "２列目", "３列目", "", ""}));
        // Closing here unloads the form, so the next case's open() loads and builds anew.
        f->Command2_Click();
        EXPECT_FALSE(Forms::isLoaded(FormName::FormPrint0));
    }
}

TEST_F(Builder, ABrokenSourceIsReportedOnceNotAtEveryChoice)
{
    const QString broken = record(1, "a", "b", "c") + QStringLiteral("\r\n1,\"b\"\r\n") + record(1, "d", "e", "f");
    writeFile(QStringLiteral("prog/Talvora/プロト.csv"), broken);
    FormPrint0* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    // The unclosed quote is on the second line of the file, hence 2行目.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("2行目"))) << messages[0].text.toStdString();

    // Each choice reads the file again and finds it as broken: no new message.
    f->List1->item(1)->setSelected(true);
    f->Option1[3]->click();
    f->Check1->click();
    f->Command3->click();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(G.sheetItemCount, Var(0));

    // Mended, the next choice builds from it; broken again, it says so again.
    writeSource({record(1, "一", "二", "三")});
    // The mended file builds one item and adds no message, so the next break counts as new.
    f->Command3->click();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(G.sheetItemCount, Var(1));
    writeFile(QStringLiteral("prog/Talvora/プロト.csv"), broken);
    f->Command3->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, messages[0].text);
    // Broken elsewhere, it says where.
    writeSource({record(1, "一", "二", "三"), record(1, "四", "五", "六"), QStringLiteral("1,\"x\"")});
    f->Option1[1]->click();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[2].text.contains(QStringLiteral("3行目"))) << messages[2].text.toStdString();
}

TEST_F(Builder, BackUnloadsAndTheNextOpeningStartsFromTheDefaults)
{
    FormPrint0* f = open();
    f->Option1[3]->click();
    f->Check1->click();
    f->Command2->click();
    EXPECT_FALSE(Forms::isLoaded(FormName::FormPrint0));
    // The block keeps what the last build left.
    EXPECT_EQ(modPrint().sheetColumns, 6);
    // Deferred deletes run so that the old form is gone and open() creates a fresh one with its
    // defaults and a four-column build.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = open();
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_EQ(modPrint().sheetColumns, 4);
}
