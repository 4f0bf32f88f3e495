#pragma once

namespace Main1 {
// Clears the drill flags (drillDone, finishing, judging, reviewingAnswer,
// timedOut, correctCount), yields, and shows the drill form "MainFrm", whose
// activation sets up and starts the drill of currentStep.
void StartDrill();
}
