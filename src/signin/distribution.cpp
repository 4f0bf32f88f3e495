#include "distribution.h"

#include "foundation/gradefile.h"

#include <cstring>
#include <algorithm>
#include <vector>

namespace {
int classOf(qint32 result, int last)
{
    if (result < 0)
        return 0;
    return result / 10 > last ? last : int(result / 10);
}

QStringList starLines(const QString& heading, const std::array<int, 101>& classes, int scale)
{
    QStringList out;
    out.reserve(102);
    out << heading;
    const QString star = QStringLiteral("★");
    for (int b = 0; b <= 100; ++b) {
        // count ÷ scale, rounded half up.
        const int stars = (2 * classes[size_t(b)] + scale) / (2 * scale);
        out << QString::number(10 * b).rightJustified(4) + u'～' + star.repeated(stars);
    }
    return out;
}
}

ResultDistribution countDistribution(const char* records, qint64 count, int step)
{
    ResultDistribution d;
    d.step = step;
    // Learner numbers are 16-bit: one slot each, whatever the roster holds.
    std::vector<qint32> bestOf(65536);
    std::vector<char> has(65536, 0);
    std::vector<quint16> seen;
    for (qint64 i = 0; i < count; ++i) {
        const char* p = records + i * kGradeRecordSize;
        if (gradeRecordStep(p) != step || step == 0)
            continue;
        const qint32 result = gradeRecordResult(p);
        ++d.records;
        ++d.all[size_t(classOf(result, 100))];
        const quint16 slot = quint16(gradeRecordLearner(p));
        if (!has[slot]) {
            has[slot] = 1;
            seen.push_back(slot);
            bestOf[slot] = result;
        } else if (result < bestOf[slot]) {
            bestOf[slot] = result;
        }
    }
    for (quint16 slot : seen)
        ++d.best[size_t(classOf(bestOf[slot], 30))];
    return d;
}

int distributionScale(const std::array<int, 101>& classes)
{
    int m = 0;
    for (int c : classes)
        m = std::max(m, c);
    return m / 10 == 0 ? 1 : m / 10;
}

QStringList allResultsLines(const ResultDistribution& d)
{
    const int k = distributionScale(d.all);
    return starLines(QStringLiteral("レベル%1 今まで%2回  （★=%3）").arg(d.step).arg(d.records).arg(k), d.all, k);
}

QStringList bestResultsLines(const ResultDistribution& d)
{
    const int k = distributionScale(d.best);
    return starLines(QStringLiteral("レベル%1 （★=%2）").arg(d.step).arg(k), d.best, k);
}
