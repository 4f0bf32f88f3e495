#include "statistics.h"

#include "gradefile.h"
#include "points.h"
#include "state.h"
#include "platform/dates.h"
#include "platform/services.h"

#include <QDir>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Where the reader has got to; the error messages show it.
struct ReadProgress {
    int mark = 3;
    qint64 record = 0;   // the record number reached (k)
    int notFoundRetries = 0;
};

QString dateEntryText(double d)
{
    return shortDateText(oaToDate(d));
}

QString timeEntryText(double t)
{
    return oaToTime(t).toString(QStringLiteral("H:mm:ss"));
}

// The message of an error that the reader does not retry: the pieces one
// after another, the record arrays' entries at the record number reached.
[[noreturn]] void endWithReadError(const GradeFileError& e, const ReadProgress& at)
{
    const qint64 k = at.record;
    const bool shown = k >= 1 && k <= kMaxRecordsRead;
    const QString mark = QString::number(at.mark);
    const QString number = QString::number(e.number());
    QString text = QStringLiteral("成績ランダムファイル表示") + mark + number + e.description() + number;
    text += QStringLiteral("/date") + (shown ? dateEntryText(G.recordDates[k]) : QString());
    text += QStringLiteral("/i=") + QString::number(k);
    text += QStringLiteral("/time=") + (shown ? timeEntryText(G.recordTimes[k]) : QString());
    text += QStringLiteral("/name=");
    text += QStringLiteral("/Bangou=") + (shown ? QString::number(G.recordLearners[k]) : QString());
    text += QStringLiteral("/level=") + (shown ? QString::number(G.recordSteps[k]) : QString());
    text += QStringLiteral("/time=") + (shown ? QString::number(G.recordResults[k]) : QString());
    text += QStringLiteral("line") + mark;
    msgBox(text);
    endProgram();
}

// The reader's retry rules.  Returns to let the caller try the failed step
// again; ends the program otherwise.
void handleReadError(const GradeFileError& e, ReadProgress& at)
{
    if (e.isNotFound()) {
        gradeFileRetryWait(5000);
        if (++at.notFoundRetries >= 4) {
            msgBox(QStringLiteral("ファイルがありません") + QString::number(at.mark) + e.description()
                   + QString::number(e.number()));
            endProgram();
        }
        return;
    }
    if (e.isLocked()) {
        // Another machine is appending: read once its lock is gone.
        gradeFileRetryWait(1000);
        return;
    }
    endWithReadError(e, at);
}

GradeFileError lockedByAnother(const QString& path)
{
    return GradeFileError(70, QStringLiteral("書き込みできません。（%1：ほかの機械が使用中です）").arg(path));
}


bool fitsTables(int s, int l) { return s >= 0 && s <= kMaxStep && l >= 0 && l <= kMaxLearner; }

// The day of a date that passed the keep test (not below 0), without the
// library's floor in the record loop; a date beyond any calendar has no day.
// A date that is no real day (infinite, or beyond any calendar) is no day.
inline qint64 dayOf(double d)
{
    return isRealDay(d) ? qint64(d) : -1;
}
inline bool wholeDay(double d)
{
    return isRealDay(d) && double(qint64(d)) == d;
}

