// Main1::CountPlays against a bare loop over the same grade file.
//
// Builds a grade file of 20,000 records for 5,000 learners, then times, in
// alternating rounds, the statistics rebuild and a loop that reads the whole
// file at once and sums its results.  The rebuild is timed three ways: from
// nothing (what the first rebuild, midnight, a changed standards table or a
// record changed in place cost), after one record was appended (a drill was
// recorded; the oldest record leaves the newest 20,000), and again over the
// unchanged file (a screen activated again).  The last line is "ratio: X",
// the unchanged-file rebuild's time over the bare loop's (medians).
#include "benchkit.h"
#include "foundation/gradefile.h"
#include "foundation/statistics.h"
#include "foundation/state.h"
#include "platform/dates.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 20000;
constexpr int kLearners = 5000;
constexpr int kCallsPerRound = 20;
constexpr int kRounds = 9;

void buildGradeFile(const QString& path, const QDate& today)
{
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> learner(1, kLearners), step(2, 9), daysAgo(0, 90),
        seconds(15, 400), secondOfDay(9 * 3600, 21 * 3600), odd(0, 99);
    QByteArray bytes;
    bytes.reserve(kRecords * kGradeRecordSize);
    GradeRecord r;
    r.siteTag = gradeTextField(QStringLiteral("12345"));
    r.tag2 = gradeTextField(QString());
    r.pointsText = gradeTextField(QStringLiteral("0"));
    char buf[kGradeRecordSize];
    for (int i = 0; i < kRecords; ++i) {
        r.date = toOaDate(today.addDays(-daysAgo(rng)));
        r.time = secondOfDay(rng) / 86400.0;
        r.learner = qint16(learner(rng));
        r.step = qint16(step(rng));
        const int o = odd(rng);
        // Mostly plays; some slow results, aborted and failed plays.
        r.result = o < 2 ? 99998 : o < 4 ? 90000 + o : o < 8 ? 6000 + o : seconds(rng);
        encodeGradeRecord(r, buf);
        bytes.append(buf, kGradeRecordSize);
    }
    benchkit::writeOrExit(path, bytes);
}

// Reads the whole file with one call and sums its results.
qint64 bareLoop(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    ::fstat(fd, &st);
    static std::vector<char> buf;
    buf.resize(size_t(st.st_size));
    const ssize_t got = ::pread(fd, buf.data(), buf.size(), 0);
    ::close(fd);
    qint64 sum = 0;
    for (ssize_t off = 0; off + kGradeRecordSize <= got; off += kGradeRecordSize)
        sum += gradeRecordResult(buf.data() + off);
    return sum;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installRealServices();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    G.progDataFolder = dir.path() + u'/';
    const QDate today = QDate::currentDate();
    buildGradeFile(gradeFilePath(), today);
    for (int s = 1; s <= 9; ++s) {
        G.standards.passTimeA[s] = 60 + 10 * s;
        G.standards.pointRate[s] = 1.5f;
        G.standards.passJudgeDays[s] = Var(7);
        G.standards.overdoJudgeDays[s] = Var(1);
    }
    const QByteArray path = QFile::encodeName(gradeFilePath());

    // Warm up: the first rebuild of a fresh state resets the whole tables.
    Main1::CountPlays();
    volatile qint64 sink = bareLoop(path);

    // Rounds alternate the rebuild from nothing (as after the file changed
    // other than by appends, or after midnight), the bare loop, and the
    // rebuild of an unchanged file (a screen activated again).
    std::vector<double> fromNothing, unchanged, afterAppend, bare;
    auto perCall = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count() / kCallsPerRound;
    };
    for (int round = 0; round < kRounds; ++round) {
        double full = 0;
        for (int i = 0; i < kCallsPerRound; ++i) {
            noteBestTimesChanged();
            auto a = Clock::now();
            Main1::CountPlays();
            full += std::chrono::duration<double, std::micro>(Clock::now() - a).count();
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kCallsPerRound; ++i)
            sink = sink + bareLoop(path);
        auto t2 = Clock::now();
        for (int i = 0; i < kCallsPerRound; ++i)
            Main1::CountPlays();
        auto t3 = Clock::now();
        // A drill recorded in between: the oldest record leaves the newest
        // 20,000 and the new one enters.
        double appended = 0;
        for (int i = 0; i < kCallsPerRound; ++i) {
            G.currentLearner = qint16(1 + (round * kCallsPerRound + i) % kLearners);
            G.currentStep = 4;
            G.resultTime = 95;
            Main1::AppendGradeRecord();
            auto a = Clock::now();
            Main1::CountPlays();
            appended += std::chrono::duration<double, std::micro>(Clock::now() - a).count();
        }
        afterAppend.push_back(appended / kCallsPerRound);
        fromNothing.push_back(full / kCallsPerRound);
        bare.push_back(perCall(t1, t2));
        unchanged.push_back(perCall(t2, t3));
        std::printf("round %d: CountPlays from nothing %.1f us, after one append %.1f us, unchanged file %.1f us, "
                    "bare loop %.1f us\n",
                    round + 1, fromNothing.back(), afterAppend.back(), unchanged.back(), bare.back());
    }
    (void)sink;
    std::printf("records read: %d of %d\n", G.recordCount, kRecords);
    const double rf = benchkit::median(fromNothing), ra = benchkit::median(afterAppend), ru = benchkit::median(unchanged), rb = benchkit::median(bare);
    std::printf("median: from nothing %.1f us, after one append %.1f us, unchanged file %.1f us, bare loop %.1f us\n",
                rf, ra, ru, rb);
    std::printf("ratio from nothing: %.2f\n", rf / rb);
    std::printf("ratio after one append: %.2f\n", ra / rb);
    std::printf("ratio: %.2f\n", ru / rb);
    return 0;
}
