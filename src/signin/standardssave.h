#pragma once
// Saving the standards table, which the teachers' editors on several
// machines may save at the same moment.  An editor replaces the table only
// while it still holds what that editor last read or wrote, and the compare
// and the replace are one step for every machine: both happen under the
// edition's grade-file lock, which every machine takes the same way (the
// table itself is replaced by a rename, so a lock on it would not outlive
// the replace).
#include <QByteArray>
#include <QString>
#include <optional>

struct StandardsSaveResult {
    bool saved = false;
    // Saved: the bytes written.  Not saved: what the file holds now
    // (nullopt when it cannot be read, a missing file included).
    std::optional<QByteArray> holds;
};

// Replaces the table at `path` by `text` (CP932) when the file holds
// `expected` (nullopt: when it cannot be read); otherwise writes nothing.
// A lock held by another machine is waited for as the grade file's waits
// do (a second at a time, events running, input held).  Throws
// GradeFileError when the lock cannot be had, DataFileError when the table
// cannot be written.
StandardsSaveResult replaceStandardsIfUnchanged(const QString& path, const std::optional<QByteArray>& expected,
                                                const QString& text);