// Sums of points stop at the ends of the tables' range instead of wrapping
// round.  They are kept whole (StatisticsCache::pointSums) and cut only
// where a table is written.
inline qint32 saturated(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
inline void addPoints(qint64& whole, qint32& table, qint64 points)
{
    whole += points;
    table = saturated(whole);
}
inline void setPoints(qint64& whole, qint32& table, qint64 sum)
{
    whole = sum;
    table = saturated(sum);
}

// Reads the record at p and puts it at place `next` of the record arrays
// (a place the caller takes only for a record it keeps).  A record that
// does not fit the tables (learner outside 0..5000 or step outside 0..35)
// is damage from outside: it counts nowhere, and false says so.
struct RecordFields {
    qint16 learner = 0, step = 0;
    double date = 0;
    qint32 result = 0;
};
inline bool loadRecordAt(const char* p, int next, RecordFields& f)
{
    f.learner = gradeRecordLearner(p);
    f.step = gradeRecordStep(p);
    if (!fitsTables(f.step, f.learner))
        return false;
    f.date = gradeRecordDate(p);
    f.result = gradeRecordResult(p);
    G.recordDates[next] = f.date;
    G.recordTimes[next] = gradeRecordTime(p);
    G.recordLearners[next] = f.learner;
    G.recordSteps[next] = f.step;
    G.recordResults[next] = f.result;
    return true;
}

// The inputs of the statistics for one step: the points rule with the
// step's multiplier, and the two windows.  The points of every result below
// ten times the pass time (up to a bound) are tabled when the step is first
// met: a record then costs one look-up, not a branch on the rule's cases.
struct StepRule {
    qint32 passTime = 0;
    float rate = 0;
    double recentCut = 0;     // a record counts when its date is later
    double overdoCut = 0;
    std::vector<qint32> table;   // points of t = 0..table.size() − 1
    bool tableBuilt = false;

    static constexpr qint64 kTableLimit = 8192;

    void buildTable()
    {
        const qint64 p = passTime;
        const qint64 size = p > 0 ? std::min<qint64>(10 * p, kTableLimit) : 0;
        table.assign(size_t(size), ratedPoints(0, rate));
        const qint32 slow = ratedPoints(4, rate), slower = ratedPoints(1, rate);
        for (qint64 t = 0; t < size; ++t) {
            if (t <= p)
                table[size_t(t)] = ratedPoints(pointsRule(qint32(t), passTime, PointsForm::Statistics), rate);
            else
                table[size_t(t)] = t < 2 * p ? slow : slower;
        }
        tableBuilt = true;
    }

    qint32 points(qint32 t)
    {
        if (!tableBuilt)
            buildTable();
        if (quint32(t) < quint32(table.size()))
            return table[size_t(t)];
        return ratedPoints(pointsRule(t, passTime, PointsForm::Statistics), rate);
    }
};

struct Inputs {
    double nowOa = 0;
    qint64 todayDay = 0;
    std::array<StepRule, kStepSlots> rules;
    std::array<qint64, kStepSlots> recentFirstDay{};
    std::array<qint64, kStepSlots> overdoFirstDay{};
};

void readInputs(Inputs& in)
{
    // One reading of the clock: two could fall either side of midnight.
    const QDateTime t = now();
    in.nowOa = toOaDateTime(t);
    in.todayDay = qint64(toOaDate(t.date()));
    for (int s = 1; s <= kMaxStep; ++s) {
        StepRule& r = in.rules[s];
        r.passTime = G.standards.passTimeA[s];
        r.rate = G.standards.pointRate[s];
        r.recentCut = in.nowOa - G.standards.passJudgeDays[s].toDouble();
        r.overdoCut = in.nowOa - G.standards.overdoJudgeDays[s].toDouble();
        // For whole-day dates, "later than the cut" means "from this day on".
        in.recentFirstDay[s] = qint64(std::floor(r.recentCut)) + 1;
        in.overdoFirstDay[s] = qint64(std::floor(r.overdoCut)) + 1;
    }
}

bool sameInputs(const StatisticsCache& c, const Inputs& in)
{
    if (c.todayDay != in.todayDay)
        return false;
    for (int s = 1; s <= kMaxStep; ++s) {
        const StepRule& r = in.rules[s];
        if (c.passTime[s] != r.passTime || std::memcmp(&c.rate[s], &r.rate, sizeof(float)) != 0
            || c.recentFirstDay[s] != in.recentFirstDay[s] || c.overdoFirstDay[s] != in.overdoFirstDay[s])
            return false;
    }
    return true;
}

void keepInputs(StatisticsCache& c, const Inputs& in)
{
    c.todayDay = in.todayDay;
    for (int s = 1; s <= kMaxStep; ++s) {
        c.passTime[s] = in.rules[s].passTime;
        c.rate[s] = in.rules[s].rate;
        c.recentFirstDay[s] = in.recentFirstDay[s];
        c.overdoFirstDay[s] = in.overdoFirstDay[s];
    }
}

// Adds one kept record of step s (1..35) to the eight tables at index i, or
// takes it away again (sign −1) when it leaves the records read.
inline void countRecord(StatisticsCache& c, StepRule& rule, const Inputs& in, int i, qint32 t, double d, int sign = 1)
{
    const bool play = t < kPlayLimitSeconds;
    const qint64 points = qint64(sign) * rule.points(t);
    StatisticsCache::PointSums& sums = c.pointSums;
    if (play)
        G.totalPlays[i] = qint16(G.totalPlays[i] + sign);
    // Dates are whole days: a window of N days holds today and the N − 1
    // days before it, whatever the time of day.
    if (d > rule.recentCut) {
        if (play)
            G.recentPlays[i] = qint16(G.recentPlays[i] + sign);
        addPoints(sums.recent[i], G.recentPoints[i], points);
    }
    if (d > rule.overdoCut) {
        if (play)
            G.overdoPlays[i] = qint16(G.overdoPlays[i] + sign);
        addPoints(sums.overdo[i], G.overdoPoints[i], points);
    }
    addPoints(sums.total[i], G.totalPoints[i], points);
    if (dayOf(d) == in.todayDay) {
        if (play)
            G.todayPlays[i] += float(sign);
        addPoints(sums.today[i], G.todayPoints[i], points);
    }
}

inline void zeroStatistics(StatisticsCache& c, int i)
{
    G.todayPlays[i] = 0;
    G.totalPlays[i] = 0;
    G.recentPlays[i] = 0;
    G.overdoPlays[i] = 0;
    StatisticsCache::PointSums& sums = c.pointSums;
    setPoints(sums.today[i], G.todayPoints[i], 0);
    setPoints(sums.total[i], G.totalPoints[i], 0);
    setPoints(sums.recent[i], G.recentPoints[i], 0);
    setPoints(sums.overdo[i], G.overdoPoints[i], 0);
}

template <class T>
void zeroWholeTable(std::vector<T>& v)
{
    for (int s = 1; s <= kMaxStep; ++s)
        std::fill(v.begin() + stepLearnerIndex(s, 1), v.begin() + stepLearnerIndex(s, kMaxLearner) + 1, T(0));
}

// Once per state: every entry of steps 1..35 and learners 1..5000 to its
// reset value.  Later rebuilds reset only what they or RecordResult wrote.
void resetWholeTables(StatisticsCache& c)
{
    zeroWholeTable(G.todayPlays);
    zeroWholeTable(G.todayPoints);
    zeroWholeTable(G.totalPlays);
    zeroWholeTable(G.totalPoints);
    zeroWholeTable(G.recentPlays);
    zeroWholeTable(G.recentPoints);
    zeroWholeTable(G.overdoPlays);
    zeroWholeTable(G.overdoPoints);
    const Var none(kNoRecord);
    for (int s = 1; s <= kMaxStep; ++s)
        for (int l = 1; l <= kMaxLearner; ++l)
            G.learnerBestTimes[stepLearnerIndex(s, l)] = none;
    for (std::vector<qint64>* sums : {&c.pointSums.total, &c.pointSums.recent, &c.pointSums.overdo, &c.pointSums.today})
        sums->assign(G.totalPoints.size(), 0);
    c.written.clear();
    c.writtenSorted = 0;
    c.extendable = false;
    c.tablesReset = true;
}

// Lowers a best time that no rebuild resets (step 0 or learner 0).
inline void lowerUnresetBest(int i, qint32 t)
{
    Var& b = G.learnerBestTimes[i];
    if (t < b.toDouble())
        b = Var(t);
}

// One record of a rebuild, reduced to what the tables need.
struct Entry {
    qint32 index;     // stepLearnerIndex
    qint32 result;
    qint32 points;    // with the multiplier; 0 for a record not kept
    quint32 flags;    // the bits below
};
enum : quint32 { kKept = 1, kPlay = 2, kRecent = 4, kOverdo = 8, kToday = 16 };

// Sorts entries by index: two passes of a radix sort (indices < 2^18).
void sortByIndex(std::vector<Entry>& v, std::vector<Entry>& work)
{
    work.resize(v.size());
    for (int shift : {0, 9}) {
        std::array<quint32, 513> at{};
        for (const Entry& e : v)
            ++at[((quint32(e.index) >> shift) & 511) + 1];
        for (int k = 1; k <= 512; ++k)
            at[k] += at[k - 1];
        for (const Entry& e : v)
            work[at[(quint32(e.index) >> shift) & 511]++] = e;
        v.swap(work);
    }
}

void sortIndices(std::vector<qint32>& v)
{
    std::vector<qint32> work(v.size());
    for (int shift : {0, 9}) {
        std::array<quint32, 513> at{};
        for (qint32 i : v)
            ++at[((quint32(i) >> shift) & 511) + 1];
        for (int k = 1; k <= 512; ++k)
            at[k] += at[k - 1];
        for (qint32 i : v)
            work[at[(quint32(i) >> shift) & 511]++] = i;
        v.swap(work);
    }
}

// Builds every table from the records in buf, from nothing.  The records
// come in no order of learner and the tables are far larger than the
// caches, so the records are first reduced and sorted by table index; the
// tables are then written in one ascending sweep.
void rebuildFrom(StatisticsCache& c, const char* buf, qint64 count, Inputs& in)
{
    static std::vector<Entry> entries, work;
    entries.clear();
    entries.reserve(size_t(count));
    std::array<double, kStepSlots> stepBest;
    stepBest.fill(kNoRecord);
    bool wholeDays = true;

    int pos = 0;
    const char* p = buf;
    for (qint64 r = 0; r < count; ++r, p += kGradeRecordSize) {
        const int next = pos + 1;
        RecordFields f;
        if (!loadRecordAt(p, next, f))
            continue;
        const auto [learner, step, date, result] = f;
        const int i = stepLearnerIndex(step, learner);
        // Keep test; a record that fails it still lowers the best time.
        const bool kept = isKeptRecord(date, learner, step);
        if (hasStepAndLearner(step, learner)) {
            Entry e{i, result, 0, 0};
            if (kept) {
                StepRule& rule = in.rules[step];
                e.points = rule.points(result);
                e.flags = kKept | quint32(result < kPlayLimitSeconds) << 1 | quint32(date > rule.recentCut) << 2
                    | quint32(date > rule.overdoCut) << 3 | quint32(dayOf(date) == in.todayDay) << 4;
            }
            entries.push_back(e);
            if (countsForStepBest(learner) && result < stepBest[step])
                stepBest[step] = result;
        } else {
            lowerUnresetBest(i, result);
        }
        if (kept) {
            pos = next;
            wholeDays = wholeDays && wholeDay(date);
        }
    }
    G.recordCount = pos;
    sortByIndex(entries, work);

    // What the tables held before: sorted apart from what was added since.
    std::vector<qint32>& old = c.written;
    if (c.writtenSorted < old.size()) {
        sortIndices(old);
        old.erase(std::unique(old.begin(), old.end()), old.end());
    }

    std::vector<qint32> reached;
    reached.reserve(entries.size());
    const Var none(kNoRecord);
    size_t o = 0;
    auto resetOldBelow = [&](qint32 limit) {
        for (; o < old.size() && old[o] < limit; ++o) {
            zeroStatistics(c, old[o]);
            G.learnerBestTimes[old[o]] = none;
        }
    };
    for (size_t k = 0; k < entries.size();) {
        const qint32 i = entries[k].index;
        resetOldBelow(i);
        if (o < old.size() && old[o] == i)
            ++o;
        qint32 best = kNoRecord;
        // Points add up in 64 bits (20000 records of the largest points
        // cannot overflow them) and are cut to the tables' range once.
        qint32 plays = 0, recentPlays = 0, overdoPlays = 0, todayPlays = 0;
        qint64 points = 0, recentPoints = 0, overdoPoints = 0, todayPoints = 0;
        for (; k < entries.size() && entries[k].index == i; ++k) {
            const Entry& e = entries[k];
            best = std::min(best, e.result);
            // Without branches: the flags come in no order.
            const qint32 kept = qint32(e.flags & kKept);
            const qint32 play = qint32((e.flags & kPlay) >> 1);
            const qint32 recent = -qint32((e.flags & kRecent) >> 2);   // all ones or zero
            const qint32 overdo = -qint32((e.flags & kOverdo) >> 3);
            const qint32 today = -qint32((e.flags & kToday) >> 4);
            const qint64 pts = qint64(e.points & -kept);
            plays += play;
            points += pts;
            recentPlays += play & recent;
            recentPoints += pts & recent;
            overdoPlays += play & overdo;
            overdoPoints += pts & overdo;
            todayPlays += play & today;
            todayPoints += pts & today;
        }
        StatisticsCache::PointSums& sums = c.pointSums;
        G.totalPlays[i] = qint16(plays);
        setPoints(sums.total[i], G.totalPoints[i], points);
        G.recentPlays[i] = qint16(recentPlays);
        setPoints(sums.recent[i], G.recentPoints[i], recentPoints);
        G.overdoPlays[i] = qint16(overdoPlays);
        setPoints(sums.overdo[i], G.overdoPoints[i], overdoPoints);
        G.todayPlays[i] = float(todayPlays);
        setPoints(sums.today[i], G.todayPoints[i], todayPoints);
        G.learnerBestTimes[i] = Var(best);
        reached.push_back(i);
    }
    resetOldBelow(std::numeric_limits<qint32>::max());

    c.written = std::move(reached);
    c.writtenSorted = c.written.size();
    c.stepBest = stepBest;
    c.wholeDays = wholeDays;
}

// Adds records [from, count) of buf to tables that hold the records before.
void extendWith(StatisticsCache& c, const char* buf, qint64 from, qint64 count, Inputs& in)
{
    int pos = G.recordCount;
    const char* p = buf + from * kGradeRecordSize;
    for (qint64 r = from; r < count; ++r, p += kGradeRecordSize) {
        const int next = pos + 1;
        RecordFields f;
        if (!loadRecordAt(p, next, f))
            continue;
        const auto [learner, step, date, result] = f;
        const int i = stepLearnerIndex(step, learner);
        lowerUnresetBest(i, result);
        if (hasStepAndLearner(step, learner)) {
            c.written.push_back(i);
            if (countsForStepBest(learner) && result < c.stepBest[step])
                c.stepBest[step] = result;
        }
        if (isKeptRecord(date, learner, step)) {
            pos = next;
            c.wholeDays = c.wholeDays && wholeDay(date);
            countRecord(c, in.rules[step], in, i, result, date);
        }
    }
    G.recordCount = pos;
}

// Takes the oldest `shift` records of the window out of the tables: their
// counts and points, and their places in the record arrays.  A best time that
// one of them may have held is noted for recomputing.
struct Dropped {
    std::vector<qint32> pairs;                  // sorted after dropOldest
    std::array<bool, kStepSlots> steps{};
    bool any() const
    {
        return !pairs.empty() || std::find(steps.begin(), steps.end(), true) != steps.end();
    }
};

Dropped dropOldest(StatisticsCache& c, const char* buf, qint64 shift, Inputs& in)
{
    Dropped d;
    int kept = 0;
    const char* p = buf;
    for (qint64 r = 0; r < shift; ++r, p += kGradeRecordSize) {
        const qint16 learner = gradeRecordLearner(p);
        const qint16 step = gradeRecordStep(p);
        if (!fitsTables(step, learner))
            continue;
        const double date = gradeRecordDate(p);
        const qint32 result = gradeRecordResult(p);
        const int i = stepLearnerIndex(step, learner);
        if (hasStepAndLearner(step, learner)) {
            if (result <= G.learnerBestTimes[i].toDouble())
                d.pairs.push_back(i);
            if (countsForStepBest(learner) && result <= c.stepBest[step])
                d.steps[step] = true;
        }
        if (isKeptRecord(date, learner, step)) {
            ++kept;
            countRecord(c, in.rules[step], in, i, result, date, -1);
        }
    }
    // The kept records that left were positions 1..kept.
    const int rest = G.recordCount - kept;
    auto shiftDown = [&](auto& v) { std::move(v.begin() + 1 + kept, v.begin() + 1 + G.recordCount, v.begin() + 1); };
    shiftDown(G.recordDates);
    shiftDown(G.recordTimes);
    shiftDown(G.recordLearners);
    shiftDown(G.recordSteps);
    shiftDown(G.recordResults);
    G.recordCount = rest;
    std::sort(d.pairs.begin(), d.pairs.end());
    d.pairs.erase(std::unique(d.pairs.begin(), d.pairs.end()), d.pairs.end());
    return d;
}

// Best times that a dropped record may have held, from the records now read.
void recomputeDroppedBests(StatisticsCache& c, const Dropped& d, const char* buf, qint64 count)
{
    if (!d.any())
        return;
    std::vector<qint32> best(d.pairs.size(), kNoRecord);
    std::array<double, kStepSlots> stepBest;
    stepBest.fill(kNoRecord);
    const char* p = buf;
    for (qint64 r = 0; r < count; ++r, p += kGradeRecordSize) {
        const qint16 learner = gradeRecordLearner(p);
        const qint16 step = gradeRecordStep(p);
        if (!fitsTables(step, learner) || !hasStepAndLearner(step, learner))
            continue;
        const qint32 result = gradeRecordResult(p);
        if (d.steps[step] && countsForStepBest(learner) && result < stepBest[step])
            stepBest[step] = result;
        if (!d.pairs.empty()) {
            const qint32 i = stepLearnerIndex(step, learner);
            const auto it = std::lower_bound(d.pairs.begin(), d.pairs.end(), i);
            if (it != d.pairs.end() && *it == i) {
                qint32& b = best[size_t(it - d.pairs.begin())];
                if (result < b)
                    b = result;
            }
        }
    }
    for (size_t k = 0; k < d.pairs.size(); ++k)
        G.learnerBestTimes[d.pairs[k]] = Var(best[k]);
    for (int s = 1; s <= kMaxStep; ++s)
        if (d.steps[s])
            c.stepBest[s] = stepBest[s];
}

// Reads the newest records (at most 20,000) into c.spare with one read,
// under the reader's retry rules.  Returns their number; first is the
// record number of the first.
qint64 readNewestRecords(StatisticsCache& c, qint64& first)
{
    ReadProgress at;
    at.mark = 3;
    GradeFile f;
    for (;;) {
        try {
            f = OpenGradeFile(GradeFileReadOnly);
            break;
        } catch (const GradeFileError& e) {
            handleReadError(e, at);
        }
    }
    at.mark = 4;
    for (;;) {
        try {
            // Linux locks are advisory: a reader that meets an append in
            // progress treats it as the locked file and waits.  The shared
            // lock is held from before the length is taken until the read
            // is done, so no append can land half-way into what is read.
            // A file system without locks is read unlocked, as before.
            const LockResult lock = f.tryLock(LockKind::Shared);
            if (lock == LockResult::Busy)
                throw lockedByAnother(QDir::toNativeSeparators(f.path()));
            const qint64 n = f.recordCount();
            const qint64 start = n > kMaxRecordsRead ? n - kMaxRecordsRead : 0;
            at.mark = 5;
            at.record = start + 1;
            c.spare.resize(size_t((n - start) * kGradeRecordSize));
            // The newest records with one read, not one call per record.
            const qint64 got = f.readRecords(start + 1, n - start, c.spare.data());
            c.spare.resize(size_t(got * kGradeRecordSize));
            if (lock == LockResult::Locked)
                f.unlock();
            first = start + 1;
            return got;
        } catch (const GradeFileError& e) {
            handleReadError(e, at);
            at.mark = 4;
        }
    }
}
}

