#pragma once
// Which start buttons of the step menu are open, and which steps the
// over-practice lock closes.  Plain data in and out; the menu moves the
// result into its buttons and lock boxes.
#include <QString>
#include <optional>
#include <vector>

// Everything the rule reads, for one learner.  Vectors are indexed by step
// and hold at least stepCount + 2 entries (the rule looks one step ahead).
struct AvailabilityInput {
    int stepCount = 0;
    int qualifyingStep = 0;
    std::vector<bool> practice;        // the step's name holds "練"
    std::vector<qint32> targetPoints;  // 9999: the step has no target
    std::vector<qint32> targetPlays;
    std::vector<double> overdoPlayLimit;   // 0: no limit
    std::vector<double> overdoPointLimit;  // 0: no limit
    std::vector<qint32> recentPlays;
    std::vector<qint32> recentPoints;
    std::vector<qint32> overdoPlays;
    std::vector<qint32> overdoPoints;
    QString learnerName;
    bool allStepsOpen = false;
};

struct Availability {
    bool qualifyingStepCleared = false;
    // By step 1..stepCount (index 0 unused).  The caller has disabled every
    // start button; enabled says which ones this run opens.
    std::vector<bool> enabled;
    // What happens to the lock box over each start button: shown with
    // "やりすぎ禁止" (true), hidden (false), or left as it is (nullopt).
    std::vector<std::optional<bool>> lockBox;
};

// The step is cleared: its targets met within its recent window.
bool stepCleared(const AvailabilityInput& in, int step);

Availability computeAvailability(const AvailabilityInput& in);

// The rule's inputs for the signed-in learner, from the shared state.
AvailabilityInput availabilityInputFromState();
