// The grade file shared by several machines: other processes append to it
// or hold its lock while this one appends and reads.
#include "foundation/gradefile.h"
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
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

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
    constexpr int kAppenders = 4;
    {
        QByteArray bytes;
        for (int k = 1; k <= kInitial; ++k)
            bytes += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), kTeacherLearner, 1 + k % kMaxStep, k));
        QFile out(folder + QStringLiteral("/成績累積データ.dat"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The overlap is arranged, whatever the machine's load: the teacher's
    // machine makes each correction only after an append has landed since
    // its previous one, and the appending machines go on until it has made
    // the last.  So appends come before, between and after the corrections.
    QProcess editor;
    editor.start(QStringLiteral(GRADEFILE_HELPER),
                 {QStringLiteral("edit"), folder, QString::number(kTeacherLearner), QString::number(kDeletes),
                  QString::number(kChanges), QStringLiteral("2")});
    ASSERT_TRUE(editor.waitForStarted());
    while (!editor.canReadLine() && editor.waitForReadyRead(10000)) {
    }
    ASSERT_EQ(editor.readLine().trimmed(), QByteArray("started"));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 1; i <= kAppenders; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(GRADEFILE_HELPER), {QStringLiteral("appenduntil"), folder, QString::number(i),
                                                     QStringLiteral("2"), QStringLiteral("200")});
        procs.push_back(std::move(p));
    }
    ASSERT_TRUE(editor.waitForFinished(180000));
    ASSERT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    EXPECT_EQ(editor.readAll().trimmed(), QByteArray("corrected"));
    for (auto& p : procs) {
        p->write("stop\n");
        p->closeWriteChannel();
    }
    std::map<int, int> appended;   // learner → how many records its machine appended
    qint64 allAppended = 0;
    for (int i = 1; i <= kAppenders; ++i) {
        QProcess& p = *procs[size_t(i - 1)];
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QList<QByteArray> words = p.readAllStandardOutput().trimmed().split(' ');
        ASSERT_EQ(words.size(), 2);
        ASSERT_EQ(words[0], QByteArray("appended"));
        appended[i] = words[1].toInt();
        allAppended += appended[i];
    }
    std::printf("records appended by the four machines: %lld\n", static_cast<long long>(allAppended));

    GradeFile f = OpenGradeFile();
    EXPECT_EQ(f.size() % kGradeRecordSize, 0);
    ASSERT_EQ(f.recordCount(), allAppended + kInitial - kDeletes);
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
    std::multiset<int> kept, changed;
    for (int i = 1; i <= kAppenders; ++i) {
        std::multiset<int> each;
        for (int t = 1; t <= appended[i]; ++t)
            each.insert(t);
        EXPECT_EQ(results[i], each) << "every append of learner " << i << " is there exactly once";
    }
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

