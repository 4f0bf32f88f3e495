// A replaced file keeps the old one's permissions, or is not replaced.
//
// The new file belongs to this account, which may always set its
// permissions; no file system at hand refuses that cheaply.  So this test
// program stands in for the system's fchmod: when armed, it refuses the
// change as a file system that does not keep permissions (or a file of
// another owner) would, and otherwise does what the system does.
#include "platform/systemreason.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
struct FchmodStandIn {
    bool refuse = false;
    int calls = 0;
    mode_t asked = 0;
} fchmodStandIn;

using FchmodFn = int (*)(int, mode_t);
FchmodFn realFchmod()
{
    static const auto fn = reinterpret_cast<FchmodFn>(dlsym(RTLD_NEXT, "fchmod"));
    return fn;
}
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    ++fchmodStandIn.calls;
    fchmodStandIn.asked = mode;
    if (fchmodStandIn.refuse) {
        errno = EPERM;
        return -1;
    }
    return realFchmod()(fd, mode);
}

TEST(ReplaceFileMode, APermissionThatCannotBeKeptLeavesTheOldFile)
{
    struct Case {
        const char* what;
        bool existed;
        bool refuse;
        bool replaced;
    };
    const Case cases[] = {
        {"the permissions are kept", true, false, true},
        {"the permissions cannot be set on the new file", true, true, false},
        {"a new file has no permissions to keep", false, true, true},
    };
    const mode_t oldMask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString p = dir.path() + QStringLiteral("/共通データ.txt");
        const QByteArray name = QFile::encodeName(p);
        if (c.existed) {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
            f.close();
            // Shared through its group: a new file would be 0644 here.
            ASSERT_EQ(::chmod(name.constData(), 0664), 0);
        }
        fchmodStandIn = FchmodStandIn{c.refuse, 0, 0};
        QString reason;
        try {
            replaceFile(p, QByteArray("new"));
        } catch (const DataFileError& e) {
            reason = e.reason();
        }
        fchmodStandIn.refuse = false;

        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.replaced ? QByteArray("new") : QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("共通データ.txt")})
            << "no temporary file is left";
        struct stat st;
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        if (c.existed) {
            // Qt's own file engine may set the permissions too; the last
            // change asked for is the one that must hold.
            EXPECT_GE(fchmodStandIn.calls, 1);
            EXPECT_EQ(fchmodStandIn.asked, mode_t(0664));
            EXPECT_EQ(st.st_mode & 07777, 0664u);
        }
        if (c.replaced)
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        else
            EXPECT_EQ(reason, QStringLiteral("ファイルのアクセス権を保ったまま置き換えられません（%1）。").arg(systemReason(EPERM)));
    }
    ::umask(oldMask);
}
