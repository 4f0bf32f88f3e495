// The real printer route: the graphs of two learners and a worksheet go
// through the program's own printer seam to the default printer of a print
// spooler, and come out of its queue with their pages, on A4.
#include "privatespooler.h"

#include "printing/frmprint.h"
#include "printing/modprint.h"
#include "printing/sheetbuilder.h"
#include "stepmenu/graphpanel.h"
#include "stepmenu/menufixture.h"
#include "support/pdfprinter.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

namespace {
void select(QListWidget* l, std::initializer_list<int> rows)
{
    l->blockSignals(true);
    l->clearSelection();
    for (int r : rows)
        l->item(r)->setSelected(true);
    l->blockSignals(false);
}

class PrintRoute : public StepMenuTest {
protected:
    void SetUp() override
    {
        StepMenuTest::SetUp();
        // Two learners and the teacher who prints.
        QString roster;
        for (const auto& [number, born, name] : {std::tuple{1, 2019, "青木　陽菜"}, std::tuple{2, 2018, "石井　湊"},
                                                 std::tuple{9, 1980, "佐々木先生"}})
            roster += QStringLiteral("%1,%2,0,0,\"%3\",0,\"\",\"\"\r\n").arg(number).arg(born).arg(QString::fromUtf8(name));
        writeFile(QStringLiteral("data/新名簿.txt"), roster);
        services().printFolder = path(QStringLiteral("data/印刷/"));
        modPrint() = ModPrint();
    }
    void TearDown() override
    {
        StepMenuTest::TearDown();
        modPrint() = ModPrint();
        services().openPrintJob = nullptr;
    }
};
}

TEST_F(PrintRoute, GraphsAndAWorksheetComeOutOfTheSpoolerOnA4)
{
    PrivateSpooler spooler;
    if (!spooler.start())
        GTEST_SKIP() << "no print spooler can be started here: " << spooler.whyNot().toStdString();
    // The program's own printer seam: the system's default printer.
    services().openPrintJob = systemPrintTarget;

    // A teacher prints the graph of two learners, four steps each: one job
    // of two pages per learner.
    addToday(1, 2, 40);
    addToday(2, 3, 50);
    signIn(9, QStringLiteral("佐々木先生"));
    seisekitime1* menu = showMenu();
    menu->Option2[2]->click();
    menu->Command17->click();
    GraphPanel* g = menu->Picture11;
    ASSERT_GE(g->List2->count(), 2);
    select(g->List3, {0, 1, 2, 3});
    select(g->List2, {0, 1});
    g->Command24[1]->click();

    // Then a worksheet: one page.
    fillSheet(modPrint(), {{QStringLiteral("東京\n大阪"), QStringLiteral("一"), QStringLiteral("二")}}, false, ModeAll);
    frmPrint* sheet = Forms::show<frmPrint>();
    ASSERT_NE(sheet, nullptr);
    sheet->Command9_Click();
    for (const ShownMessage& m : messages)
        ADD_FAILURE() << m.text.toStdString();

    ASSERT_TRUE(spooler.waitForJobs(3)) << spooler.whyNot().toStdString();
    const QStringList documents = spooler.documents();
    ASSERT_EQ(documents.size(), 3);
    const int pages[] = {2, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pdfPageCount(documents[i]), pages[i]) << "job " << i + 1;
        EXPECT_EQ(pdfPageSize(documents[i]).toStdString(), "595 x 842 pts (A4)") << "job " << i + 1;
    }
    // The queue's file holds the last job as the spooler printed it.
    EXPECT_EQ(pdfPageCount(spooler.output()), 1);
    EXPECT_EQ(pdfPageSize(spooler.output()).toStdString(), "595 x 842 pts (A4)");
    EXPECT_FALSE(QDir(services().printFolder).exists()) << "no job became a PDF file of a machine without a printer";
}
