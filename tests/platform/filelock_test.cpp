#include "platform/filelock.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
int openFile(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}
}

TEST(WholeFileLock, OneHolderAtATimeAndReadersSeeIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/成績.dat");
    const int a = openFile(path), b = openFile(path);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(tryLockWholeFile(a, LockKind::Exclusive), LockResult::Locked);
    EXPECT_EQ(tryLockWholeFile(b, LockKind::Exclusive), LockResult::Busy);
    EXPECT_FALSE(wholeFileLockFree(b));

    // Closing another descriptor of the same file must not drop the lock,
    // as it would with plain record locks.
    const int c = openFile(path);
    ::close(c);
    EXPECT_EQ(tryLockWholeFile(b, LockKind::Exclusive), LockResult::Busy);

    EXPECT_TRUE(unlockWholeFile(a));
    EXPECT_TRUE(wholeFileLockFree(b));
    // The probe let its own shared lock go again.
    EXPECT_EQ(tryLockWholeFile(a, LockKind::Exclusive), LockResult::Locked);
    ::close(a);
    ::close(b);
}

TEST(WholeFileLock, ABadDescriptorFailsWithAReason)
{
    QString why;
    EXPECT_EQ(tryLockWholeFile(-1, LockKind::Exclusive, &why), LockResult::Failed);
    EXPECT_FALSE(why.isEmpty());
}
