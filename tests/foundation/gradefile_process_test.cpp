// The grade file shared by several machines: other processes append to it
// or hold its lock while this one appends and reads.
#include "foundation/gradefile.h"
#include "foundation/helpers.h"
#include "foundation/statistics.h"
#include "platform/dates.h"
#include "support/fakes.h"
#include "support/lockholder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <random>
#include <map>
#include <memory>
#include <set>

class GradeFileProcesses : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        folder = path(QStringLiteral("data/Talvora"));
        QDir().mkpath(folder);
        G.progDataFolder = folder + u'/';
    }
    // Starts a process that holds the lock until release() and returns
    // once it holds it.
    std::unique_ptr<QProcess> holdLock() { return holdGradeFileLock(folder); }
    static void release(QProcess& p) { releaseGradeFileLock(p); }
    // A timer of 50 ms that releases the holder at its sixth tick: the
    // waiting side can only go on after timer events have run during its
    // wait, however loaded the machine is.
    struct ReleaseAfterTicks {
        QTimer timer;
        int ticks = 0;
        explicit ReleaseAfterTicks(QProcess& holder)
        {
            timer.setInterval(50);
            QObject::connect(&timer, &QTimer::timeout, [this, &holder] {
                if (++ticks == 6)
                    release(holder);
            });
            timer.start();
        }
    };
    // The holder may have finished while events ran during the wait.
    static void finish(QProcess& p)
    {
        if (p.state() != QProcess::NotRunning)
            p.waitForFinished(5000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    QString folder;
};

TEST_F(GradeFileProcesses, EightProcessesAppendingAtOnceLoseAndDoubleNothing)
{
    constexpr int kProcesses = 8, kEach = 500;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 1; i <= kProcesses; ++i) {
        auto p = std::make_unique<QProcess>();
        // A short retry wait keeps the test quick; the lock is the same.
        p->start(QStringLiteral(GRADEFILE_HELPER),
                 {QStringLiteral("append"), folder, QString::number(i), QString::number(kEach), QStringLiteral("2")});
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    GradeFile f = OpenGradeFile();
    ASSERT_EQ(f.size(), qint64(kProcesses) * kEach * kGradeRecordSize) << "no torn or partial record";
    const QByteArray all = f.readRecords(1, f.recordCount());
    std::map<int, std::multiset<int>> results;
    for (qint64 r = 0; r < f.recordCount(); ++r) {
        const GradeRecord g = decodeGradeRecord(all.constData() + r * kGradeRecordSize);
        ASSERT_GE(g.learner, 1);
        ASSERT_LE(g.learner, kProcesses);
        EXPECT_EQ(g.step, 1 + g.result % kMaxStep);
        EXPECT_EQ(QByteArray(g.pointsText.data(), 5), QByteArray("0    "));
        EXPECT_EQ(QByteArray(g.tag4.data(), 5), QByteArray(5, '\0'));
        results[g.learner].insert(g.result);
    }
    for (int i = 1; i <= kProcesses; ++i) {
        std::multiset<int> expected;
        for (int t = 1; t <= kEach; ++t)
            expected.insert(t);
        EXPECT_EQ(results[i], expected) << "learner " << i;
    }
}

TEST_F(GradeFileProcesses, AppendWaitsForALockHeldElsewhereWhileTimersRun)
{
    auto holder = holdLock();
    ReleaseAfterTicks releaser(*holder);
    QElapsedTimer clock;
    clock.start();
    G.currentLearner = 9;
    G.currentStep = 2;
    G.resultTime = 77;
    Main1::AppendGradeRecord();
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 900) << "the append waited for the lock";
    EXPECT_GE(releaser.ticks, 6) << "timer events ran during the wait";
    EXPECT_TRUE(messages.empty());
    finish(*holder);
    GradeFile f = OpenGradeFile();
    ASSERT_EQ(f.recordCount(), 1);
    ASSERT_TRUE(f.get(1));
    EXPECT_EQ(G.gradeRecordBuffer.result, 77);
}

TEST_F(GradeFileProcesses, TheReaderWaitsForALockHeldElsewhere)
{
    G.currentLearner = 9;
    G.currentStep = 2;
    G.resultTime = 33;
    Main1::AppendGradeRecord();

    auto holder = holdLock();
    ReleaseAfterTicks releaser(*holder);
    QElapsedTimer clock;
    clock.start();
    Main1::CountPlays();
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_GE(releaser.ticks, 6);
    EXPECT_EQ(G.recordCount, 1);
    EXPECT_EQ(G.learnerBestTimes[stepLearnerIndex(2, 9)].toDouble(), 33);
    EXPECT_TRUE(messages.empty());
    finish(*holder);
}

