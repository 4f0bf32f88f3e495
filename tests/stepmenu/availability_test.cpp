/*
 * Checks computeAvailability, which turns per-step targets, recent play and point counts, and
 * over-practice counts into the steps that are enabled and the lock boxes that are set. Each test
 * starts from nineSteps, changes a few entries, and reads the result through openSteps and
 * lockedSteps. With allStepsOpen true, only over-practice locks close steps, and a cleared
 * qualifying step lifts them. With it false, steps open in sequence as earlier ones reach their
 * targets, except for practice steps and the name 先生.
 */
#include "stepmenu/availability.h"

#include <gtest/gtest.h>

namespace {
// Nine steps like the standard catalogue: 1 is the practice step "練習", the
// last is the qualifying step.  Targets 3 plays / 50 points; over-practice
// limits 5 plays and 200 points; the learner has played nothing.
AvailabilityInput nineSteps(bool allStepsOpen)
{
    AvailabilityInput in;
    in.stepCount = 9;
    in.qualifyingStep = 9;
    in.allStepsOpen = allStepsOpen;
    in.learnerName = QStringLiteral("山田");
    // Eleven entries cover indices 0 to 10, so steps 1 to 9 index the vectors directly.
    const size_t size = 11;
    in.practice.assign(size, false);
    in.practice[1] = true;
    in.targetPoints.assign(size, 50);
    in.targetPlays.assign(size, 3);
    in.overdoPlayLimit.assign(size, 5);
    in.overdoPointLimit.assign(size, 200);
    in.recentPlays.assign(size, 0);
    in.recentPoints.assign(size, 0);
    in.overdoPlays.assign(size, 0);
    in.overdoPoints.assign(size, 0);
    return in;
}

// Sets the recent counts exactly to the targets. Reaching the target counts as cleared, and one
// point less does not (see recentPoints[9] = 49 below).
void clear(AvailabilityInput& in, int step)
{
    in.recentPlays[size_t(step)] = in.targetPlays[size_t(step)];
    in.recentPoints[size_t(step)] = in.targetPoints[size_t(step)];
}

std::vector<int> openSteps(const Availability& a, int n)
{
    std::vector<int> open;
    for (int i = 1; i <= n; ++i)
        if (a.enabled[size_t(i)])
            open.push_back(i);
    return open;
}

// lockBox entries are optional<bool>. Comparing with true counts only set, true boxes; empty or
// false ones are not locked.
std::vector<int> lockedSteps(const Availability& a, int n)
{
    std::vector<int> locked;
    for (int i = 1; i <= n; ++i)
        if (a.lockBox[size_t(i)] == true)
            locked.push_back(i);
    return locked;
}
}

