#pragma once
// The grade file "成績累積データ.dat" in the edition's data folder: 44-byte
// records without a header, record numbers from 1, little-endian.  Several
// machines append to it at once, so an append holds a whole-file lock from
// before it chooses the record number until the record is written.
//
//   offset size field
//        0    8 date        IEEE double, days since 30 December 1899
//        8    8 time        IEEE double, time of day as the fraction
//       16    2 learner     signed 16-bit
//       18    2 step        signed 16-bit
//       20    4 result      signed 32-bit, seconds
//       24    5 siteTag     CP932, blank-padded
//       29    5 tag2        always blank
//       34    5 pointsText  "0" and four blanks
//       39    5 tag4        five zero bytes in a file written by the program
#include "state.h"
#include "platform/filelock.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <array>
#include <bit>
#include <functional>
#include <stdexcept>

constexpr int kGradeRecordSize = 44;

// Where each field stands in a record: for the accessors and the encoder
// below, so that no reader elsewhere counts bytes of its own.
namespace GradeRecordLayout {
constexpr int date = 0, time = 8, learner = 16, step = 18, result = 20;
constexpr int siteTag = 24, tag2 = 29, pointsText = 34, tag4 = 39;
}

// --- One field of a record in place ---
// The readers that walk thousands of records take only the fields they need
// from the bytes as read: each accessor is one little-endian load from the
// record's first byte, whatever the machine and whatever the alignment.
inline double gradeRecordDate(const char* record)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(record + GradeRecordLayout::date));
}
inline double gradeRecordTime(const char* record)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(record + GradeRecordLayout::time));
}
inline qint16 gradeRecordLearner(const char* record)
{
    return qFromLittleEndian<qint16>(record + GradeRecordLayout::learner);
}
inline qint16 gradeRecordStep(const char* record)
{
    return qFromLittleEndian<qint16>(record + GradeRecordLayout::step);
}
inline qint32 gradeRecordResult(const char* record)
{
    return qFromLittleEndian<qint32>(record + GradeRecordLayout::result);
}

// "成績累積データ.dat" and its full path in the edition's data folder.
QString gradeFileName();
QString gradeFilePath();

// --- Record encoding (byte by byte, independent of the machine) ---
// Writes the 44 bytes of r to out.
void encodeGradeRecord(const GradeRecord& r, char* out);
QByteArray encodeGradeRecord(const GradeRecord& r);
// Reads a record from 44 bytes.
GradeRecord decodeGradeRecord(const char* bytes);
// A five-byte text field from a text: CP932, left-aligned, blank-padded.  A
// text that needs more than five bytes is cut after the last whole character
// that fits; a double-byte character that would be split becomes a blank.
// Compare a record's siteTag with gradeTextField(G.siteCode.toText()) to
// tell this site's records, so that a cut site code still matches.
std::array<char, 5> gradeTextField(const QString& text);
// The text of a five-byte field (CP932 decoded; bytes that are not CP932 show
// as U+FFFD).  Trailing blanks are kept: the field is a fixed text.
QString gradeTextFieldText(const std::array<char, 5>& field);

// A grade-file operation that failed.  number() is the error number that
// the messages show (53 file not found, 70 permission denied / locked,
// 55 already open, 57 device I/O, 61 disk full, 67 too many files,
// 75 path/file access, 76 path not found); description() is its Japanese
// text with the system's reason.
class GradeFileError : public std::runtime_error {
public:
    GradeFileError(int number, const QString& description);
    int number() const { return number_; }
    QString description() const { return description_; }
    // A lock held by another process (or machine): waiting helps.
    bool isLocked() const { return number_ == 70 || number_ == 55; }
    bool isNotFound() const { return number_ == 53 || number_ == 76; }

private:
    int number_;
    QString description_;
};

// The grade file, open for random access with 44-byte records.  Closing is
// automatic when the object goes (the "close all open files" at
// the end of each procedure).
class GradeFile {
public:
    GradeFile() = default;
    GradeFile(GradeFile&& o) noexcept;
    GradeFile& operator=(GradeFile&& o) noexcept;
    GradeFile(const GradeFile&) = delete;
    GradeFile& operator=(const GradeFile&) = delete;
    ~GradeFile();

    bool isOpen() const { return fd_ >= 0; }
    int handle() const { return fd_; }
    const QString& path() const { return path_; }
    void close();

    // Length in bytes, and the number of whole records (length ÷ 44).
    qint64 size() const;
    qint64 recordCount() const { return size() / kGradeRecordSize; }

