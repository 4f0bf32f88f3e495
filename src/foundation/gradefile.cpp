#include "gradefile.h"

#include "waitwhileyielding.h"
#include "platform/dates.h"
#include "platform/filelock.h"
#include "platform/services.h"
#include "platform/systemreason.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemText(int err)
{
    return systemReason(err);
}

// The error number and text (see GradeFileError) for an errno: a sentence
// that holds whatever the reason, then in brackets the path and the
// system's reason in Japanese.
GradeFileError errorFromErrno(int err, const QString& path)
{
    const QString where = QStringLiteral("（%1：%2）").arg(QDir::toNativeSeparators(path), systemText(err));
    switch (err) {
    case ENOENT:
        return GradeFileError(53, QStringLiteral("ファイルが見つかりません。") + where);
    case ENOTDIR:
        return GradeFileError(76, QStringLiteral("パスが見つかりません。") + where);
    case ENOSPC:
    case EDQUOT:
        return GradeFileError(61, QStringLiteral("ディスクの空き容量が不足しています。") + where);
    case EIO:
        return GradeFileError(57, QStringLiteral("デバイス I/O エラーです。") + where);
    case EMFILE:
    case ENFILE:
        return GradeFileError(67, QStringLiteral("ファイルが多すぎます。") + where);
    default:
        return GradeFileError(75, QStringLiteral("ファイルにアクセスできません。") + where);
    }
}

void closeFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}
}

std::function<void(int)> gradeFileRetryWait = waitWhileYielding;

// --- Record encoding ---

void encodeGradeRecord(const GradeRecord& r, char* out)
{
    namespace at = GradeRecordLayout;
    qToLittleEndian<quint64>(std::bit_cast<quint64>(r.date), out + at::date);
    qToLittleEndian<quint64>(std::bit_cast<quint64>(r.time), out + at::time);
    qToLittleEndian<qint16>(r.learner, out + at::learner);
    qToLittleEndian<qint16>(r.step, out + at::step);
    qToLittleEndian<qint32>(r.result, out + at::result);
    std::memcpy(out + at::siteTag, r.siteTag.data(), 5);
    std::memcpy(out + at::tag2, r.tag2.data(), 5);
    std::memcpy(out + at::pointsText, r.pointsText.data(), 5);
    std::memcpy(out + at::tag4, r.tag4.data(), 5);
}

QByteArray encodeGradeRecord(const GradeRecord& r)
{
    QByteArray b(kGradeRecordSize, '\0');
    encodeGradeRecord(r, b.data());
    return b;
}

GradeRecord decodeGradeRecord(const char* p)
{
    namespace at = GradeRecordLayout;
    GradeRecord r;
    r.date = gradeRecordDate(p);
    r.time = gradeRecordTime(p);
    r.learner = gradeRecordLearner(p);
    r.step = gradeRecordStep(p);
    r.result = gradeRecordResult(p);
    std::memcpy(r.siteTag.data(), p + at::siteTag, 5);
    std::memcpy(r.tag2.data(), p + at::tag2, 5);
    std::memcpy(r.pointsText.data(), p + at::pointsText, 5);
    std::memcpy(r.tag4.data(), p + at::tag4, 5);
    return r;
}

std::array<char, 5> gradeTextField(const QString& text)
{
    const QByteArray b = cp932::fixedBytes(text, 5);
    std::array<char, 5> f;
    f.fill(' ');
    std::memcpy(f.data(), b.constData(), std::min<qsizetype>(5, b.size()));
    return f;
}

QString gradeTextFieldText(const std::array<char, 5>& field)
{
    const QByteArray b(field.data(), 5);
    if (auto s = cp932::decode(b))
        return *s;
    // Not CP932 (another program's bytes): show what can be shown.
    QString out;
    for (char c : b)
        out += (quint8(c) < 0x80) ? QChar(c) : QChar(0xFFFD);
    return out;
}

// --- Errors ---

GradeFileError::GradeFileError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

QString gradeFileName()
{
    return QStringLiteral("成績累積データ.dat");
}

QString gradeFilePath()
{
    return G.progDataFolder + gradeFileName();
}

// --- The open file ---

GradeFile::GradeFile(GradeFile&& o) noexcept : fd_(o.fd_), flags_(o.flags_), path_(std::move(o.path_))
{
    o.fd_ = -1;
}

