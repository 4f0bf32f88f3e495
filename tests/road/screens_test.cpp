// Every screen of the main road covers the 1024 × 768 screen exactly, with
// or without a window manager to maximise it.
#include "app/registerforms.h"
#include "demolayout.h"
#include "drill/frmsyuuryou.h"
#include "drill/mainfrm.h"
#include "foundation/basefrm.h"
#include "foundation/firstfrm.h"
#include "signin/listbox.h"
#include "signin/namesel.h"
#include "soundset.h"
#include "stepmenu/seisekitime1.h"
#include "support/fakes.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {
class Screens : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerForms();
        layOutDemo(path(QStringLiteral("demo")), QString(), QStringLiteral(EDITIONS_SOURCE_DIR));
        makeDemoSounds(path(QStringLiteral("demo/data/音フォルダ")));
        useEdition(QStringLiteral("Talvora"));
        services().programFolder = path(QStringLiteral("demo/Talvora"));
    }
    void expectFits(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(w->frameGeometry(), screen) << w->objectName().toStdString();
        // Without a window manager nothing maximises the form: the size it
        // gives itself must be the screen's too.
        EXPECT_EQ(w->normalGeometry(), screen) << w->objectName().toStdString() << " "
                                               << w->normalGeometry().width() << "×" << w->normalGeometry().height();
    }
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
