#include "textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <cmath>
#include <limits>
#include <memory>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <grp.h>
#include <vector>
#include <cerrno>
#include "systemreason.h"

DataFileError::DataFileError(const QString& path, const QString& reason, int line, int item)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      path_(path), reason_(reason), line_(line), item_(item)
{
}

DataFileError DataFileError::inField(const QString& field) const
{
    DataFileError e(*this);
    e.field_ = field;
    return e;
}

QString DataFileError::message() const
{
    QString m = QStringLiteral("ファイル「%1」を読み込めません。\r\n").arg(QDir::toNativeSeparators(path_));
    QStringList where;
    if (line_ > 0)
        where << QStringLiteral("%1行目").arg(line_);
    if (!field_.isEmpty())
        where << field_;
    if (!where.isEmpty())
        m += where.join(QStringLiteral("、")) + QStringLiteral(": ");
    return m + reason_;
}

QString DataFileError::writeMessage() const
{
    return QStringLiteral("ファイル「%1」に書き込めません。\r\n%2")
        .arg(QDir::toNativeSeparators(path_), reason_);
}

namespace cp932 {
namespace {
struct ConvCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Conv = std::unique_ptr<UConverter, ConvCloser>;

Conv openConverter()
{
    UErrorCode err = U_ZERO_ERROR;
    Conv c(ucnv_open("windows-31j", &err));
    if (U_FAILURE(err))
        throw std::runtime_error("ICU has no windows-31j converter");
    // Stop at the first unmappable character either way, never substitute.
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    return c;
}
}

QString toCp932Twins(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        switch (c.unicode()) {
        case 0x301C: c = QChar(0xFF5E); break; // WAVE DASH -> FULLWIDTH TILDE
        case 0x2212: c = QChar(0xFF0D); break; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
        case 0x2016: c = QChar(0x2225); break; // DOUBLE VERTICAL LINE -> PARALLEL TO
        case 0x2014: c = QChar(0x2015); break; // EM DASH -> HORIZONTAL BAR
        case 0x00A2: c = QChar(0xFFE0); break; // CENT SIGN
        case 0x00A3: c = QChar(0xFFE1); break; // POUND SIGN
        case 0x00AC: c = QChar(0xFFE2); break; // NOT SIGN
        default: break;
        }
    }
    return r;
}

namespace {
// ICU's windows-31j table swaps three control bytes around (0x1A reads as
// U+001C, 0x1C as U+007F, 0x7F as U+001A).  The files of the system mean
// them as themselves: a DOS end-of-file mark must read as U+001A.
QChar controlToIcu(QChar c)
{
    switch (c.unicode()) {
    case 0x1A: return QChar(0x1C);
    case 0x1C: return QChar(0x7F);
    case 0x7F: return QChar(0x1A);
    default: return c;
    }
}
QChar controlFromIcu(QChar c)
{
    switch (c.unicode()) {
    case 0x1C: return QChar(0x1A);
    case 0x7F: return QChar(0x1C);
    case 0x1A: return QChar(0x7F);
    default: return c;
    }
}
}

std::optional<QByteArray> encode(const QString& s, QChar* bad)
{
    QString t = toCp932Twins(s);
    for (QChar& c : t)
        c = controlToIcu(c);
    if (t.isEmpty())
        return QByteArray();
    Conv c = openConverter();
    QByteArray out;
    out.resize(t.size() * 2 + 8);
    UErrorCode err = U_ZERO_ERROR;
    char* target = out.data();
    const UChar* source = reinterpret_cast<const UChar*>(t.utf16());
    const UChar* sourceStart = source;
    ucnv_fromUnicode(c.get(), &target, out.data() + out.size(), &source, source + t.size(), nullptr, true, &err);
    if (U_FAILURE(err)) {
        if (bad) {
            // The converter stops just after the character it refused.
            qsizetype at = std::max<qsizetype>(0, (source - sourceStart) - 1);
            if (at > 0 && QChar(t.at(at)).isLowSurrogate())
                --at;
            *bad = controlFromIcu(t.at(at));
        }
        return std::nullopt;
    }
    out.resize(target - out.data());
    return out;
}