GradeFile& GradeFile::operator=(GradeFile&& o) noexcept
{
    if (this != &o) {
        closeFd(fd_);
        fd_ = o.fd_;
        flags_ = o.flags_;
        path_ = std::move(o.path_);
        o.fd_ = -1;
    }
    return *this;
}

GradeFile::~GradeFile()
{
    closeFd(fd_);
}

void GradeFile::close()
{
    closeFd(fd_);
}

qint64 GradeFile::size() const
{
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        throw errorFromErrno(errno, path_);
    return qint64(st.st_size);
}

bool GradeFile::get(qint64 r, GradeRecord& into) const
{
    char buf[kGradeRecordSize];
    if (readRecords(r, 1, buf) != 1)
        return false;
    into = decodeGradeRecord(buf);
    return true;
}

bool GradeFile::get(qint64 r)
{
    return get(r, G.gradeRecordBuffer);
}

qint64 GradeFile::readRecords(qint64 first, qint64 count, char* dest) const
{
    if (first < 1 || count <= 0)
        return 0;
    const qint64 want = count * kGradeRecordSize;
    qint64 got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd_, dest + got, size_t(want - got),
                                  off_t((first - 1) * kGradeRecordSize + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw errorFromErrno(errno, path_);
        }
        if (n == 0)
            break;
        got += n;
    }
    return got / kGradeRecordSize;
}

QByteArray GradeFile::readRecords(qint64 first, qint64 count) const
{
    QByteArray out;
    if (first < 1 || count <= 0)
        return out;
    out.resize(count * kGradeRecordSize);
    out.truncate(readRecords(first, count, out.data()) * kGradeRecordSize);
    return out;
}

