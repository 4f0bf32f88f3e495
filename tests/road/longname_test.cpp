// A learner whose name fills the roster's whole name field (20 characters)
// reads it in full on every screen that names her: the step menu's header,
// the drill's header and the result screen.
#include "app/registerforms.h"
#include "demolayout.h"
#include "drill/frmsyuuryou.h"
#include "drill/mainfrm.h"
#include "foundation/firstfrm.h"
#include "foundation/formnames.h"
#include "signin/listbox.h"
#include "signin/namesel.h"
#include "soundset.h"
#include "stepmenu/seisekitime1.h"
#include "demoroad.h"
#include "support/fakes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringDecoder>

namespace {
// Twenty characters, the full length of the roster's name field.
const QString kLongName = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水");

// The parameter is an edition name. The whole walk runs once for each edition listed at the
// bottom.
class LongName : public DemoRoad, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        DemoRoad::SetUp();
        // Learner 3 of the demo roster gets a name of the field's full length.
        QFile f(path(QStringLiteral("demo/data/新名簿.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString roster = QStringDecoder("Shift_JIS").decode(f.readAll());
        f.close();
        // Asserting the old name first makes the test fail if the demo roster changes, instead of
        // running on without the long name.
        ASSERT_TRUE(roster.contains(QStringLiteral("上田　結衣")));
        roster.replace(QStringLiteral("上田　結衣"), kLongName);
        writeFile(QStringLiteral("demo/data/新名簿.txt"), roster);
    }

    // The label shows `text` whole: the text is not shortened and its
    // width in the label's font fits inside the label.
    static void expectWhole(const QLabel* label, const QString& text)
    {
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().contains(text)) << label->objectName().toStdString();
        // The whole label text is measured, including anything printed around the name, against
        // the width inside the label's margins.
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_LE(needed, label->contentsRect().width())
            << label->objectName().toStdString() << " needs " << needed << " px";
        // This rules out fitting the name by shrinking the font below 8 points.
        EXPECT_GE(label->font().pointSizeF(), 8) << "still readable";
    }

};
}

TEST_P(LongName, TheMenuTheDrillAndTheResultShowTheWholeName)
{
    {
        const QString ed = QString::fromLatin1(GetParam());
        startFrom(ed);
        Firstfrm* first = Forms::show<Firstfrm>();
        // Calling the splash timer's handler directly skips the wait, and processEvents() lets the
        // sign-in form appear.
        first->Timer1_Timer();
        QCoreApplication::processEvents();
        auto* signIn = Forms::find<namesel>();
        ASSERT_NE(signIn, nullptr);
        // List row k matches line k-1 of the List3 lines, so the line ending "*3" selects learner
        // 3's row, and Label2 then shows 3.
        for (int k = 1; k <= signIn->List3Count(); ++k)
            if (signIn->List3Line(k - 1).endsWith(QStringLiteral("*3")))
                signIn->List1->setCurrentRow(k);
        ASSERT_EQ(signIn->Label2->text(), QStringLiteral("3"));
        signIn->Command14->click();
        auto* menu = Forms::find<seisekitime1>();
        ASSERT_NE(menu, nullptr);
        expectWhole(menu->Label12, kLongName);

        menu->Command4[2]->click();
        auto* drill = Forms::find<MainFrm>();
        ASSERT_NE(drill, nullptr);
        expectWhole(drill->sLabel7, kLongName);
        // Each click lands on the region the drill currently asks for, at its stored coordinates.
        // The cap of 60 clicks makes a drill that never finishes fail at the next assertion
        // instead of looping forever.
        for (int guard = 0; G.drillDone == 0 && guard < 60; ++guard) {
            const int r = int(G.currentRegion.toDouble());
            const QPointF p(drill->regions().x[r].toDouble(), drill->regions().y[r].toDouble());
            QMouseEvent press(QEvent::MouseButtonPress, p, drill->PicNuritubusiPic->mapToGlobal(p), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(drill->PicNuritubusiPic, &press);
        }
        ASSERT_EQ(G.drillDone, 1);
        FrmSyuuryou* result = nullptr;
        // The result screen arrives through timers, so events run until its Command4 button is
        // shown and enabled.
        ASSERT_TRUE(runUntil([&] {
            result = Forms::find<FrmSyuuryou>();
            return result && !result->Command4->isHidden() && result->Command4->isEnabled();
        }));
        expectWhole(result->Label17, kLongName);
        result->Command4->click();
        // The test waits until the menu is back and the result form is unloaded.
        ASSERT_TRUE(runUntil([] { return Forms::find<seisekitime1>() && !Forms::isLoaded(FormName::FrmSyuuryou); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, LongName, ::testing::Values("Talvora", "Sembrin", "Quellan", "Dravik"),
                         TextParamName());
