#include "textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <cmath>
#include <memory>
#include <unistd.h>
#include <fcntl.h>

DataFileError::DataFileError(const QString& path, const QString& reason, int line)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      path_(path), reason_(reason), line_(line)
{
}

QString DataFileError::message() const
{
    QString m = QStringLiteral("ファイル「%1」を読み込めません。\r\n").arg(QDir::toNativeSeparators(path_));
    if (line_ > 0)
        m += QStringLiteral("%1行目: ").arg(line_);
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

std::optional<QByteArray> encode(const QString& s, QChar* bad)
{
    const QString t = toCp932Twins(s);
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
            *bad = t.at(at);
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
    return out;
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

ItemReader ItemReader::open(const QString& path)
{
    return ItemReader(readDataFileText(path), path);
}

QString readDataFileText(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw DataFileError(path, QStringLiteral("ファイルがありません。"));
    if (!f.open(QIODevice::ReadOnly))
        throw DataFileError(path, QStringLiteral("ファイルを開けません（%1）。").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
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
    throw DataFileError(path_, reason, itemLine_ > 0 ? itemLine_ : curLine_);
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

Var ItemReader::next()
{
    const bool commaBefore = afterComma_;
    afterComma_ = false;
    if (!commaBefore && atEnd()) {
        itemLine_ = curLine_;
        fail(QStringLiteral("項目が足りません（ファイルが途中で終わっています）。"));
    }
    skipBlanks();
    // An item never starts at a line end left by the previous one; after a
    // comma, a line end closes an empty item instead.
    while (!commaBefore && pos_ < text_.size() && (text_[pos_] == u'\r' || text_[pos_] == u'\n')) {
        if (text_[pos_] == u'\n')
            ++curLine_;
        ++pos_;
        skipBlanks();
    }
    itemLine_ = curLine_;
    Var value;
    if (pos_ < text_.size() && text_[pos_] == u'"') {
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        const qsizetype end = close < 0 ? text_.size() : close;
        const QString s = text_.mid(pos_ + 1, end - pos_ - 1);
        curLine_ += int(s.count(u'\n'));
        value = Var(s);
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
        static const QRegularExpression numeric(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
        if (s.isEmpty())
            value = Var();
        else if (numeric.match(s).hasMatch())
            value = Var(s.toDouble());
        else
            value = Var(s);
    }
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

namespace {
double roundHalfEven(double v)
{
    return std::nearbyint(v); // the default rounding mode rounds halves to even
}
}

qint32 ItemReader::nextInt32()
{
    const double v = roundHalfEven(next().toDouble());
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        fail(QStringLiteral("数値が大きすぎます。"));
    return qint32(v);
}

qint16 ItemReader::nextInt16()
{
    const double v = roundHalfEven(next().toDouble());
    if (!(v >= -32768.0 && v <= 32767.0))
        fail(QStringLiteral("数値が大きすぎます（-32768～32767）。"));
    return qint16(v);
}

float ItemReader::nextSingle()
{
    return float(next().toDouble());
}

QString ItemReader::nextText()
{
    return next().toText();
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

void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString tmp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DataFileError(path, QStringLiteral("一時ファイルを作れません（%1）。").arg(f.errorString()));
    const bool written = f.write(bytes) == bytes.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    if (!written) {
        QFile::remove(tmp);
        throw DataFileError(path, QStringLiteral("書き込みに失敗しました。"));
    }
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmp);
        throw DataFileError(path, QStringLiteral("ファイルを置き換えられません。"));
    }
}

void replaceTextFile(const QString& path, const QString& text)
{
    QChar bad;
    const auto bytes = cp932::encode(text, &bad);
    if (!bytes)
        throw DataFileError(path, QStringLiteral("文字「%1」は Shift_JIS（CP932）で保存できません。").arg(bad));
    replaceFile(path, *bytes);
}
