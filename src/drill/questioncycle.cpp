/*
 * Derives each step's mode and question count from its number, and checks that the region table
 * can supply enough askable regions. It then draws the next region with a random source supplied
 * by the caller. drillFillProblem has to pass before chooseQuestion is relied on. chooseQuestion
 * reads the caller's solved marks, correct count and previous region but changes none of them.
 */
#include "questioncycle.h"

#include <cmath>

StepMode stepMode(int step)
{
    if (step == 1)
        return StepMode::Learning;
    // Step 1 is for learning; later even steps click and odd steps name, so step 4 clicks and step
    // 5 names.
    return step % 2 == 0 ? StepMode::Click : StepMode::Naming;
}

int questionCountFor(const RegionTable& t, int step, int stepCount)
{
    // Steps 2 and 3 share group 1, steps 4 and 5 group 2; a group above kMaxRegionGroup counts as
    // empty.
    const int g = step / 2;
    const int inGroup = g <= kMaxRegionGroup ? t.groupCount[g] : 0;
    const bool lastPair = stepMode(step) == StepMode::Click ? step + 1 == stepCount : step == stepCount;
    // A group with 6 regions asks 6 and one with 14 asks 10; in a 9-step drill, steps 8 and 9 form
    // the last pair and ask 10.
    return !lastPair && inGroup < 10 ? inGroup : 10;
}

int askableRegionCount(const RegionTable& t, int step, int stepCount)
{
    int n = 0;
    for (int i = 1; i <= t.count; ++i)
        if (isAskedInStep(t.group[i], step, stepCount))
            ++n;
    return n;
}

QString drillFillProblem(const RegionTable& t, int step, int stepCount, int questionCount)
{
    const int askable = askableRegionCount(t, step, stepCount);
    // The final pair draws from every group; this flag only chooses the wording.
    const bool allGroups = step >= stepCount - 1;
    if (askable == 0)
        return allGroups ? QStringLiteral("出題できる地域（グループ1～10の地域）がありません。")
                         : QStringLiteral("グループ%1の地域がありません。").arg(step / 2);
    if (askable < questionCount)
        return QStringLiteral("出題できる地域が%1しかありません（%2問の出題に%2地域が必要です）。")
            .arg(askable).arg(questionCount);
    return QString();
}

int chooseQuestion(const RegionTable& t, int step, int stepCount,
                   const std::array<qint16, kRegionFileMaxRegions + 1>& solved,
                   int correctCount, int questionCount, const Var& previousRegion,
                   const std::function<double()>& rnd)
{
    if (correctCount >= questionCount)
        return 0;
    // An empty previous region becomes 0, which matches no region, so no region is held back.
    const int previous = previousRegion.isEmpty() ? 0 : int(previousRegion.toDouble());
    auto open = [&](int r) { return isAskedInStep(t.group[r], step, stepCount) && solved[r] != 1; };
    int openCount = 0, openOthers = 0;
    for (int r = 1; r <= t.count; ++r)
        if (open(r)) {
            ++openCount;
            if (r != previous)
                ++openOthers;
        }
    if (openCount == 0)
        return 0;
    // The same region is never asked twice in a row, except for the last
    // question, or when it is the only one left.
    const bool avoidPrevious = correctCount < questionCount - 1 && openOthers > 0;
    auto candidate = [&](int r) { return open(r) && !(avoidPrevious && r == previous); };

    constexpr int kMaxDraws = 100000;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        // floor(1 + count·rnd) maps [0, 1) onto 1..count: with 40 regions, 0.5 gives 21. The range
        // check drops values a faulty source pushes outside.
        const int r = int(std::floor(1 + t.count * rnd()));
        if (r >= 1 && r <= t.count && candidate(r))
            return r;
    }
    // Once the draws run out, the lowest-numbered candidate is taken.
    for (int r = 1; r <= t.count; ++r)
        if (candidate(r))
            return r;
    return 0;
}
