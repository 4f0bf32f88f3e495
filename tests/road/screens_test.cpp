// Every screen of the main road, and every teacher's screen, covers the 1024 × 768 screen exactly, with
// or without a window manager to maximise it.
#include "app/registerforms.h"
#include "demolayout.h"
#include "drill/frmsyuuryou.h"
#include "drill/mainfrm.h"
#include "foundation/basefrm.h"
#include "foundation/firstfrm.h"
#include "signin/listbox.h"
#include "signin/frmdata.h"
#include "signin/frmtimedata.h"
#include "signin/namesel.h"
#include "printing/formprint0.h"
#include "printing/frmprint.h"
#include "stepmenu/graphpanel.h"
#include "soundset.h"
#include "stepmenu/seisekitime1.h"
#include "demoroad.h"
#include "support/fakes.h"

#include <QGuiApplication>
#include <QAbstractScrollArea>
#include <QListWidget>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {
class Screens : public DemoRoad {
protected:
    void expectFits(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(w->frameGeometry(), screen) << w->objectName().toStdString();
        // Without a window manager nothing maximises the form: the size it
        // gives itself must be the screen's too, less the frame of a form
        // with a border.
        const QMargins frame = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
        EXPECT_EQ(w->normalGeometry(), screen.marginsRemoved(frame)) << w->objectName().toStdString() << " "
                                               << w->normalGeometry().width() << "×" << w->normalGeometry().height();
    }
    void walkTeachersScreens(const QString& edition);
};
}

TEST_F(Screens, EveryMaximisedFormTakesTheScreensSize)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
    Firstfrm* first = Forms::show<Firstfrm>();
    expectFits(first);
    first->Timer1_Timer();
    QCoreApplication::processEvents();
    auto* signIn = Forms::find<namesel>();
    expectFits(signIn);
    signIn->List1->setCurrentRow(1);
    signIn->Command14->click();
    auto* menu = Forms::find<seisekitime1>();
    expectFits(menu);
    menu->Command4[2]->click();
    expectFits(Forms::find<MainFrm>());
    expectFits(Forms::show<BASEFRM>());
    expectFits(Forms::show<FrmSyuuryou>());
}

namespace {
// Every control of the panel (the whole form when none is named) that shows
// lies wholly on its form, so nothing is cut off at the screen's edge.  The
// insides of lists and grids are left out: they scroll.
void expectControlsOnForm(QWidget* form, QWidget* panel = nullptr)
{
    ASSERT_NE(form, nullptr);
    const QRect area = form->rect();
    QList<QWidget*> controls = (panel ? panel : form)->findChildren<QWidget*>();
    if (panel)
        controls.prepend(panel);
    for (QWidget* w : controls) {
        if (w->objectName().isEmpty() || !w->isVisibleTo(form))
            continue;
        bool scrolled = false;
        for (QWidget* p = w->parentWidget(); p && p != form && !scrolled; p = p->parentWidget())
            scrolled = qobject_cast<QAbstractScrollArea*>(p) != nullptr;
        if (scrolled)
            continue;
        const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(area.contains(r)) << form->objectName().toStdString() << ": " << w->objectName().toStdString()
                                      << " at " << r.x() << "," << r.y() << " " << r.width() << "×" << r.height();
    }
}
}

// The teacher's screens, in both revisions: the record browser and the
// standards editor behind the teacher panel, the graph panel, and the
// worksheet builder and its preview behind the print switch.
void Screens::walkTeachersScreens(const QString& edition)
{
    {
        startFrom(edition);
        Firstfrm* first = Forms::show<Firstfrm>();
        first->Timer1_Timer();
        QCoreApplication::processEvents();
        G.printEnabled = Var(1);
        auto* signIn = Forms::find<namesel>();
        ASSERT_NE(signIn, nullptr);
        for (int k = 1; k <= signIn->List3Count(); ++k)
            if (signIn->List3Line(k - 1).endsWith(edition == QStringLiteral("Sembrin") ? QStringLiteral("*900")
                                                                                        : QStringLiteral("*901")))
                signIn->List1->setCurrentRow(k);
        signIn->Command14->click();
        auto* menu = Forms::find<seisekitime1>();
        ASSERT_NE(menu, nullptr);

        // The graph panel over the step menu.
        menu->Option2[2]->click();
        menu->Command17->click();
        ASSERT_FALSE(menu->Picture11->isHidden());
        expectControlsOnForm(menu, menu->Picture11);
        menu->Picture11->Command25->click();   // the other learners' list
        expectControlsOnForm(menu, menu->Picture11);
        menu->Picture11->Command18->click();

        // The teacher panel and the two tools behind it.
        const auto openTool = [&](int index) {
            ASSERT_FALSE(menu->Command8->isHidden());
            menu->Command8->click();
            expectControlsOnForm(menu, menu->Picture7);
            if (edition == QStringLiteral("Sembrin"))
                menu->Text2->setText(path(QStringLiteral("demo/鍵")));
            else
                menu->Text3->setText(QStringLiteral("sensei"));
            menu->Command10[size_t(index)]->click();
        };
        openTool(0);
        auto* browser = Forms::find<FrmData>();
        expectFits(browser);
        ASSERT_GE(browser->lineCount(), 1);
        browser->selectLine(browser->lineCount() - 1);
        browser->List1_DblClick();
        ASSERT_FALSE(browser->Picture3->isHidden());
        expectControlsOnForm(browser);
        browser->Command4->click();
        menu = Forms::find<seisekitime1>();
        ASSERT_NE(menu, nullptr);
        openTool(1);
        auto* editor = Forms::find<FrmTimeData>();
        expectFits(editor);
        expectControlsOnForm(editor);
        editor->Command4->click();
        menu = Forms::find<seisekitime1>();
        ASSERT_NE(menu, nullptr);

        // The worksheet builder and its preview.
        ASSERT_FALSE(menu->Command27->isHidden());
        menu->Command27->click();
        auto* builder = Forms::find<FormPrint0>();
        expectFits(builder);
        expectControlsOnForm(builder);
        builder->Command1->click();
        auto* preview = Forms::find<frmPrint>();
        expectFits(preview);
        expectControlsOnForm(preview);
    }
}

TEST_F(Screens, TheTeachersScreensOfTheNewerRevision)
{
    walkTeachersScreens(QStringLiteral("Talvora"));
}

TEST_F(Screens, TheTeachersScreensOfTheOlderRevision)
{
    walkTeachersScreens(QStringLiteral("Sembrin"));
}
