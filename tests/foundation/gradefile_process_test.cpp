// The grade file shared by several machines: other processes append to it
// or hold its lock while this one appends and reads.
#include "foundation/gradefile.h"
#include "foundation/helpers.h"
#include "foundation/statistics.h"
#include "support/fakes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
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
    std::unique_ptr<QProcess> holdLock()
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(GRADEFILE_HELPER), {QStringLiteral("hold"), folder});
        EXPECT_TRUE(p->waitForStarted());
        while (!p->canReadLine() && p->waitForReadyRead(5000)) {
        }
        EXPECT_EQ(p->readLine().trimmed(), QByteArray("locked"));
        return p;
    }
    static void release(QProcess& p)
    {
        p.write("release\n");
        p.closeWriteChannel();
    }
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
