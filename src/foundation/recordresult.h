#pragma once
#include <QtGlobal>

// The drill's finish: sets stepClearedBefore, lowers the learner's and the
// step's best times (raising newPersonalBest / newStepBest) and appends the
// record.  Never clears the two flags.
void RecordResult(qint16 step);