    // Reads record r (from 1) into G.gradeRecordBuffer; false when the file
    // holds no whole record r (the buffer is then left as it was).
    bool get(qint64 r);
    bool get(qint64 r, GradeRecord& into) const;
    // Reads count records from record `first` on with one system call; the
    // result holds the whole records that were there (count × 44 bytes or
    // fewer).
    QByteArray readRecords(qint64 first, qint64 count) const;
    // The same into dest (room for count × 44 bytes); returns the number of
    // whole records read.
    qint64 readRecords(qint64 first, qint64 count, char* dest) const;
    // Writes G.gradeRecordBuffer (or rec) as record r.
    void put(qint64 r);
    void put(qint64 r, const GradeRecord& rec);

    // Takes the whole-file lock without waiting: Busy when another process
    // (or machine) holds a lock that conflicts; Failed (and *why) when the
    // file system takes no lock at all.  Once locked, the file must still
    // be the one at the path: a teacher's deletion replaces the grade file
    // by a rename, and whoever opened the old file before would otherwise
    // write into, or read from, a file that nobody reads again.  When the
    // path names another file now, the lock is dropped, the path opened
    // again and the lock taken on the new file.  Throws GradeFileError when
    // the path cannot be checked or opened again.
    LockResult tryLock(LockKind kind, QString* why = nullptr);
    // Waits for the lock as the append does: one second at a time through
    // gradeFileRetryWait, without limit.  True once locked.  A file system
    // without locks throws GradeFileError for the write lock; for the shared
    // lock it returns false and the reader reads unlocked, as readers always
    // could there.
    bool lock(LockKind kind);
    // Releases this file's lock (closing the file releases it too).
    void unlock();
    // Whether the open file is still the file at the path (same device and
    // inode).
    bool isFileAtPath() const;

private:
    friend GradeFile OpenGradeFile(int);
    void reopen();
    int fd_ = -1;
    int flags_ = 0;
    QString path_;
};

// Access asked of OpenGradeFile.  Every opener may create the missing file.
enum GradeFileAccess { GradeFileReadWrite = 0, GradeFileReadOnly = 1 };

// Opens progDataFolder & "成績累積データ.dat" for random access, creating an
// empty file when there is none.  Other machines may hold it open at the
// same time.  Throws GradeFileError.
GradeFile OpenGradeFile(int access = GradeFileReadWrite);

// Every whole record of the grade file, read under the shared lock: the lock
// is held from before the length is taken until the read is done, so an
// append can never land half-way into what is read.  A lock held elsewhere
// is waited for through gradeFileRetryWait.  Throws GradeFileError.
QByteArray readWholeGradeFile();

// The teacher's corrections of one record, made while other machines keep
// appending.  Each holds the write lock for the whole operation and acts
// only when record r still holds the 44 bytes `expected` (the record as the
// teacher opened it): another machine may have deleted a record since, and
// then the numbers no longer name the same plays.  False when r no longer
// holds them; nothing is written then.  A lock held elsewhere is waited for
// as the append waits.  Throws GradeFileError.
//
// Writes `replacement` as record r in place.
bool changeGradeRecord(qint64 r, const QByteArray& expected, const GradeRecord& replacement);
// Rewrites the grade file without record r: the remaining whole records go
// to a temporary file made afresh with a name of its own in the same folder
// (whatever stands there already is neither followed nor in the way), which
// takes the grade file's mode and group (and owner where this account may
// set it), is flushed to disk and renamed over the grade file, so that a
// crash at any moment leaves either the old or the new file, whole.  Every
// process that locks the grade file afterwards finds the new file
// (GradeFile::tryLock).  Where the group cannot be kept, the learners'
// accounts could no longer append: GradeFileError, the file as it was.
bool deleteGradeRecord(qint64 r, const QByteArray& expected);

// Shows "成績ランダムファイル記録" (or the given heading) and, on the next
// line, the error's description, and ends the program: for the grade-file
// errors that the callers do not handle themselves.
[[noreturn]] void endOnGradeFileError(const GradeFileError& e,
                                      const QString& heading = QStringLiteral("成績ランダムファイル記録"));

// How the grade-file retries wait, in milliseconds, while events keep
// running (timers tick; clicks and keys wait for the end of the handler).
// Tests replace it to count or shorten the waits and put waitWhileYielding
// back afterwards.
extern std::function<void(int ms)> gradeFileRetryWait;

namespace Main1 {
// Appends one record built from the current state (today, the time of day,
// currentLearner, currentStep, resultTime, siteCode) through
// G.gradeRecordBuffer, under the whole-file lock.  A lock held elsewhere is
// waited for, one second at a time while events run; any other error shows
// "成績ランダムファイル記録" and the description, and ends the program.
void AppendGradeRecord();
}