TEST(Availability, WithEveryStepOpenOnlyTheOverPracticeLockClosesASteps)
{
    AvailabilityInput in = nineSteps(true);
    Availability a = computeAvailability(in);
    EXPECT_EQ(openSteps(a, 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(lockedSteps(a, 9).empty());
    EXPECT_FALSE(a.qualifyingStepCleared);

    struct Case {
        const char* what;
        double playLimit, pointLimit;
        qint32 plays, points;
        bool locked;
    };
    // A step locks when plays or points reach their limit. A limit of 0 turns off that check: 5
    // plays at limit 5 lock, 4 plays and 199 points under 5 and 200 do not.
    const Case cases[] = {
        {"plays exactly at the limit", 5, 200, 5, 0, true},
        {"plays one below the limit", 5, 200, 4, 199, false},
        {"points exactly at the limit", 5, 200, 0, 200, true},
        {"play limit 0 is no limit", 0, 200, 99, 0, false},
        {"points limit 0 is no limit", 5, 0, 0, 9999, false},
        {"both limits 0 never lock", 0, 0, 999, 99999, false},
    };
    for (const Case& c : cases) {
        AvailabilityInput in = nineSteps(true);
        in.overdoPlayLimit[4] = c.playLimit;
        in.overdoPointLimit[4] = c.pointLimit;
        in.overdoPlays[4] = c.plays;
        in.overdoPoints[4] = c.points;
        const Availability a = computeAvailability(in);
        EXPECT_EQ(a.enabled[4], !c.locked) << c.what;
        EXPECT_EQ(a.lockBox[4], std::optional<bool>(c.locked)) << c.what;
        // Locking step 4 closes only step 4. The sequence still reaches step 5.
        EXPECT_TRUE(a.enabled[5]) << c.what << ": a locked step still opens the next one";
    }
}

TEST(Availability, TheLastStepAndPracticeStepsAreNeverLocked)
{
    AvailabilityInput in = nineSteps(true);
    for (int s : {1, 9}) {
        in.overdoPlays[size_t(s)] = 100;
        in.overdoPoints[size_t(s)] = 10000;
    }
    const Availability a = computeAvailability(in);
    EXPECT_TRUE(a.enabled[1]);
    EXPECT_TRUE(a.enabled[9]);
    EXPECT_TRUE(lockedSteps(a, 9).empty());
    EXPECT_EQ(a.lockBox[9], std::optional<bool>(false)) << "the last step's box is only ever hidden, by the step before";
}

TEST(Availability, AClearedQualifyingStepLiftsEveryLockUntilItsCountsFallBack)
{
    AvailabilityInput in = nineSteps(true);
    // Six plays exceed the limit of 5 on steps 2 to 8. Step 1, a practice step, and step 9, the
    // last, stay unlocked.
    for (int s = 2; s <= 8; ++s)
        in.overdoPlays[size_t(s)] = 6;
    EXPECT_EQ(lockedSteps(computeAvailability(in), 9), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));

    clear(in, 9);
    Availability a = computeAvailability(in);
    EXPECT_TRUE(a.qualifyingStepCleared);
    EXPECT_TRUE(lockedSteps(a, 9).empty());
    EXPECT_EQ(openSteps(a, 9).size(), 9u);

    // Old plays leave the recent window: one point short of the target.
    in.recentPoints[9] = 49;
    a = computeAvailability(in);
    EXPECT_FALSE(a.qualifyingStepCleared);
    EXPECT_EQ(lockedSteps(a, 9).size(), 7u);
}

TEST(Availability, WithTheSwitchOffStepsOpenOneAfterAnother)
{
    AvailabilityInput in = nineSteps(false);
    // The practice step opens step 2 at once; nothing else is open.
    EXPECT_EQ(openSteps(computeAvailability(in), 9), (std::vector<int>{1, 2}));

    clear(in, 2);
    clear(in, 3);
    // Clearing steps 2 and 3 opens the step after each, up to step 4.
    EXPECT_EQ(openSteps(computeAvailability(in), 9), (std::vector<int>{1, 2, 3, 4}));

    // An open step that is not cleared cannot be locked: it never passed.
    in.overdoPlays[4] = 50;
    Availability a = computeAvailability(in);
    EXPECT_TRUE(a.enabled[4]);
    EXPECT_EQ(a.lockBox[4], std::optional<bool>(false));
}

TEST(Availability, WithTheSwitchOffTheNameTeacherOpensEverything)
{
    const struct {
        const char* name;
        bool allOpen;
    } cases[] = {
        {"先生", true},
        {"  先生  ", true},
        {"山田先生", false},
        {"★先生", false},
    };
    for (const auto& c : cases) {
        AvailabilityInput in = nineSteps(false);
        in.learnerName = QString::fromUtf8(c.name);
        // Surrounding spaces are ignored, but the name must be exactly 先生. Other names open only
        // steps 1 and 2.
        EXPECT_EQ(openSteps(computeAvailability(in), 9).size(), c.allOpen ? 9u : 2u) << c.name;
    }
}

TEST(Availability, WithTheSwitchOffAStepWithoutTargetOpensWhateverCameBefore)
{
    AvailabilityInput in = nineSteps(false);
    // With a target of 9999 on step 3, step 3 opens although step 2 has no plays.
    in.targetPoints[3] = 9999;
    // Step 2 is not cleared, yet the 9999 of step 3 lets step 2 pass.
    std::vector<int> open = openSteps(computeAvailability(in), 9);
    EXPECT_EQ(open, (std::vector<int>{1, 2, 3}));

    in = nineSteps(false);
    in.targetPoints[2] = 9999;
    // The 9999 of step 2 belongs to step 2: it opens step 2 (passing step
    // 1), not step 3.
    open = openSteps(computeAvailability(in), 9);
    EXPECT_EQ(open, (std::vector<int>{1, 2}));
}

TEST(Availability, WithTheSwitchOffALaterPracticeStepOpensItselfButNotTheNext)
{
    AvailabilityInput in = nineSteps(false);
    in.practice[5] = true;
    Availability a = computeAvailability(in);
    EXPECT_TRUE(a.enabled[5]) << "a practice step is always open";
    EXPECT_FALSE(a.enabled[6]) << "step 2 failed, so the practice step opens nothing";

    // With steps 2 to 4 cleared, no earlier step fails, so practice step 5 passes and step 6
    // opens.
    for (int s = 2; s <= 4; ++s)
        clear(in, s);
    a = computeAvailability(in);
    EXPECT_TRUE(a.enabled[6]) << "with no earlier failure the practice step passes";
}