void noteBestTimeLowered(int flatIndex)
{
    G.statisticsCache.written.push_back(flatIndex);
}

void noteBestTimesChanged()
{
    G.statisticsCache.extendable = false;
}

namespace Main1 {

void ReadGradeFile()
{
    // The records are read once and every table is built in the same pass.
    CountPlays();
}

void CountPlays()
{

    StatisticsCache& c = G.statisticsCache;
    if (!c.tablesReset)
        resetWholeTables(c);

    qint64 first = 1;
    const qint64 count = readNewestRecords(c, first);
    Inputs in;
    readInputs(in);

    // The same records as last time, plus appended ones, perhaps with the
    // oldest gone past the 20,000: only the difference is counted.
    const qint64 had = qint64(c.window.size()) / kGradeRecordSize;
    const qint64 shift = first - c.windowFirst;
    bool extendable = c.extendable && c.wholeDays && sameInputs(c, in) && shift >= 0 && shift <= had
        && count >= had - shift;
    if (extendable && had > shift)
        extendable = std::memcmp(c.spare.data(), c.window.data() + shift * kGradeRecordSize,
                                 size_t((had - shift) * kGradeRecordSize)) == 0;
    if (extendable) {
        Dropped dropped;
        if (shift > 0)
            dropped = dropOldest(c, c.window.data(), shift, in);
        if (count > had - shift)
            extendWith(c, c.spare.data(), had - shift, count, in);
        recomputeDroppedBests(c, dropped, c.spare.data(), count);
    } else {
        rebuildFrom(c, c.spare.data(), count, in);
    }
    if (!extendable || count != had || shift != 0)
        std::swap(c.window, c.spare);
    c.windowFirst = first;
    keepInputs(c, in);
    c.extendable = true;

    for (int s = 1; s <= kMaxStep; ++s)
        G.stepBestTimes[s] = Var(c.stepBest[s]);
}

}
