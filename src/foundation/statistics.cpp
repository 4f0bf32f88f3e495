#include "statistics.h"

#include "gradefile.h"
#include "points.h"
#include "state.h"
#include "platform/dates.h"
#include "platform/services.h"

#include <QTime>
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

bool validStep(int s) { return s >= 1 && s <= kMaxStep; }
bool validLearner(int l) { return l >= 1 && l <= kMaxLearner; }
bool fitsTables(int s, int l) { return s >= 0 && s <= kMaxStep && l >= 0 && l <= kMaxLearner; }

template <class T>
void zeroWholeTable(std::vector<T>& v)
{
    for (int s = 1; s <= kMaxStep; ++s)
        std::fill(v.begin() + stepLearnerIndex(s, 1), v.begin() + stepLearnerIndex(s, kMaxLearner) + 1, T(0));
}

void resetStatisticsTables()
{
    if (!G.statisticsPrimed) {
        zeroWholeTable(G.todayPlays);
        zeroWholeTable(G.todayPoints);
        zeroWholeTable(G.totalPlays);
        zeroWholeTable(G.totalPoints);
        zeroWholeTable(G.recentPlays);
        zeroWholeTable(G.recentPoints);
        zeroWholeTable(G.overdoPlays);
        zeroWholeTable(G.overdoPoints);
        return;
    }
    // Only the entries that the last rebuild wrote can differ from 0.
    for (qint32 i : G.statisticsWritten) {
        G.todayPlays[i] = 0;
        G.todayPoints[i] = 0;
        G.totalPlays[i] = 0;
        G.totalPoints[i] = 0;
        G.recentPlays[i] = 0;
        G.recentPoints[i] = 0;
        G.overdoPlays[i] = 0;
        G.overdoPoints[i] = 0;
    }
}

void resetBestTimes()
{
    const Var none(kNoRecord);
    if (!G.statisticsPrimed) {
        for (int s = 1; s <= kMaxStep; ++s)
            for (int l = 1; l <= kMaxLearner; ++l)
                G.learnerBestTimes[stepLearnerIndex(s, l)] = none;
        G.statisticsPrimed = true;
    } else {
        for (qint32 i : G.statisticsWritten)
            G.learnerBestTimes[i] = none;
    }
    G.statisticsWritten.clear();
}

// Little-endian loads for the hot loop.
inline double loadDouble(const char* p)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | quint8(p[i]);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
inline qint16 loadI16(const char* p)
{
    return qint16(quint16(quint8(p[0]) | (quint16(quint8(p[1])) << 8)));
}
inline qint32 loadI32(const char* p)
{
    return qint32(quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16)
                  | (quint32(quint8(p[3])) << 24));
}
}

void noteBestTimeLowered(int flatIndex)
{
    G.statisticsWritten.push_back(flatIndex);
}

namespace Main1 {

void ReadGradeFile()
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

    resetBestTimes();

    at.mark = 4;
    QByteArray bytes;
    for (;;) {
        try {
            // Linux locks are advisory: a reader that meets an append in
            // progress treats it as the locked file and waits.
            if (!f.lockFree())
                throw lockedByAnother(f.path());
            const qint64 n = f.recordCount();
            const qint64 start = n > kMaxRecordsRead ? n - kMaxRecordsRead : 0;
            at.mark = 5;
            at.record = start + 1;
            // The newest records with one read, not one call per record.
            bytes = f.readRecords(start + 1, n - start);
            break;
        } catch (const GradeFileError& e) {
            handleReadError(e, at);
            at.mark = 4;
        }
    }
    f.close();

    const qint64 count = bytes.size() / kGradeRecordSize;
    const char* p = bytes.constData();
    G.statisticsWritten.reserve(size_t(count) + 64);
    int pos = 0;
    for (qint64 r = 0; r < count; ++r, p += kGradeRecordSize) {
        const double date = loadDouble(p);
        const qint16 learner = loadI16(p + 16);
        const qint16 step = loadI16(p + 18);
        const qint32 result = loadI32(p + 20);
        // A record that does not fit the tables (learner outside 0..5000 or
        // step outside 0..35) is another program's damage: it counts nowhere.
        if (!fitsTables(step, learner))
            continue;
        const int next = pos + 1;
        G.recordDates[next] = date;
        G.recordTimes[next] = loadDouble(p + 8);
        G.recordLearners[next] = learner;
        G.recordSteps[next] = step;
        G.recordResults[next] = result;
        const int i = stepLearnerIndex(step, learner);
        Var& best = G.learnerBestTimes[i];
        if (result < best.toDouble())
            best = Var(result);
        if (validStep(step) && validLearner(learner))
            G.statisticsWritten.push_back(i);
        // Keep test; a record that fails it has still lowered the best time.
        if (date >= 0 && learner != 0 && step >= 1)
            pos = next;
    }
    at.mark = 11;
    G.recordCount = pos;

    // Best of all learners per step, from learners 1 to 1000 only.  Every
    // learner's best that is not in the written list is "no record" now, so
    // the list holds all candidates.
    std::array<double, kStepSlots> stepBest;
    stepBest.fill(kNoRecord);
    for (qint32 i : G.statisticsWritten) {
        const int s = i / kLearnerSlots, l = i % kLearnerSlots;
        if (l <= 1000) {
            const double b = G.learnerBestTimes[i].toDouble();
            if (b < stepBest[s])
                stepBest[s] = b;
        }
    }
    for (int s = 1; s <= kMaxStep; ++s)
        G.stepBestTimes[s] = Var(stepBest[s]);
}

void CountPlays()
{
    resetStatisticsTables();
    ReadGradeFile();

    const double nowOa = toOaDateTime(now());
    const double todayOa = toOaDate(today());
    struct StepRule {
        qint32 passTime;
        float rate;
        double recentFrom;
        double overdoFrom;
    };
    std::array<StepRule, kStepSlots> rules{};
    for (int s = 1; s <= kMaxStep; ++s)
        rules[s] = {G.passTimeA[s], G.pointRate[s], nowOa - G.passJudgeDays[s].toDouble(),
                    nowOa - G.overdoJudgeDays[s].toDouble()};

    for (int k = 1; k <= G.recordCount; ++k) {
        const int s = G.recordSteps[k];
        if (s <= 0 || s > kMaxStep)
            continue;
        const int i = stepLearnerIndex(s, G.recordLearners[k]);
        const qint32 t = G.recordResults[k];
        const double d = G.recordDates[k];
        const StepRule& rule = rules[s];
        const bool play = t < kPlayLimitSeconds;
        const qint32 points = ratedPoints(pointsRule(t, rule.passTime, PointsForm::Statistics), rule.rate);
        if (play)
            ++G.totalPlays[i];
        // Dates are whole days: a window of N days holds today and the
        // N − 1 days before it.
        if (d > rule.recentFrom) {
            if (play)
                ++G.recentPlays[i];
            G.recentPoints[i] += points;
        }
        if (d > rule.overdoFrom) {
            if (play)
                ++G.overdoPlays[i];
            G.overdoPoints[i] += points;
        }
        G.totalPoints[i] += points;
        if (std::floor(d) == todayOa) {
            if (play)
                G.todayPlays[i] += 1;
            G.todayPoints[i] += points;
        }
    }
}

}
