#include "recordresult.h"

#include "gradefile.h"
#include "state.h"
#include "statistics.h"

void RecordResult(qint16 step)
{
    const int learner = G.currentLearner;
    const bool learnerFits = learner >= 0 && learner <= kMaxLearner;
    const bool stepFits = step >= 0 && step <= kMaxStep;

    // Targets met before this result, by the statistics as last rebuilt.
    G.stepClearedBefore = 0;
    if (learnerFits && G.currentStep >= 0 && G.currentStep <= kMaxStep) {
        const int i = stepLearnerIndex(G.currentStep, learner);
        if (G.totalPlays[i] >= G.standards.targetPlays[G.currentStep] && G.totalPoints[i] >= G.standards.targetPoints[G.currentStep])
            G.stepClearedBefore = 1;
    }

    if (learnerFits && stepFits) {
        const int i = stepLearnerIndex(step, learner);
        if (G.learnerBestTimes[i].toDouble() > G.resultTime) {
            G.newPersonalBest = 1;
            G.learnerBestTimes[i] = Var(G.resultTime);
            if (hasStepAndLearner(step, learner))
                noteBestTimeLowered(i);
            // The record appended below is of currentStep; a best time
            // lowered for another step is undone by the next rebuild.
            if (step != G.currentStep)
                noteBestTimesChanged();
        }
    }

    Main1::AppendGradeRecord();

    if (stepFits && G.stepBestTimes[step].toDouble() > G.resultTime) {
        G.stepBestTimes[step] = Var(G.resultTime);
        G.newStepBest = 1;
    }
}