namespace {
// An account of the school's machines: its user, its primary group and the
// groups it belongs to besides.
struct Account {
    uid_t uid;
    gid_t group;
    std::vector<gid_t> others;
};

QByteArray fileBytes(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct HelperRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs the grade-file helper as a process of `who` (root makes the account's
// process after the fork, before the helper starts).  Exit code 99: the
// account could not be taken.
HelperRun runAs(const Account& who, const QStringList& args)
{
    QProcess p;
    p.setChildProcessModifier([who] {
        if (::setgroups(who.others.size(), who.others.data()) != 0 || ::setgid(who.group) != 0
            || ::setuid(who.uid) != 0)
            ::_exit(99);
    });
    p.start(QStringLiteral(GRADEFILE_HELPER), args);
    if (!p.waitForFinished(60000))
        return {-1, {}, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}
}

// The grade file in a shared folder that is not setgid, of the school's
// group, written by the learners' accounts through that group.  A teacher's
// deletion keeps the file's group (and its owner where the deleting account
// may set it), so the learners still append afterwards; where the group
// cannot be kept, the deletion is refused and the file stays as it was.
TEST_F(GradeFileProcesses, ADeletionKeepsTheGroupThroughWhichTheLearnersAppend)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the accounts' processes are made with setuid/setgid, which needs root";
    constexpr gid_t kSchool = 61010, kStaff = 61011;
    const Account owner{61002, kSchool, {}};
    const Account learner{61004, kSchool, {}};
    const Account teacher{61001, kStaff, {kSchool}};
    const Account outsider{61003, kStaff, {}};
    const Account root{0, 0, {}};
    struct Case {
        const char* who;
        Account deleter;
        mode_t folderMode, fileMode;
        bool deleted;
        uid_t ownerAfter;
    };
    const Case cases[] = {
        {"a teacher in the school's group besides its own", teacher, 0775, 0664, true, teacher.uid},
        {"the file's owner", owner, 0775, 0664, true, owner.uid},
        {"root, who keeps the owner too", root, 0775, 0664, true, owner.uid},
        {"an account outside the school's group", outsider, 0777, 0666, false, owner.uid},
    };
    // The other accounts reach the folder.
    for (const QString& p : {tmp.path(), path(QStringLiteral("data"))})
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0755), 0);
    const QByteArray folderName = QFile::encodeName(folder);
    const QString gradePath = folder + u'/' + gradeFileName();
    const QByteArray gradeName = QFile::encodeName(gradePath);
    QByteArray original;
    for (int k = 1; k <= 3; ++k)
        original += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), 20 + k, 1 + k, 40 + k));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        ASSERT_EQ(::chown(folderName.constData(), 0, kSchool), 0);
        ASSERT_EQ(::chmod(folderName.constData(), c.folderMode), 0);
        QFile::remove(gradePath);
        writeBytes(QStringLiteral("data/Talvora/") + gradeFileName(), original);
        ASSERT_EQ(::chown(gradeName.constData(), owner.uid, kSchool), 0);
        ASSERT_EQ(::chmod(gradeName.constData(), c.fileMode), 0);
        struct stat before;
        ASSERT_EQ(::stat(gradeName.constData(), &before), 0);

        const HelperRun del = runAs(c.deleter, {QStringLiteral("delete"), folder, QStringLiteral("2")});
        if (del.exitCode == 99)
            GTEST_SKIP() << "this system does not let root take another account (setgroups/setgid/setuid)";
        struct stat after;
        ASSERT_EQ(::stat(gradeName.constData(), &after), 0);
        if (c.deleted) {
            EXPECT_EQ(del.exitCode, 0) << del.out.toStdString() << del.err.toStdString();
            EXPECT_EQ(fileBytes(gradePath), original.left(kGradeRecordSize) + original.mid(2 * kGradeRecordSize));
        } else {
            EXPECT_EQ(del.exitCode, 7) << del.out.toStdString() << del.err.toStdString();
            const QString shown = QString::fromUtf8(del.out);
            EXPECT_TRUE(shown.startsWith(QStringLiteral("refused\n")));
            EXPECT_TRUE(shown.contains(QStringLiteral("このアカウントはファイルのグループ「61010」に入っていないので"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("置き換えませんでした。"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(gradePath))) << shown.toStdString();
            EXPECT_EQ(fileBytes(gradePath), original) << "nothing deleted";
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file, not a copy";
        }
        EXPECT_EQ(after.st_gid, kSchool);
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        EXPECT_EQ(after.st_uid, c.ownerAfter);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{gradeFileName()})
            << "no temporary file left";

        // A learner's machine appends next, through the file's group.
        const HelperRun app = runAs(learner, {QStringLiteral("append"), folder, QStringLiteral("9"),
                                              QStringLiteral("1"), QStringLiteral("2")});
        EXPECT_EQ(app.exitCode, 0) << app.err.toStdString();
        const QByteArray now = fileBytes(gradePath);
        ASSERT_EQ(now.size(), original.size() + (c.deleted ? 0 : kGradeRecordSize));
        EXPECT_EQ(decodeGradeRecord(now.constData() + now.size() - kGradeRecordSize).learner, 9);
    }
}
