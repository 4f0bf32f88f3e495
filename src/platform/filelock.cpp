/*
 * Takes, probes and releases whole-file open-file-description locks on a descriptor without ever
 * waiting; setLock makes the one fcntl call, and the public functions sort its errno into Locked,
 * Busy or Failed.
 */
#include "filelock.h"

#include "systemreason.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {
bool setLock(int fd, short type, int* err)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;   // to the end of the file, however long it grows
    fl.l_pid = 0;   // required by open-file-description locks
    int rc;
    // A signal that arrives during the call makes it fail with EINTR; the call is retried rather
    // than reported.
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc == -1 && errno == EINTR);
    if (rc == -1) {
        *err = errno;
        return false;
    }
    return true;
}

QString systemText(int err)
{
    return systemReason(err);
}
}

LockResult tryLockWholeFile(int fd, LockKind kind, QString* error)
{
    int err = 0;
    if (setLock(fd, kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK, &err))
        return LockResult::Locked;
    // EAGAIN and EACCES both mean that a conflicting lock is held elsewhere.
    if (err == EAGAIN || err == EACCES)
        return LockResult::Busy;
    if (error)
        *error = systemText(err);
    return LockResult::Failed;
}

bool unlockWholeFile(int fd, QString* error)
{
    int err = 0;
    if (setLock(fd, F_UNLCK, &err))
        return true;
    if (error)
        *error = systemText(err);
    return false;
}

bool wholeFileLockFree(int fd)
{
    switch (tryLockWholeFile(fd, LockKind::Shared)) {
    case LockResult::Locked:
        // The probe's own lock is dropped at once, so it never holds off a writer.
        unlockWholeFile(fd);
        return true;
    case LockResult::Busy:
        return false;
    case LockResult::Failed:
        return true;
    }
    return true;
}
