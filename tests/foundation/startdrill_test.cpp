/*
 * Checks that StartDrill clears the drill's run flags and counters before it shows and activates
 * the drill form. A fake form, registered under the drill form's name, notes each activation.
 */
#include "foundation/formnames.h"
#include "foundation/startdrill.h"
#include "support/fakes.h"
#include "platform/forms.h"

namespace {
class FakeDrill : public Form {
public:
    FakeDrill() : Form(FormName::MainFrm) {}
    int activations = 0;
    qint16 finishingSeen = -1;

protected:
    void onActivate() override
    {
        ++activations;
        // This is read at activation, so a nonzero value would show that the flags were cleared
        // after the form came up.
        finishingSeen = G.finishing;
    }
};
}

class StartDrillTest : public ProgramTest {};

TEST_F(StartDrillTest, ClearsTheDrillFlagsAndShowsTheDrillForm)
{
    Forms::registerForm(FormName::MainFrm, [] { return new FakeDrill; });
    G.drillDone = G.finishing = G.judging = G.reviewingAnswer = G.timedOut = 1;
    G.correctCount = 12;
    G.answerVerdict = 2;
    Main1::StartDrill();
    auto* drill = static_cast<FakeDrill*>(Forms::find(FormName::MainFrm));
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(Forms::active(), drill);
    EXPECT_EQ(drill->activations, 1);
    EXPECT_EQ(drill->finishingSeen, 0) << "the flags are cleared before the drill activates";
    EXPECT_EQ(G.drillDone + G.judging + G.reviewingAnswer + G.timedOut + G.correctCount, 0);
    EXPECT_EQ(G.answerVerdict, 2) << "only the six flags are cleared";
}