std::optional<QString> decode(const QByteArray& bytes, qsizetype* badOffset)
{
    if (bytes.isEmpty())
        return QString();
    Conv c = openConverter();
    QString out;
    out.resize(bytes.size() + 8);
    UErrorCode err = U_ZERO_ERROR;
    UChar* target = reinterpret_cast<UChar*>(out.data());
    UChar* targetStart = target;
    const char* source = bytes.constData();
    ucnv_toUnicode(c.get(), &target, targetStart + out.size(), &source, source + bytes.size(), nullptr, true, &err);
    if (U_FAILURE(err)) {
        if (badOffset) {
            // The offending bytes are those just consumed; report the first.
            int8_t len = 0;
            char errBytes[32];
            UErrorCode e2 = U_ZERO_ERROR;
            len = sizeof(errBytes);
            ucnv_getInvalidChars(c.get(), errBytes, &len, &e2);
            *badOffset = (source - bytes.constData()) - (U_SUCCESS(e2) ? len : 1);
        }
        return std::nullopt;
    }
    out.resize(target - targetStart);
    for (QChar& ch : out)
        ch = controlFromIcu(ch);
    return out;
}

QByteArray beforeEndMark(const QByteArray& bytes)
{
    // CP932's second bytes start at 0x40, so a 0x1A byte is always itself.
    const qsizetype mark = bytes.indexOf('\x1A');
    if (mark < 0)
        return bytes;
    for (qsizetype i = mark; i < bytes.size(); ++i) {
        const char b = bytes.at(i);
        if (b != '\x1A' && b != ' ' && b != '\t' && b != '\r' && b != '\n')
            return bytes;
    }
    return bytes.left(mark);
}

QByteArray fixedBytes(const QString& s, int n)
{
    QByteArray out;
    for (const QChar ch : toCp932Twins(s)) {
        auto b = encode(QString(ch));
        if (!b)
            b = QByteArray("?");
        if (out.size() + b->size() > n)
            break;
        out += *b;
    }
    while (out.size() < n)
        out += ' ';
    return out;
}
}

QByteArray readDataFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    // Without O_NONBLOCK, opening a FIFO waits for a writer forever.
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT)
            throw DataFileError(path, QStringLiteral("ファイルがありません。"));
        throw DataFileError(path, QStringLiteral("ファイルを開けません（%1）。").arg(systemReason(errno)));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw DataFileError(path, QStringLiteral("ファイルを開けません（%1）。").arg(systemReason(errno)));
    if (S_ISDIR(st.st_mode))
        throw DataFileError(path, QStringLiteral("ファイルではなくフォルダです。"));
    if (!S_ISREG(st.st_mode))
        throw DataFileError(path, QStringLiteral("普通のファイルではありません（パイプや装置は読めません）。"));
    QByteArray bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw DataFileError(path, QStringLiteral("ファイルを読めません（%1）。").arg(systemReason(errno)));
        if (n == 0)
            break;
        bytes.append(buf, n);
    }
    return bytes;
}

ItemReader ItemReader::open(const QString& path)
{
    return ItemReader(readDataFileText(path), path);
}

QString readDataFileText(const QString& path)
{
    return dataFileText(readDataFile(path), path);
}

QString dataFileText(const QByteArray& fileBytes, const QString& path)
{
    const QByteArray bytes = cp932::beforeEndMark(fileBytes);
    qsizetype bad = 0;
    auto text = cp932::decode(bytes, &bad);
    if (!text) {
        const int line = int(bytes.left(bad).count('\n')) + 1;
        throw DataFileError(path, QStringLiteral("Shift_JIS（CP932）ではない文字があります。"), line);
    }
    return *text;
}

ItemReader::ItemReader(const QString& text, const QString& pathForMessages)
    : text_(text), path_(pathForMessages)
{
}

void ItemReader::fail(const QString& reason) const
{
    throw DataFileError(path_, reason, itemLine_ > 0 ? itemLine_ : curLine_, itemLine_ > 0 ? itemOnLine_ : 0);
}

void ItemReader::skipBlanks()
{
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t'))
        ++pos_;
}

bool ItemReader::atEnd() const
{
    // A comma promises one more item, if only an empty one.
    if (afterComma_)
        return false;
    for (qsizetype i = pos_; i < text_.size(); ++i) {
        const QChar c = text_[i];
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != QChar(0x1A))
            return false;
    }
    return true;
}

