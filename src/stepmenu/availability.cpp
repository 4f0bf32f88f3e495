/*
 * Decides, for the signed-in learner, which step start buttons open and where the over-practice
 * lock box shows. availabilityInputFromState copies the shared state into a plain input.
 * computeAvailability walks steps 1..stepCount in order; each passed step opens the next one and
 * is tested for the lock. stepCleared is the target test for both the steps and the qualifying
 * step.
 */
#include "availability.h"

#include "foundation/state.h"

namespace {
template <class T>
T at(const std::vector<T>& v, int i)
{
    // An index outside the vector reads as T{} (0 or false), so the one-step lookahead never reads
    // past the end.
    return i >= 0 && i < int(v.size()) ? v[size_t(i)] : T{};
}
}

bool stepCleared(const AvailabilityInput& in, int step)
{
    if (step < 1 || step >= int(in.targetPoints.size()))
        return false;
    // Both targets must be met: 120 points in 4 plays, against targets of 100 points and 5 plays,
    // is not cleared.
    return at(in.recentPoints, step) >= at(in.targetPoints, step)
        && at(in.recentPlays, step) >= at(in.targetPlays, step);
}

Availability computeAvailability(const AvailabilityInput& in)
{
    const int n = in.stepCount;
    Availability out;
    out.enabled.assign(size_t(n + 2), false);
    out.lockBox.assign(size_t(n + 2), std::nullopt);
    out.qualifyingStepCleared = stepCleared(in, in.qualifyingStep);

    const bool teacherByName = in.learnerName.trimmed() == QStringLiteral("先生");
    out.enabled[1] = true;
    bool failed = false;
    for (int i = 1; i <= n; ++i) {
        const bool practice = at(in.practice, i);
        if (practice)
            out.enabled[size_t(i)] = true;
        // Practice carries a pass only until some step has failed; after that, a step passes only
        // on its own targets or on the learner-wide reasons.
        const bool passed = (practice && !failed) || stepCleared(in, i) || teacherByName
            || at(in.targetPoints, i + 1) == 9999 || in.allStepsOpen;
        if (!passed) {
            failed = true;
            continue;
        }
        if (i == n)
            break;   // the last step is never tested for the lock
        out.enabled[size_t(i + 1)] = true;
        out.lockBox[size_t(i + 1)] = false;
        const double playLimit = at(in.overdoPlayLimit, i);
        const double pointLimit = at(in.overdoPointLimit, i);
        const bool overPlayed = (playLimit != 0 && at(in.overdoPlays, i) >= playLimit)
            || (pointLimit != 0 && at(in.overdoPoints, i) >= pointLimit);
        // Once the qualifying step is cleared nothing locks, and a practice step never does. For
        // example, a play limit of 10 with overdoPlays at 10 locks the step.
        const bool locked = !out.qualifyingStepCleared && !practice && overPlayed;
        if (locked)
            out.enabled[size_t(i)] = false;
        out.lockBox[size_t(i)] = locked;
    }
    return out;
}

AvailabilityInput availabilityInputFromState()
{
    AvailabilityInput in;
    const int n = G.stepCount;
    const int L = G.currentLearner;
    in.stepCount = n;
    const double q = G.qualifyingStep.toDouble();
    // A value outside 0..kMaxStep becomes 0, which stepCleared never clears; 3.7 truncates to 3.
    in.qualifyingStep = q >= 0 && q <= kMaxStep ? int(q) : 0;
    in.learnerName = G.currentLearnerName;
    in.allStepsOpen = G.allStepsOpen.toDouble() == 1;
    const size_t size = size_t(n + 2);
    in.practice.assign(size, false);
    in.targetPoints.assign(size, 0);
    in.targetPlays.assign(size, 0);
    in.overdoPlayLimit.assign(size, 0);
    in.overdoPointLimit.assign(size, 0);
    in.recentPlays.assign(size, 0);
    in.recentPoints.assign(size, 0);
    in.overdoPlays.assign(size, 0);
    in.overdoPoints.assign(size, 0);
    const bool learnerInRange = L >= 0 && L <= kMaxLearner;
    // Steps up to n + 1 are filled for the lookahead, never past kMaxStep; the rest stay 0 or
    // false.
    for (int s = 1; s <= n + 1 && s <= kMaxStep; ++s) {
        const size_t i = size_t(s);
        in.practice[i] = G.stepNames[i].contains(QStringLiteral("練"));
        in.targetPoints[i] = G.standards.targetPoints[i];
        in.targetPlays[i] = G.standards.targetPlays[i];
        in.overdoPlayLimit[i] = G.standards.overdoPlayLimit[i].toDouble();
        in.overdoPointLimit[i] = G.standards.overdoPointLimit[i].toDouble();
        if (learnerInRange) {
            const size_t k = size_t(stepLearnerIndex(s, L));
            in.recentPlays[i] = G.recentPlays[k];
            in.recentPoints[i] = G.recentPoints[k];
            in.overdoPlays[i] = G.overdoPlays[k];
            in.overdoPoints[i] = G.overdoPoints[k];
        }
    }
    return in;
}