void GradeFile::put(qint64 r, const GradeRecord& rec)
{
    char buf[kGradeRecordSize];
    encodeGradeRecord(rec, buf);
    qint64 done = 0;
    while (done < kGradeRecordSize) {
        const ssize_t n = ::pwrite(fd_, buf + done, size_t(kGradeRecordSize - done),
                                   off_t((r - 1) * kGradeRecordSize + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw errorFromErrno(errno, path_);
        }
        done += n;
    }
}

void GradeFile::put(qint64 r)
{
    put(r, G.gradeRecordBuffer);
}

bool GradeFile::isFileAtPath() const
{
    struct stat open, named;
    if (::fstat(fd_, &open) != 0)
        throw errorFromErrno(errno, path_);
    if (::stat(QFile::encodeName(path_).constData(), &named) != 0) {
        if (errno == ENOENT)
            return false;
        throw errorFromErrno(errno, path_);
    }
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void GradeFile::reopen()
{
    const QByteArray name = QFile::encodeName(path_);
    int fd;
    do {
        fd = ::open(name.constData(), flags_, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw errorFromErrno(errno, path_);
    closeFd(fd_);
    fd_ = fd;
}

LockResult GradeFile::tryLock(LockKind kind, QString* why)
{
    for (;;) {
        const LockResult r = tryLockWholeFile(fd_, kind, why);
        if (r != LockResult::Locked)
            return r;
        if (isFileAtPath())
            return r;
        // Replaced since it was opened: what counts is the file at the path.
        unlockWholeFile(fd_);
        reopen();
    }
}

bool GradeFile::lock(LockKind kind)
{
    for (;;) {
        QString why;
        switch (tryLock(kind, &why)) {
        case LockResult::Locked:
            return true;
        case LockResult::Failed:
            if (kind == LockKind::Shared)
                return false;
            throw GradeFileError(75, QStringLiteral("ファイルをロックできません。（%1：%2）")
                                         .arg(QDir::toNativeSeparators(path_), why));
        case LockResult::Busy:
            // Another machine is appending or rewriting: wait a second,
            // events running.
            gradeFileRetryWait(1000);
            break;
        }
    }
}

void GradeFile::unlock()
{
    QString why;
    if (!unlockWholeFile(fd_, &why))
        throw GradeFileError(75, QStringLiteral("ファイルのロックを解除できません。（%1：%2）")
                                     .arg(QDir::toNativeSeparators(path_), why));
}

GradeFile OpenGradeFile(int access)
{
    GradeFile f;
    f.path_ = gradeFilePath();
    const QByteArray name = QFile::encodeName(f.path_);
    // O_NONBLOCK: opening a FIFO must not wait for a writer forever.
    const int flags = (access == GradeFileReadOnly ? O_RDONLY : O_RDWR) | O_CREAT | O_CLOEXEC | O_NONBLOCK;
    int fd;
    do {
        fd = ::open(name.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw errorFromErrno(errno, f.path_);
    f.fd_ = fd;
    // Only the type of what was opened is asked here; its length is taken
    // by the reader under its lock.
    struct stat st;
    if (::fstatat(fd, "", &st, AT_EMPTY_PATH) == 0 && !S_ISREG(st.st_mode))
        throw GradeFileError(75, QStringLiteral("普通のファイルではありません（パイプや装置は使えません）。（%1）")
                                     .arg(QDir::toNativeSeparators(f.path_)));
    f.flags_ = flags;
    return f;
}

QByteArray readWholeGradeFile()
{
    GradeFile f = OpenGradeFile(GradeFileReadOnly);
    const bool locked = f.lock(LockKind::Shared);
    const QByteArray all = f.readRecords(1, f.recordCount());
    if (locked)
        f.unlock();
    return all;
}

namespace {
// The grade file, write-locked, with record r holding `expected`; an
// unopened file when r holds something else (or nothing).
GradeFile lockedWithRecord(qint64 r, const QByteArray& expected)
{
    GradeFile f = OpenGradeFile();
    f.lock(LockKind::Exclusive);
    char now[kGradeRecordSize];
    if (expected.size() != kGradeRecordSize || f.readRecords(r, 1, now) != 1
        || std::memcmp(now, expected.constData(), kGradeRecordSize) != 0)
        return GradeFile();
    return f;
}

}

bool changeGradeRecord(qint64 r, const QByteArray& expected, const GradeRecord& replacement)
{
    GradeFile f = lockedWithRecord(r, expected);
    if (!f.isOpen())
        return false;
    f.put(r, replacement);
    f.unlock();
    return true;
}

bool deleteGradeRecord(qint64 r, const QByteArray& expected)
{
    GradeFile f = lockedWithRecord(r, expected);
    if (!f.isOpen())
        return false;
    // The lock is held until the new file stands at the path: an append
    // waits for it, then finds the new file and appends there.
    QByteArray rest = f.readRecords(1, f.recordCount());
    rest.remove((r - 1) * kGradeRecordSize, kGradeRecordSize);
    // A temporary file of this deletion's own, made afresh beside the grade
    // file (never one that stands there already, never through a link),
    // keeping the grade file's mode, flushed and renamed over it.
    try {
        replaceFile(f.path(), rest);
    } catch (const DataFileError& e) {
        throw GradeFileError(75, QStringLiteral("%1（%2）").arg(e.reason(), QDir::toNativeSeparators(f.path())));
    }
    return true;
}

void endOnGradeFileError(const GradeFileError& e, const QString& heading)
{
    msgBox(heading + u'\n' + e.description());
    endProgram();
}

// --- Appending ---

namespace Main1 {

void AppendGradeRecord()
{
    GradeFile f;
    try {
        f = OpenGradeFile();
        // Another machine is appending: wait a second at a time, events
        // running.  The lock lands on the file at the path, even when a
        // teacher's deletion replaced it while this one waited.
        f.lock(LockKind::Exclusive);
        // Held from here until the record is written: two appends never
        // choose the same record number.  A trailing part of a record is
        // overwritten.
        const qint64 next = f.recordCount() + 1;
        const QDateTime t = now();
        GradeRecord& b = G.gradeRecordBuffer;
        b.date = toOaDate(t.date());
        // Whole seconds, as other machines and the stored files know the
        // time of day: the milliseconds are dropped, never rounded on into
        // the next second (or the next day).
        const QTime time = t.time();
        b.time = toOaTime(QTime(time.hour(), time.minute(), time.second()));
        b.learner = G.currentLearner;
        b.step = G.currentStep;
        b.result = G.resultTime;
        b.siteTag = gradeTextField(G.siteCode.toText());
        b.tag2 = gradeTextField(QString());
        b.pointsText = gradeTextField(QStringLiteral("0"));
        // tag4 keeps what the buffer holds.
        f.put(next);
        f.unlock();
        f.close();
    } catch (const GradeFileError& e) {
        f.close();
        endOnGradeFileError(e);
    }
}

}
