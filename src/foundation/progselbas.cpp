/*
 * Copies the current edition into the shared state G. InitRegion sets the title and the two
 * switches; SetStepCatalogue fills the step catalogue, and InitStepCatalogue does the same and
 * then opens the step menu.
 */
#include "progselbas.h"

#include "edition.h"
#include "formnames.h"
#include "state.h"
#include "platform/forms.h"

namespace progselbas {

void InitRegion()
{
    G.regionTitle = edition().name;
    // Worksheet printing stays hidden and only the over-practice rule may
    // close a step, in every edition.
    G.printEnabled = Var(0);
    G.allStepsOpen = Var(1);
}

void SetStepCatalogue()
{
    const Edition& e = edition();
    G.stepCount = qint16(e.stepCount);
    G.qualifyingStep = Var(e.qualifyingStep);
    for (int step = 1; step <= 24; ++step) {
        G.stepNames[step] = e.stepNames[step];
        G.stepEnabled[step] = 1;
    }
    // Only steps 1..12 get a fallback name, so an unnamed step 3 reads "ﾚﾍﾞﾙ3"; steps 13..24 may
    // stay empty.
    for (int step = 1; step <= 12; ++step)
        if (G.stepNames[step].isEmpty())
            G.stepNames[step] = QStringLiteral("ﾚﾍﾞﾙ") + QString::number(step);
}

void InitStepCatalogue()
{
    SetStepCatalogue();
    Forms::show(FormName::seisekitime1);
}

}
