// The whole road of the demo installation: the start-up hands over to the
// learner list, a learner signs in to the step menu and comes back.
#include "signin/namesel.h"

#include "app/registerforms.h"
#include "demolayout.h"
#include "editions/editions.h"
#include "foundation/edition.h"
#include "foundation/firstfrm.h"
#include "foundation/formnames.h"
#include "signin/listbox.h"
#include "stepmenu/seisekitime1.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {
// Registers the real forms and lays out a demo installation, including its roster, under the
// test's "demo" folder. Each edition then runs from its own program folder.
class DemoSignIn : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerForms();
        layOutDemo(path(QStringLiteral("demo")), QString(), QStringLiteral(EDITIONS_SOURCE_DIR));
        // An empty file at this path in the demo sound folder.
        writeFile(QStringLiteral("demo/data/音フォルダ/新音ファイル.txt"), QString());
    }
    // Starts the edition from its demo program folder and runs the
    // start-up's timer tick.
    void start(const QString& ed)
    {
        // Resets the shared state, so each edition in the loop starts without values from the
        // previous one.
        G = SharedState();
        useEdition(ed);
        services().programFolder = path(QStringLiteral("demo/") + ed);
        Firstfrm* first = Forms::show<Firstfrm>();
        // Calls the start-up timer's handler directly. processEvents then runs the work it queued,
        // such as showing the sign-in form.
        first->Timer1_Timer();
        QCoreApplication::processEvents();
    }
};
}

TEST_F(DemoSignIn, EveryEditionOpensOnTheLearnerListOfTheDemoRoster)
{
    for (const QString& ed : editionNames()) {
        SCOPED_TRACE(ed.toStdString());
        start(ed);
        auto* form = Forms::find<namesel>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Forms::active(), form);
        EXPECT_FALSE(Forms::isLoaded(FormName::Firstfrm)) << "the start-up form is gone";
        EXPECT_EQ(form->Label4->text(), ed);
        // The demo roster lists everyone but its display-flag-9 learners.
        EXPECT_EQ(form->List1->count(), 1 + int(G.rosterCount.toDouble()));
        EXPECT_GE(G.rosterCount.toDouble(), 20);
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
        Forms::unloadAll();
    }
}

TEST_F(DemoSignIn, ALearnerSignsInToTheStepMenuAndComesBack)
{
    start(QStringLiteral("Talvora"));
    auto* form = Forms::find<namesel>();
    ASSERT_NE(form, nullptr);
    form->List1->setCurrentRow(1);
    // Label2 holds the chosen learner's number, which is later compared with G.currentLearner.
    const int learner = form->Label2->text().toInt();
    ASSERT_GT(learner, 0);
    form->Command14->click();
    auto* menu = Forms::find<seisekitime1>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Forms::active(), menu);
    EXPECT_FALSE(Forms::isLoaded(FormName::namesel)) << "the step menu unloads the sign-in form";
    EXPECT_EQ(G.currentLearner, learner);

    menu->Command1_Click();
    // Lets the queued return finish, so the sign-in form is shown and active before the checks.
    QCoreApplication::processEvents();
    form = Forms::find<namesel>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Forms::active(), form);
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1)) << "the sign-in form unloads the step menu";
    EXPECT_EQ(form->displayMode, 1);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("名前を選びなさい"));
}
