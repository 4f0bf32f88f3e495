#pragma once
// Another machine that holds the grade file's whole-file lock: a separate
// process (the grade-file helper), as a second machine of the school would.
#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

// Starts the holder on the grade file in `folder` and returns once it holds
// the lock.
std::unique_ptr<QProcess> holdGradeFileLock(const QString& folder);
// Tells the holder to release the lock and end.
void releaseGradeFileLock(QProcess& holder);

// The user's input while the grade file is busy, or beside it while it is
// free.  With `busy`, another machine holds the lock in `folder` while
// `first` runs (input that makes the program wait for the file); from
// inside that wait the holder is told to release and `meanwhile` runs (the
// input that comes during the wait).  Without `busy` the same input comes
// one after the other.  Returns once all input has been handled and the
// holder has ended.  The grade-file retries wait 20 ms here.
void inputWhileGradeFileBusy(bool busy, const QString& folder, const std::function<void()>& first,
                             const std::function<void()>& meanwhile);
