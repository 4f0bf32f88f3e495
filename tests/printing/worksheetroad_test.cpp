// With the print switch on, the two print buttons lead through the builder
// and the preview to a printed page, on the demo installation: the step
// menu's "印刷" for a teacher entry, and the older revision's sign-in "印刷".
#include "printfixture.h"

#include "demolayout.h"
#include "foundation/firstfrm.h"
#include "foundation/formnames.h"
#include "printing/formprint0.h"
#include "printing/frmprint.h"
#include "signin/listbox.h"
#include "signin/namesel.h"
#include "stepmenu/seisekitime1.h"
#include "support/pdfprinter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <functional>

namespace {
class WorksheetRoad : public PrintTest {
protected:
    void start(const QString& edition)
    {
        layOutDemo(path(QStringLiteral("demo")), QString(), QStringLiteral(EDITIONS_SOURCE_DIR));
        useEdition(edition);
        services().programFolder = path(QStringLiteral("demo/") + edition);
        Firstfrm* first = Forms::show<Firstfrm>();
        first->Timer1_Timer();
        QCoreApplication::processEvents();
        ASSERT_NE(Forms::find<namesel>(), nullptr);
        // Every edition sets the switch off; the feature is walked with it on.
        EXPECT_EQ(G.printEnabled, Var(0));
        G.printEnabled = Var(1);
    }

    static bool runUntil(const std::function<bool()>& done, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return done();
    }

    // From the builder's "印刷へ" to one printed page with the table's rules,
    // then back to the builder and out of it.
    void printFromBuilder()
    {
        FormPrint0* builder = Forms::find<FormPrint0>();
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(Forms::active(), builder);
        EXPECT_GT(G.sheetItemCount.toDouble(), 0) << "the demo's source has level-1 lines";
        EXPECT_FALSE(modPrint().cell(1, 2).isEmpty());
        builder->Command1->click();
        frmPrint* preview = Forms::find<frmPrint>();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(Forms::active(), preview);

        PdfPrinter pdf(path(QStringLiteral("out")));
        preview->Command9->click();
        ASSERT_EQ(pdf.jobs.size(), 1u);
        EXPECT_EQ(pdf.jobs[0].pages, 1);
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            expectPrintedTable(pdf.jobs[0].file, path(QStringLiteral("page")), {0, 500, 6000, 8000, 10000});

        preview->Command8->click();
        yieldToEvents();
        EXPECT_EQ(Forms::active(), builder);
        builder->Command2->click();
        yieldToEvents();
        EXPECT_FALSE(Forms::isLoaded(FormName::FormPrint0));
    }
};
}

TEST_F(WorksheetRoad, FromTheStepMenuOfATeacherEntry)
{
    start(QStringLiteral("Talvora"));
    auto* signin = Forms::find<namesel>();
    const QString tail = QStringLiteral("*901");
    for (int k = 1; k <= signin->List3Count(); ++k)
        if (signin->List3Line(k - 1).endsWith(tail))
            signin->List1->setCurrentRow(k);
    ASSERT_EQ(signin->Label2->text(), QStringLiteral("901"));
    signin->Command14->click();
    seisekitime1* menu = Forms::find<seisekitime1>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(runUntil([menu] { return Forms::active() == menu; }));
    ASSERT_FALSE(menu->Command27->isHidden());
    menu->Command27->click();
    printFromBuilder();
    EXPECT_EQ(Forms::active(), menu);
    EXPECT_TRUE(messages.empty());
}

TEST_F(WorksheetRoad, FromTheSignInFormOfTheOlderRevision)
{
    start(QStringLiteral("Sembrin"));
    auto* signin = Forms::find<namesel>();
    // The sign-in form shows the button when it builds its list again.
    Forms::unload(signin);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    signin = Forms::show<namesel>();
    ASSERT_FALSE(signin->Command1->isHidden());
    signin->Command1->click();
    printFromBuilder();
    EXPECT_EQ(Forms::active(), signin);
    EXPECT_TRUE(messages.empty());
}
