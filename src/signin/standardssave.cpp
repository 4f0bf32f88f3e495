#include "standardssave.h"

#include "foundation/gradefile.h"
#include "platform/textfile.h"

StandardsSaveResult replaceStandardsIfUnchanged(const QString& path, const std::optional<QByteArray>& expected,
                                                const QString& text)
{
    // Held from before the compare until the new table stands at the path;
    // closing the file on the way out (an exception included) releases it.
    GradeFile lock = OpenGradeFile();
    lock.lock(LockKind::Exclusive);
    std::optional<QByteArray> now;
    try {
        now = readDataFile(path);
    } catch (const DataFileError&) {
    }
    if (now != expected)
        return {false, now};
    StandardsSaveResult saved{true, replaceTextFile(path, text)};
    lock.unlock();
    return saved;
}
