#include "statistics.h"

#include "gradefile.h"
#include "points.h"
#include "state.h"
#include "platform/dates.h"
#include "platform/services.h"

#include <QDir>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// Little-endian loads for the record loop.
inline double loadDouble(const char* p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
inline qint16 loadI16(const char* p)
{
    return qFromLittleEndian<qint16>(p);
}
inline qint32 loadI32(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

// The inputs of the statistics for one step: the points rule with the
// step's multiplier, and the two windows.  Points of results up to the pass
// time are tabled, since the same few seconds recur in every rebuild.
struct StepRule {
    qint32 passTime = 0;
    float rate = 0;
    double recentCut = 0;     // a record counts when its date is later
    double overdoCut = 0;
    qint32 slow = 0, slower = 0, slowest = 0;   // rated 4, 1 and 0
    qint32 tableTop = -1;                       // table holds t = 0..tableTop
    std::vector<qint32> table;
    bool tableBuilt = false;

    qint32 points(qint32 t)
    {
        if (t >= 99998)
            return 0;
        const qint64 p = passTime;
        if (t > p) {
            if (t < 2 * p)
                return slow;
            return t < 10 * p ? slower : slowest;
        }
        if (t >= 0 && t <= tableTop) {
            if (!tableBuilt) {
                table.resize(size_t(tableTop) + 1);
                for (qint32 x = 0; x <= tableTop; ++x)
                    table[size_t(x)] = ratedPoints(pointsRule(x, passTime, PointsForm::Statistics), rate);
                tableBuilt = true;
            }
            return table[size_t(t)];
        }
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
    in.nowOa = toOaDateTime(now());
    in.todayDay = qint64(toOaDate(today()));
    for (int s = 1; s <= kMaxStep; ++s) {
        StepRule& r = in.rules[s];
        r.passTime = G.passTimeA[s];
        r.rate = G.pointRate[s];
        r.recentCut = in.nowOa - G.passJudgeDays[s].toDouble();
        r.overdoCut = in.nowOa - G.overdoJudgeDays[s].toDouble();
        r.slow = ratedPoints(4, r.rate);
        r.slower = ratedPoints(1, r.rate);
        r.slowest = ratedPoints(0, r.rate);
        r.tableTop = r.passTime > 0 ? std::min<qint32>(r.passTime, 2047) : -1;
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

// Adds one kept record of step s (1..35) to the eight tables at index i.
inline void countRecord(StepRule& rule, const Inputs& in, int i, qint32 t, double d)
{
    const bool play = t < kPlayLimitSeconds;
    const qint32 points = rule.points(t);
    if (play)
        ++G.totalPlays[i];
    // Dates are whole days: a window of N days holds today and the N − 1
    // days before it, whatever the time of day.
    if (d > rule.recentCut) {
        if (play)
            ++G.recentPlays[i];
        G.recentPoints[i] += points;
    }
    if (d > rule.overdoCut) {
        if (play)
            ++G.overdoPlays[i];
        G.overdoPoints[i] += points;
    }
    G.totalPoints[i] += points;
    if (qint64(std::floor(d)) == in.todayDay) {
        if (play)
            G.todayPlays[i] += 1;
        G.todayPoints[i] += points;
    }
}

inline void zeroStatistics(int i)
{
    G.todayPlays[i] = 0;
    G.todayPoints[i] = 0;
    G.totalPlays[i] = 0;
    G.totalPoints[i] = 0;
    G.recentPlays[i] = 0;
    G.recentPoints[i] = 0;
    G.overdoPlays[i] = 0;
    G.overdoPoints[i] = 0;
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
    c.written.clear();
    c.extendable = false;
    c.tablesReset = true;
}

// Work arrays of one rebuild: which entries it has reached (by a stamp that
// changes every rebuild, so nothing needs clearing) and their best times.
struct Scratch {
    std::vector<quint32> stamp = std::vector<quint32>(kStepSlots * kLearnerSlots, 0);
    std::vector<qint32> best = std::vector<qint32>(kStepSlots * kLearnerSlots, kNoRecord);
    quint32 generation = 0;

    quint32 next()
    {
        if (++generation == 0) {
            std::fill(stamp.begin(), stamp.end(), 0);
            generation = 1;
        }
        return generation;
    }
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

// Lowers a best time that no rebuild resets (step 0 or learner 0).
inline void lowerUnresetBest(int i, qint32 t)
{
    Var& b = G.learnerBestTimes[i];
    if (t < b.toDouble())
        b = Var(t);
}

// Builds every table from the records in buf, from nothing.
void rebuildFrom(StatisticsCache& c, const char* buf, qint64 count, Inputs& in)
{
    Scratch& sc = scratch();
    const quint32 gen = sc.next();
    std::vector<qint32> reached;
    reached.reserve(size_t(count));
    std::array<double, kStepSlots> stepBest;
    stepBest.fill(kNoRecord);
    bool wholeDays = true;

    int pos = 0;
    const char* p = buf;
    for (qint64 r = 0; r < count; ++r, p += kGradeRecordSize) {
        const qint16 learner = loadI16(p + 16);
        const qint16 step = loadI16(p + 18);
        // A record that does not fit the tables (learner outside 0..5000 or
        // step outside 0..35) is damage from outside: it counts nowhere.
        if (!fitsTables(step, learner))
            continue;
        const double date = loadDouble(p);
        const qint32 result = loadI32(p + 20);
        const int next = pos + 1;
        G.recordDates[next] = date;
        G.recordTimes[next] = loadDouble(p + 8);
        G.recordLearners[next] = learner;
        G.recordSteps[next] = step;
        G.recordResults[next] = result;
        const int i = stepLearnerIndex(step, learner);
        if (step >= 1 && learner >= 1) {
            if (sc.stamp[i] != gen) {
                sc.stamp[i] = gen;
                sc.best[i] = kNoRecord;
                zeroStatistics(i);
                reached.push_back(i);
            }
            if (result < sc.best[i])
                sc.best[i] = result;
            if (learner <= 1000 && result < stepBest[step])
                stepBest[step] = result;
        } else {
            lowerUnresetBest(i, result);
        }
        // Keep test; a record that fails it has still lowered the best time.
        if (date >= 0 && learner != 0 && step >= 1) {
            pos = next;
            wholeDays = wholeDays && date == std::floor(date);
            countRecord(in.rules[step], in, i, result, date);
        }
    }
    G.recordCount = pos;

    // What the last rebuild (or RecordResult) wrote and this one did not
    // reach goes back to its reset value.
    const Var none(kNoRecord);
    for (qint32 i : c.written)
        if (sc.stamp[i] != gen) {
            sc.stamp[i] = gen;
            zeroStatistics(i);
            G.learnerBestTimes[i] = none;
        }
    for (qint32 i : reached)
        G.learnerBestTimes[i] = Var(sc.best[i]);
    c.written = std::move(reached);
    c.stepBest = stepBest;
    c.wholeDays = wholeDays;
}

// Adds records [from, count) of buf to tables that hold the records before.
void extendWith(StatisticsCache& c, const char* buf, qint64 from, qint64 count, Inputs& in)
{
    int pos = G.recordCount;
    const char* p = buf + from * kGradeRecordSize;
    for (qint64 r = from; r < count; ++r, p += kGradeRecordSize) {
        const qint16 learner = loadI16(p + 16);
        const qint16 step = loadI16(p + 18);
        if (!fitsTables(step, learner))
            continue;
        const double date = loadDouble(p);
        const qint32 result = loadI32(p + 20);
        const int next = pos + 1;
        G.recordDates[next] = date;
        G.recordTimes[next] = loadDouble(p + 8);
        G.recordLearners[next] = learner;
        G.recordSteps[next] = step;
        G.recordResults[next] = result;
        const int i = stepLearnerIndex(step, learner);
        lowerUnresetBest(i, result);
        if (step >= 1 && learner >= 1) {
            c.written.push_back(i);
            if (learner <= 1000 && result < c.stepBest[step])
                c.stepBest[step] = result;
        }
        if (date >= 0 && learner != 0 && step >= 1) {
            pos = next;
            c.wholeDays = c.wholeDays && date == std::floor(date);
            countRecord(in.rules[step], in, i, result, date);
        }
    }
    G.recordCount = pos;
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
            // progress treats it as the locked file and waits.
            if (!f.lockFree())
                throw lockedByAnother(QDir::toNativeSeparators(f.path()));
            const qint64 n = f.recordCount();
            const qint64 start = n > kMaxRecordsRead ? n - kMaxRecordsRead : 0;
            at.mark = 5;
            at.record = start + 1;
            c.spare.resize(size_t((n - start) * kGradeRecordSize));
            // The newest records with one read, not one call per record.
            const qint64 got = f.readRecords(start + 1, n - start, c.spare.data());
            c.spare.resize(size_t(got * kGradeRecordSize));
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

    const qint64 had = qint64(c.window.size()) / kGradeRecordSize;
    const bool extendable = c.extendable && c.wholeDays && sameInputs(c, in) && first == c.windowFirst
        && count >= had && (had == 0 || std::memcmp(c.spare.data(), c.window.data(), c.window.size()) == 0);
    if (extendable) {
        if (count > had)
            extendWith(c, c.spare.data(), had, count, in);
    } else {
        rebuildFrom(c, c.spare.data(), count, in);
    }
    if (!extendable || count > had)
        std::swap(c.window, c.spare);
    c.windowFirst = first;
    keepInputs(c, in);
    c.extendable = true;

    for (int s = 1; s <= kMaxStep; ++s)
        G.stepBestTimes[s] = Var(c.stepBest[s]);
}

}