Var ItemReader::next(QString* asText)
{
    const bool commaBefore = afterComma_;
    afterComma_ = false;
    if (!commaBefore && atEnd()) {
        // Only blanks and line ends are left.  An empty line still stands
        // for an empty item when one is asked for; nothing at all does not.
        qsizetype i = pos_;
        while (i < text_.size() && text_[i] != u'\r' && text_[i] != u'\n')
            ++i;
        if (i >= text_.size()) {
            // The line that is short is the one of the last item, not the
            // one past the file's last line end.
            itemLine_ = lastItemEndLine_ > 0 ? lastItemEndLine_ : curLine_;
            fail(QStringLiteral("項目が足りません（ファイルが途中で終わっています）。"));
        }
    }
    skipBlanks();
    // An item that starts at a line end is empty: an empty line between
    // items is an empty item, which is how an empty item alone on its line
    // is written.
    if (itemLine_ != curLine_)
        itemsOnLine_ = 0;
    itemLine_ = curLine_;
    itemOnLine_ = ++itemsOnLine_;
    Var value;
    quoted_ = pos_ < text_.size() && text_[pos_] == u'"';
    if (quoted_) {
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        const qsizetype end = close < 0 ? text_.size() : close;
        const QString s = text_.mid(pos_ + 1, end - pos_ - 1);
        curLine_ += int(s.count(u'\n'));
        value = Var(s);
        written_ = s;
        if (asText)
            *asText = s;
        pos_ = close < 0 ? text_.size() : close + 1;
        // Anything between the closing quote and the separator is dropped.
        while (pos_ < text_.size() && text_[pos_] != u',' && text_[pos_] != u'\r' && text_[pos_] != u'\n')
            ++pos_;
    } else {
        qsizetype end = pos_;
        while (end < text_.size() && text_[end] != u',' && text_[end] != u'\r' && text_[end] != u'\n')
            ++end;
        const QString s = text_.mid(pos_, end - pos_).trimmed();
        pos_ = end;
        written_ = s;
        if (asText)
            *asText = s;
        value = unquotedValue(s);
    }
    lastItemEndLine_ = curLine_;
    // Consume the separator: a comma, or one line end (CR LF, CR or LF).
    if (pos_ < text_.size()) {
        if (text_[pos_] == u',') {
            ++pos_;
            afterComma_ = true;
        } else if (text_[pos_] == u'\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == u'\n')
                ++pos_;
            ++curLine_;
        } else if (text_[pos_] == u'\n') {
            ++pos_;
            ++curLine_;
        }
    }
    return value;
}

