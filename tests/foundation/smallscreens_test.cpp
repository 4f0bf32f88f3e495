/*
 * Loads the wait backdrop and the about box through the form registry and checks what each shows:
 * the backdrop's label text, window colour and label size, and the about box's title and labels
 * for every edition, with both forms gone from the loaded set once unloaded or closed.
 */
#include "foundation/formnames.h"
#include "foundation/basefrm.h"
#include "foundation/frmver.h"
#include "support/fakes.h"
#include "platform/forms.h"

#include <QLabel>

class SmallScreens : public ProgramTest {};

TEST_F(SmallScreens, TheWaitBackdrop)
{
    auto* b = Forms::show<BASEFRM>();
    EXPECT_EQ(b->Label19->text(), QStringLiteral("Just a moment, please."));
    EXPECT_EQ(b->palette().color(QPalette::Window), QColor(0x00, 0x80, 0x80));
    EXPECT_DOUBLE_EQ(b->Label19->font().pointSizeF(), 26.25);
    Forms::unload(b);
    EXPECT_FALSE(Forms::isLoaded(FormName::BASEFRM));
}

TEST_F(SmallScreens, TheAboutBoxShowsEachEditionsVersion)
{
    const std::pair<const char*, const char*> versions[] = {
        {"Talvora", "Version1.0.19"}, {"Sembrin", "Version1.0.14"},
        {"Quellan", "Version1.0.17"}, {"Dravik", "Version1.0.15"},
    };
    // The edition and region title are set before each show, and the about box is closed at the
    // end of each pass, so every pass loads it anew.
    for (const auto& [ed, line] : versions) {
        useEdition(QString::fromUtf8(ed));
        G.regionTitle = QString::fromUtf8(ed);
        auto* f = Forms::show<frmver>();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        EXPECT_EQ(f->Label1->text(), QString::fromUtf8(ed));
        EXPECT_EQ(f->Label2->text(), QString::fromUtf8(line));
        EXPECT_EQ(f->Label4->text(), QStringLiteral("Kobaltia"));
        f->Command1_Click();
        EXPECT_FALSE(Forms::isLoaded(FormName::frmver)) << "O.K. unloads the about box";
    }
}
