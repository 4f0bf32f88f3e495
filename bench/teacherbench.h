/*
 * buildGradeFile writes a fixed-seed record stream, so each run produces the same learners, steps
 * and results, with dates counted back from today. bareLoop reads that file back with a single
 * pread and folds every decoded record into a sum, which gives a benchmark the cost of reading and
 * decoding alone. The two share only the record layout of gradefile.h (kGradeRecordSize, encode
 * and decode). Build the file before the loop reads it.
 */
#pragma once
// What the teacher tools' benchmarks share: a grade file of 100,000 records
// made here and the bare loop that reads and decodes it.
#include "benchkit.h"
#include "foundation/gradefile.h"
#include "platform/dates.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace teacherbench {

constexpr int kRecords = 100000;

inline void buildGradeFile(const QString& path, int learners)
{
    // A fixed seed makes the file identical on each run, except that dates move with the day it is
    // built.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> learner(1, learners), step(1, 20), daysAgo(0, 700), seconds(15, 400),
        secondOfDay(9 * 3600, 21 * 3600), odd(0, 99);
    QByteArray bytes;
    bytes.reserve(kRecords * kGradeRecordSize);
    GradeRecord r;
    r.siteTag = gradeTextField(QStringLiteral("12345"));
    r.tag2 = gradeTextField(QString());
    r.pointsText = gradeTextField(QStringLiteral("0"));
    const QDate today = QDate::currentDate();
    for (int i = 0; i < kRecords; ++i) {
        r.date = toOaDate(today.addDays(-daysAgo(rng)));
        r.time = secondOfDay(rng) / 86400.0;
        r.learner = qint16(learner(rng));
        r.step = qint16(step(rng));
        const int o = odd(rng);
        // The odd draw picks the result: 0..1 (about 2 %) gives 99998, 2..3 gives 90002 or 90003,
        // and the rest draw a time of 15..400 seconds.
        r.result = o < 2 ? 99998 : o < 4 ? 90000 + o : seconds(rng);
        bytes += encodeGradeRecord(r);
    }
    benchkit::writeOrExit(path, bytes);
}

// Reads the whole file with one call and decodes every record.
inline qint64 bareLoop(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    ::fstat(fd, &st);
    // The static buffer keeps its capacity between calls, so repeated rounds reuse it.
    static std::vector<char> buf;
    buf.resize(size_t(st.st_size));
    const ssize_t got = ::pread(fd, buf.data(), buf.size(), 0);
    ::close(fd);
    qint64 sum = 0;
    // The bound uses the bytes actually read, so a trailing partial record or a short read is left
    // undecoded.
    for (ssize_t off = 0; off + kGradeRecordSize <= got; off += kGradeRecordSize) {
        const GradeRecord g = decodeGradeRecord(buf.data() + off);
        sum += g.result + g.step + g.learner;
    }
    return sum;
}
}