Var ItemReader::unquotedValue(const QString& characters)
{
    static const QRegularExpression numeric(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString s = characters.trimmed();
    if (s.isEmpty())
        return Var();
    if (numeric.match(s).hasMatch())
        return Var(s.toDouble());
    return Var(s);
}

namespace {
double roundHalfEven(double v)
{
    return std::nearbyint(v); // the default rounding mode rounds halves to even
}
}

qint32 ItemReader::nextInt32()
{
    return toInt32(next());
}

qint16 ItemReader::nextInt16()
{
    return toInt16(next());
}

float ItemReader::nextSingle()
{
    return toSingle(next());
}

void ItemReader::failOutOfRange(double v, const QString& range) const
{
    // The ranges hold 0, so a value below one is too small; the value is
    // shown as the file writes it (1e400, not the infinity it reads as).
    fail(QStringLiteral("数値 %1 が%2（%3）。")
             .arg(written_, v < 0 ? QStringLiteral("小さすぎます") : QStringLiteral("大きすぎます"), range));
}

qint32 ItemReader::toInt32(const Var& item) const
{
    const double v = roundHalfEven(item.toDouble());
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        failOutOfRange(v, QStringLiteral("-2147483648～2147483647"));
    return qint32(v);
}

qint16 ItemReader::toInt16(const Var& item) const
{
    const double v = roundHalfEven(item.toDouble());
    if (!(v >= -32768.0 && v <= 32767.0))
        failOutOfRange(v, QStringLiteral("-32768～32767"));
    return qint16(v);
}

float ItemReader::toSingle(const Var& item) const
{
    const double v = item.toDouble();
    if (!(std::fabs(v) <= double(std::numeric_limits<float>::max())))
        failOutOfRange(v, QStringLiteral("およそ -3.4e38～3.4e38"));
    return float(v);
}

QString ItemReader::nextText()
{
    QString s;
    next(&s);
    return s;
}

void ItemWriter::sep()
{
    if (lineStarted_)
        out_ += u',';
    lineStarted_ = true;
}

ItemWriter& ItemWriter::text(const QString& s)
{
    sep();
    out_ += u'"' + s + u'"';
    return *this;
}

ItemWriter& ItemWriter::number(double n)
{
    sep();
    out_ += numberText(n);
    return *this;
}

ItemWriter& ItemWriter::bare(const QString& s)
{
    sep();
    out_ += s;
    return *this;
}

ItemWriter& ItemWriter::item(const Var& v)
{
    if (v.isNumber())
        return number(v.toDouble());
    if (v.isText())
        return text(v.toText());
    sep();
    return *this;
}

ItemWriter& ItemWriter::endLine()
{
    out_ += QStringLiteral("\r\n");
    lineStarted_ = false;
    return *this;
}

namespace {
QString groupName(gid_t gid)
{
    struct group g;
    struct group* found = nullptr;
    std::vector<char> buf(16384);
    if (::getgrgid_r(gid, &g, buf.data(), buf.size(), &found) == 0 && found && found->gr_name)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

// Gives the open file fd the owner and group of `old`: both where this
// account may (root), else the group alone (an account may give its files
// any group it belongs to).  False and *why when the group cannot be given.
bool keepOwnerAndGroup(int fd, const struct stat& old, QString* why)
{
    struct stat now;
    if (::fstat(fd, &now) != 0) {
        *why = QStringLiteral("一時ファイルを確かめられません（%1）。").arg(systemReason(errno));
        return false;
    }
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return true;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    // The owner stays this account's; the group is what the other accounts
    // write through.
    if (now.st_gid == old.st_gid || ::fchown(fd, uid_t(-1), old.st_gid) == 0)
        return true;
    const int err = errno;
    *why = QStringLiteral("このアカウントはファイルのグループ「%1」に入っていないので、グループを保ったまま置き換えられません（%2）。"
                          "ほかのアカウントから書き込めなくなるため、置き換えませんでした。")
               .arg(groupName(old.st_gid), systemReason(err));
    return false;
}
}

void replaceFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes a temporary file of its own, unique to this writer,
    // beside the target and renames it over the target on commit, so two
    // machines rewriting one shared file never write into one temporary.
    const QByteArray name = QFile::encodeName(path);
    struct stat old;
    const bool existed = ::stat(name.constData(), &old) == 0;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        const int err = errno;
        // A file that may not be written is not replaced either, though a
        // temporary file beside it could be made.
        if (existed && ::access(name.constData(), W_OK) != 0)
            throw DataFileError(path, QStringLiteral("ファイルを置き換えられません（%1）。").arg(systemReason(errno)));
        throw DataFileError(path, QStringLiteral("一時ファイルを作れません（%1）。").arg(systemReason(err)));
    }
    if (existed) {
        // The new file keeps the old one's group, and its owner where this
        // account may set it: in a shared folder that is not setgid it would
        // otherwise take this account's primary group, and the accounts that
        // reach the file through its group could no longer write it.  Where
        // the group cannot be kept, nothing is replaced.
        QString why;
        if (!keepOwnerAndGroup(f.handle(), old, &why)) {
            f.cancelWriting();
            throw DataFileError(path, why);
        }
        // Its permissions too (a shared 664 stays 664); after the change of
        // owner, which may clear the set-id bits.  A file that would lose
        // them is not put in the old one's place: the other accounts could
        // no longer write it.
        if (::fchmod(f.handle(), old.st_mode & 07777) != 0) {
            const int err = errno;
            f.cancelWriting();
            throw DataFileError(path, QStringLiteral("ファイルのアクセス権を保ったまま置き換えられません（%1）。").arg(systemReason(err)));
        }
    }
    const bool written = f.write(bytes) == bytes.size() && f.flush() && ::fsync(f.handle()) == 0;
    if (!written) {
        const int err = errno;
        f.cancelWriting();
        throw DataFileError(path, QStringLiteral("書き込みに失敗しました（%1）。").arg(systemReason(err)));
    }
    if (!f.commit())
        throw DataFileError(path, QStringLiteral("ファイルを置き換えられません（%1）。").arg(systemReason(errno)));
    // The rename is durable only once the folder itself is on disk.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

QByteArray replaceTextFile(const QString& path, const QString& text)
{
    QChar bad;
    const auto bytes = cp932::encode(text, &bad);
    if (!bytes)
        throw DataFileError(path, QStringLiteral("文字「%1」は Shift_JIS（CP932）で保存できません。").arg(bad));
    replaceFile(path, *bytes);
    return *bytes;
}
