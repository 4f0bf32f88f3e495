#pragma once
// Whole-file locks that other processes, and other machines sharing the
// folder, respect: open-file-description locks (F_OFD_SETLK).  Plain POSIX
// record locks are dropped when any descriptor of the file closes anywhere
// in the process, so they are not used.  Never blocks: a lock held elsewhere
// is reported as Busy and the caller decides how to wait.
#include <QString>

enum class LockResult { Locked, Busy, Failed };

enum class LockKind { Shared, Exclusive };

// Locks the whole of the open file fd.  On Failed, *error (if given) says
// why in the system's words.
LockResult tryLockWholeFile(int fd, LockKind kind, QString* error = nullptr);
// Releases this descriptor's lock; false and *error when that fails.
bool unlockWholeFile(int fd, QString* error = nullptr);
// The readers' probe: true when a shared lock could be taken now, i.e. no
// other process holds the exclusive lock.  The probe's lock is released at
// once.  A failure of the probe itself counts as free (reading goes on and
// meets any real error there).
bool wholeFileLockFree(int fd);
