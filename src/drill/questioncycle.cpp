#include "questioncycle.h"

#include <cmath>

StepMode stepMode(int step)
{
    if (step == 1)
        return StepMode::Learning;
    return step % 2 == 0 ? StepMode::Click : StepMode::Naming;
}

int questionCountFor(const RegionTable& t, int step, int stepCount)
{
    const int g = step / 2;
    const int inGroup = g <= kMaxRegionGroup ? t.groupCount[g] : 0;
    const bool lastPair = stepMode(step) == StepMode::Click ? step + 1 == stepCount : step == stepCount;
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
    for (;;) {
        const int r = int(std::floor(1 + t.count * rnd()));
        if (r < 1 || r > t.count || !isAskedInStep(t.group[r], step, stepCount))
            continue;
        if (solved[r] == 1)
            continue;
        if (correctCount < questionCount - 1 && !previousRegion.isEmpty() && r == int(previousRegion.toDouble()))
            continue;
        return r;
    }
}
