/*
 * Defines the one shared state and sizes its vectors: each step-learner table gets a slot per
 * pair, record arrays one extra so they count from 1, learner tables one per learner number.
 */
#include "state.h"

SharedState G;

// 36 × 5001 = 180036 slots, enough for the largest index, stepLearnerIndex(35, 5000) = 180035.
SharedState::SharedState()
    : todayPlays(kStepSlots * kLearnerSlots),
      todayPoints(kStepSlots * kLearnerSlots),
      totalPlays(kStepSlots * kLearnerSlots),
      totalPoints(kStepSlots * kLearnerSlots),
      recentPlays(kStepSlots * kLearnerSlots),
      recentPoints(kStepSlots * kLearnerSlots),
      overdoPlays(kStepSlots * kLearnerSlots),
      overdoPoints(kStepSlots * kLearnerSlots),
      learnerBestTimes(kStepSlots * kLearnerSlots),
      recordDates(kMaxRecordsRead + 1),
      recordTimes(kMaxRecordsRead + 1),
      recordLearners(kMaxRecordsRead + 1),
      recordSteps(kMaxRecordsRead + 1),
      recordResults(kMaxRecordsRead + 1),
      rankingLearners(kLearnerSlots),
      rankingNames(kLearnerSlots),
      rosterRecords(kLearnerSlots),
      learnerNames(kLearnerSlots),
      learnerBirthYears(kLearnerSlots),
      learnerGradeLabels(kLearnerSlots),
      rosterOrder(kLearnerSlots)
{
}
