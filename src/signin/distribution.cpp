/*
 * Counts grade records by step into two spreads of 10-second classes and turns a spread into lines
 * of stars. DistributionCounter takes records piece by piece through add, which counts every
 * result at once and keeps each learner's lowest result aside. finish then files those best
 * results into their classes and frees the side stores; only after it does of give a finished best
 * spread. countDistribution makes these three calls in order for a single buffer.
 */
#include "distribution.h"

#include "foundation/gradefile.h"
#include "foundation/state.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {
// A result's class is its tenth, rounded toward zero and capped at `last`, with negative results
// in class 0; 345 gives 34 with last 100 and 30 with last 30.
int classOf(qint32 result, int last)
{
    if (result < 0)
        return 0;
    return result / 10 > last ? last : int(result / 10);
}

// The heading comes first, then one line per class 0..100: the caption, followed by the class's
// stars, or the caption alone when the class rounds to no star.
QStringList starLines(const QString& heading, const std::array<int, 101>& classes, int scale)
{
    // The class captions ("   0～" … "1000～") never change: made once.
    static const std::array<QString, 101> captions = [] {
        std::array<QString, 101> c;
        for (int b = 0; b <= 100; ++b)
            c[size_t(b)] = QString::number(10 * b).rightJustified(4) + u'～';
        return c;
    }();
    QStringList out;
    out.reserve(102);
    out << heading;
    for (int b = 0; b <= 100; ++b) {
        // count ÷ scale, rounded half up.
        const int stars = (2 * classes[size_t(b)] + scale) / (2 * scale);
        out << (stars > 0 ? captions[size_t(b)] + QString(stars, QChar(0x2605)) : captions[size_t(b)]);
    }
    return out;
}
}

struct DistributionCounter::Counts {
    qint64 records = 0;
    std::array<int, 101> all{};
    std::array<int, 101> best{};
    // The best result of each learner of the roster's range (0..5000) while
    // counting; kNone where the learner has none.  Other learner numbers go
    // to the counter's map.
    std::vector<qint64> bestOf;
};

namespace {
constexpr qint64 kNone = std::numeric_limits<qint64>::max();
}

// There is one slot per 16-bit step value, empty until a record of that step arrives.
DistributionCounter::DistributionCounter() : steps_(65536) {}
DistributionCounter::~DistributionCounter() = default;
DistributionCounter::DistributionCounter(DistributionCounter&&) noexcept = default;
DistributionCounter& DistributionCounter::operator=(DistributionCounter&&) noexcept = default;

void DistributionCounter::add(const char* records, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        const char* p = records + i * kGradeRecordSize;
        const qint16 step = gradeRecordStep(p);
        // Records of step 0 count nowhere, not even in the record count.
        if (step == 0)
            continue;
        const qint32 result = gradeRecordResult(p);
        // The slot is the step's 16 bits, so a negative step has its own slot above 32767.
        std::unique_ptr<Counts>& c = steps_[quint16(step)];
        if (!c)
            c = std::make_unique<Counts>();
        ++c->records;
        ++c->all[size_t(classOf(result, 100))];
        const qint16 learner = gradeRecordLearner(p);
        if (learner >= 0 && learner <= kMaxLearner) {
            // The learner table is made at a step's first such learner, so a step without one
            // holds no table.
            if (c->bestOf.empty())
                c->bestOf.assign(kLearnerSlots, kNone);
            qint64& b = c->bestOf[size_t(learner)];
            b = std::min<qint64>(b, result);
            continue;
        }
        // Learner numbers are 16-bit: one slot each, whatever the roster holds.
        const quint32 key = (quint32(quint16(step)) << 16) | quint16(learner);
        // A pair's first result is stored as it comes; a later one replaces it only when lower.
        const auto [at, added] = best_.try_emplace(key, result);
        if (!added && result < at->second)
            at->second = result;
    }
}

void DistributionCounter::finish()
{
    // Each step's table gives one best result per learner that has any. Freeing the tables and
    // clearing the map leaves nothing for a second call to count again.
    for (const std::unique_ptr<Counts>& c : steps_) {
        if (!c)
            continue;
        for (const qint64 b : c->bestOf)
            if (b != kNone)
                ++c->best[size_t(classOf(qint32(b), 30))];
        c->bestOf = std::vector<qint64>();
    }
    for (const auto& [key, result] : best_)
        ++steps_[key >> 16]->best[size_t(classOf(result, 30))];
    best_.clear();
}

ResultDistribution DistributionCounter::of(int step) const
{
    ResultDistribution d;
    d.step = step;
    // Step 0 and values outside 16 bits have no slot, so the distribution comes back with its step
    // and nothing counted.
    if (step == 0 || step != qint16(step))
        return d;
    if (const Counts* c = steps_[quint16(step)].get()) {
        d.records = c->records;
        d.all = c->all;
        d.best = c->best;
    }
    return d;
}

ResultDistribution countDistribution(const char* records, qint64 count, int step)
{
    DistributionCounter counter;
    counter.add(records, count);
    counter.finish();
    return counter.of(step);
}

int distributionScale(const std::array<int, 101>& classes)
{
    int m = 0;
    for (int c : classes)
        m = std::max(m, c);
    // A largest class count of 25 gives 2, and any largest count below 10 gives 1, so the star
    // rounding never divides by zero.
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
