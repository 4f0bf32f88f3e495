#pragma once
// Another machine that holds the grade file's whole-file lock: a separate
// process (the grade-file helper), as a second machine of the school would.
#include <QProcess>
#include <QString>
#include <memory>

// Starts the holder on the grade file in `folder` and returns once it holds
// the lock.
std::unique_ptr<QProcess> holdGradeFileLock(const QString& folder);
// Tells the holder to release the lock and end.
void releaseGradeFileLock(QProcess& holder);
