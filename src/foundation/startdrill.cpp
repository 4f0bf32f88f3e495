/*
 * Clears every drill flag and the correct count before showing the form, so the shown form starts
 * from zeroes rather than a previous drill's values.
 */
#include "startdrill.h"

#include "formnames.h"
#include "state.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace Main1 {

void StartDrill()
{
    G.drillDone = 0;
    G.finishing = 0;
    G.judging = 0;
    G.reviewingAnswer = 0;
    G.timedOut = 0;
    G.correctCount = 0;
    yieldToEvents();
    Forms::show(FormName::MainFrm);
}

}