// A teacher corrects records on one machine while four others keep
// appending: nothing appended is lost or doubled, every correction stands.
TEST_F(GradeFileProcesses, CorrectionsWhileFourMachinesAppendLoseNothing)
{
    constexpr int kTeacherLearner = 100, kInitial = 150, kDeletes = 50, kChanges = 50;
    constexpr int kAppenders = 4, kEach = 1000;
    {
        QByteArray bytes;
        for (int k = 1; k <= kInitial; ++k)
            bytes += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), kTeacherLearner, 1 + k % kMaxStep, k));
        QFile out(folder + QStringLiteral("/成績累積データ.dat"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The teacher's machine starts first and begins as soon as the first
    // append lands; both sides pause between their writes, so corrections
    // and appends overlap.
    QProcess editor;
    editor.start(QStringLiteral(GRADEFILE_HELPER),
                 {QStringLiteral("edit"), folder, QString::number(kTeacherLearner), QString::number(kDeletes),
                  QString::number(kChanges), QStringLiteral("2"), QStringLiteral("4")});
    ASSERT_TRUE(editor.waitForStarted());
    while (!editor.canReadLine() && editor.waitForReadyRead(10000)) {
    }
    ASSERT_EQ(editor.readLine().trimmed(), QByteArray("started"));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 1; i <= kAppenders; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(GRADEFILE_HELPER), {QStringLiteral("append"), folder, QString::number(i),
                                                     QString::number(kEach), QStringLiteral("2"), QStringLiteral("200")});
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    ASSERT_TRUE(editor.waitForFinished(180000));
    ASSERT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    const QList<QByteArray> counts = editor.readAll().trimmed().split(' ');
    ASSERT_EQ(counts.size(), 3);
    const qint64 first = counts[1].toLongLong(), last = counts[2].toLongLong();
    EXPECT_LT(first, kInitial + kAppenders * kEach) << "appends were still coming when the corrections began";
    EXPECT_GT(last - first + kDeletes, 0) << "appends landed between the corrections";
    std::printf("records appended while the teacher corrected: %lld\n", last - first + kDeletes);

    GradeFile f = OpenGradeFile();
    EXPECT_EQ(f.size() % kGradeRecordSize, 0);
    ASSERT_EQ(f.recordCount(), kAppenders * kEach + kInitial - kDeletes);
    const QByteArray all = f.readRecords(1, f.recordCount());
    std::map<int, std::multiset<int>> results;
    for (qint64 r = 0; r < f.recordCount(); ++r) {
        const GradeRecord g = decodeGradeRecord(all.constData() + r * kGradeRecordSize);
        // Every record decodes as one of the plays written: its step fits
        // its result, its date is the day it was written on.
        EXPECT_EQ(g.step, 1 + g.result % 100000 % kMaxStep) << "record " << r + 1;
        if (g.learner >= kTeacherLearner) {
            EXPECT_EQ(g.date, toOaDate(QDate(2026, 12, 1))) << "record " << r + 1;
        }
        results[g.learner].insert(g.result);
    }
    std::multiset<int> each, kept, changed;
    for (int t = 1; t <= kEach; ++t)
        each.insert(t);
    for (int i = 1; i <= kAppenders; ++i)
        EXPECT_EQ(results[i], each) << "every append of learner " << i << " is there exactly once";
    for (int k = kDeletes + kChanges + 1; k <= kInitial; ++k)
        kept.insert(k);
    for (int k = kDeletes + 1; k <= kDeletes + kChanges; ++k)
        changed.insert(100000 + k);
    EXPECT_EQ(results[kTeacherLearner], kept) << "the deleted records are gone, the untouched ones stay";
    EXPECT_EQ(results[kTeacherLearner + 1], changed) << "each change stands";
    EXPECT_EQ(results.size(), size_t(kAppenders + 2));
}

// A deleting process killed at any moment leaves the grade file whole: the
// file before some deletion or after it, never a half-written one.
TEST_F(GradeFileProcesses, KillingTheDeletionLeavesTheOldOrTheNewFileWhole)
{
    constexpr int kRecords = 20000, kRuns = 24;
    QByteArray original;
    for (int k = 1; k <= kRecords; ++k)
        original += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), 1 + k % 5000, 1 + k % kMaxStep, k));
    const QString gradePath = folder + QStringLiteral("/成績累積データ.dat");
    std::mt19937 rng(1212);
    std::uniform_int_distribution<int> delayMs(0, 80);
    int leftovers = 0;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(gradePath);
        {
            QFile out(gradePath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(original);
        }
        QProcess p;
        p.start(QStringLiteral(GRADEFILE_HELPER), {QStringLiteral("deleteloop"), folder});
        ASSERT_TRUE(p.waitForStarted());
        while (!p.canReadLine() && p.waitForReadyRead(5000)) {
        }
        ASSERT_EQ(p.readLine().trimmed(), QByteArray("started"));
        QThread::msleep(ulong(delayMs(rng)));
        p.kill();  // SIGKILL
        ASSERT_TRUE(p.waitForFinished(5000));

        QFile in(gradePath);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "run " << run;
        const QByteArray now = in.readAll();
        ASSERT_EQ(now.size() % kGradeRecordSize, 0) << "run " << run;
        const qint64 deleted = kRecords - now.size() / kGradeRecordSize;
        ASSERT_GE(deleted, 0);
        EXPECT_EQ(now, original.mid(deleted * kGradeRecordSize))
            << "run " << run << ": the file after " << deleted << " deletions, whole";
        // A temporary file that a kill left behind (none where the system
        // makes it without a name until it is renamed).
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (name != gradeFileName() && QFile::remove(folder + u'/' + name))
                ++leftovers;
        // The next machine appends to the file as it stands.
        G.currentLearner = 9;
        G.currentStep = 2;
        G.resultTime = 77;
        Main1::AppendGradeRecord();
        GradeFile f = OpenGradeFile();
        EXPECT_EQ(f.recordCount(), kRecords - deleted + 1);
    }
    // Not asserted (it depends on the machine's speed), but shown: how often
    // the kill came while a new file was being written.
    std::printf("temporary files left by the kills: %d in %d runs\n", leftovers, kRuns);
}
