// Over a school's network share an append makes the file longer before its
// bytes land.  A reader must hold its shared lock from before it takes the
// file's length until its read is done; then no append can come between.
//
// To put an append exactly between a reader's steps, this test program
// stands in for the system's fstat: when armed, the first fstat of the grade
// file (taking its length, or checking it is the file at the path) first
// lets "another machine" try to append: it takes the write lock on its own
// open file, if it can, and makes the file one record longer, its bytes not
// yet written.
#include "foundation/gradefile.h"
#include "foundation/statistics.h"
#include "foundation/waitwhileyielding.h"
#include "support/fakes.h"

#include <QFile>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Appender {
    bool armed = false;
    int fd = -1;               // the other machine's open grade file
    dev_t dev = 0;
    ino_t ino = 0;
    bool grew = false;         // it got the lock and grew the file
} other;

using FstatFn = int (*)(int, struct stat*);
FstatFn realFstat()
{
    static const auto fn = reinterpret_cast<FstatFn>(dlsym(RTLD_NEXT, "fstat"));
    return fn;
}
}

extern "C" int fstat(int fd, struct stat* buf) noexcept
{
    const int rc = realFstat()(fd, buf);
    if (rc == 0 && other.armed && fd != other.fd && buf->st_dev == other.dev && buf->st_ino == other.ino) {
        other.armed = false;
        if (tryLockWholeFile(other.fd, LockKind::Exclusive) == LockResult::Locked) {
            struct stat now;
            realFstat()(other.fd, &now);
            if (::ftruncate(other.fd, now.st_size + kGradeRecordSize) == 0)
                other.grew = true;
        }
        return realFstat()(fd, buf);
    }
    return rc;
}

class GradeFileReadLock : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        QByteArray bytes;
        for (int k = 1; k <= 3; ++k)
            bytes += encodeGradeRecord(playRecord(QDate(2026, 12, 12), QTime(9, 0), 7, 3, 40 + k));
        writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), bytes);
        other.fd = ::open(QFile::encodeName(gradeFilePath()).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other.fd, 0);
        struct stat st;
        realFstat()(other.fd, &st);
        other.dev = st.st_dev;
        other.ino = st.st_ino;
        other.grew = false;
        gradeFileRetryWait = [](int) {
            // The other machine finishes its append and lets go.
            if (other.grew) {
                const QByteArray rec = encodeGradeRecord(playRecord(QDate(2026, 12, 12), QTime(9, 1), 7, 3, 50));
                struct stat st;
                realFstat()(other.fd, &st);
                (void)::pwrite(other.fd, rec.constData(), kGradeRecordSize, st.st_size - kGradeRecordSize);
                other.grew = false;
            }
            unlockWholeFile(other.fd);
        };
    }
    void TearDown() override
    {
        other.armed = false;
        ::close(other.fd);
        other.fd = -1;
        gradeFileRetryWait = waitWhileYielding;
        ProgramTest::TearDown();
    }
    static bool everyRecordLanded(const char* p, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i)
            if (decodeGradeRecord(p + i * kGradeRecordSize).step != 3)
                return false;
        return true;
    }
};

TEST_F(GradeFileReadLock, TheStatisticsNeverReadARecordWhoseBytesHaveNotLanded)
{
    other.armed = true;
    Main1::CountPlays();
    EXPECT_FALSE(other.armed) << "the append was tried while the reader was at work";
    const auto& w = G.statisticsCache.window;
    EXPECT_TRUE(everyRecordLanded(w.data(), qint64(w.size()) / kGradeRecordSize));
    EXPECT_EQ(G.recordCount, 3);
}

TEST_F(GradeFileReadLock, TheWholeFileReaderNeverReadsARecordWhoseBytesHaveNotLanded)
{
    other.armed = true;
    const QByteArray all = readWholeGradeFile();
    EXPECT_FALSE(other.armed);
    EXPECT_TRUE(everyRecordLanded(all.constData(), all.size() / kGradeRecordSize));
    EXPECT_EQ(all.size(), 3 * kGradeRecordSize);
}
