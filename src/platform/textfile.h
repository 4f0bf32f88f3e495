#pragma once
// Every data file of the system is a CP932 text of items separated by commas
// or line ends; a text item may stand in double quotes.  This module is the
// one place that reads and writes them.
#include "variant.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

// A data file that cannot be read or written as the program needs it.  The
// message is Japanese and names the file, so that whoever looks after the
// files can mend it by hand.
class DataFileError : public std::runtime_error {
public:
    DataFileError(const QString& path, const QString& reason, int line = 0, int item = 0);
    QString path() const { return path_; }
    QString reason() const { return reason_; }
    int line() const { return line_; }
    // The item's place on its line (from 1), 0 when no item is meant.
    int item() const { return item_; }
    // The same error, with the field it concerns named in words (a column
    // and its caption); the message puts it after the line.
    DataFileError inField(const QString& field) const;
    QString field() const { return field_; }
    // "ファイル「…」を読み込めません。" with the line and the reason.
    QString message() const;
    // Same text, for files that were being written.
    QString writeMessage() const;

private:
    QString path_, reason_, field_;
    int line_;
    int item_;
};

namespace cp932 {
// Characters that CP932 holds under another code point (WAVE DASH and the
// like) are swapped for their CP932 twins first.
QString toCp932Twins(const QString& s);
// Encodes; nullopt and the first character that CP932 cannot hold otherwise.
std::optional<QByteArray> encode(const QString& s, QChar* bad = nullptr);
// Decodes; nullopt and the offset of the first bad byte otherwise.
std::optional<QString> decode(const QByteArray& bytes, qsizetype* badOffset = nullptr);
// The bytes before a DOS end-of-file mark (0x1A) that ends the file, with
// only blanks and line ends after it; other bytes as they are.
QByteArray beforeEndMark(const QByteArray& bytes);
// Bytes of a text cut or padded with blanks to exactly n bytes, never
// splitting a double-byte character (a cut one becomes a blank).
QByteArray fixedBytes(const QString& s, int n);
}

// Reads a whole data file.  Never blocks: a FIFO, a device or a folder is
// refused.  Throws DataFileError with the reason in Japanese.
QByteArray readDataFile(const QString& path);
// The decoded text of a whole data file, up to a final DOS end-of-file
// mark; throws DataFileError when it is missing, unreadable, not a regular
// file or not CP932.
QString readDataFileText(const QString& path);
// The same of a data file's bytes already read (path for the messages).
QString dataFileText(const QByteArray& bytes, const QString& path);

// Reads the items of one data file in order.  Items are separated by commas
// or line ends; an empty line between items is an empty item, and blank
// lines at the end of the file are ignored.  next() types an item by how it
// is written: unquoted numeric text ("12", "-3.5", "1e3") is a number, any
// other item a text (a quoted "12" too), an empty one empty; nextText()
// reads a text item.
class ItemReader {
public:
    // Reads and decodes the whole file; throws DataFileError when it is
    // missing, unreadable or not CP932.
    static ItemReader open(const QString& path);
    ItemReader(const QString& text, const QString& pathForMessages);

    // True when nothing but blanks and line ends is left.
    bool atEnd() const;
    // The next item, typed as above (an unquoted numeric item is a number);
    // throws DataFileError when the file has ended.  *asText, when
    // given, receives the item's characters as they stand in the file.
    Var next(QString* asText = nullptr);
    // Typed reads: a text counts by the number it begins with ("12ab" is
    // 12, "ab" is 0, as Var::toDouble), and whole-number types round halves
    // to even (2.5 is 2, 3.5 is 4); a value out of the type's range throws
    // DataFileError.
    qint32 nextInt32();
    qint16 nextInt16();
    float nextSingle();
    // The same conversions of the last item read: a value out of range
    // throws DataFileError for it, saying too large or too small, with the
    // type's range and the item as the file writes it.
    qint32 toInt32(const Var& v) const;
    qint16 toInt16(const Var& v) const;
    float toSingle(const Var& v) const;
    // A text item: its characters as they stand, quoted or not, so an
    // unquoted 00012 stays "00012".
    QString nextText();
    // Whether the last item read stood in double quotes.
    bool quoted() const { return quoted_; }
    // The value that the characters s have as an item without quotes.
    static Var unquotedValue(const QString& s);

    // Line (from 1) on which the last item read starts, and its place on
    // that line (from 1).
    int line() const { return itemLine_; }
    int item() const { return itemOnLine_; }
    // Whether the last item read ended its line (a line end or the end of
    // the file came after it, not a comma), and the line on which it ended
    // (a quoted text may run over several lines).
    bool endedLine() const { return !afterComma_; }
    int endLine() const { return lastItemEndLine_; }
    const QString& path() const { return path_; }
    // Throws DataFileError for the last item read, with its line and place.
    [[noreturn]] void fail(const QString& reason) const;

private:
    QString text_, path_;
    qsizetype pos_ = 0;
    int curLine_ = 1;
    int itemLine_ = 0;
    int lastItemEndLine_ = 0;   // the line on which the last item read ended
    int itemOnLine_ = 0;
    int itemsOnLine_ = 0;
    bool afterComma_ = false;
    bool quoted_ = false;
    QString written_;           // the last item's characters, without quotes
    void skipBlanks();
    [[noreturn]] void failOutOfRange(double v, const QString& range) const;
};

// Builds a file of items as ItemReader reads them back: texts in double
// quotes, numbers bare, items separated by commas, lines ended by CR LF.
class ItemWriter {
public:
    ItemWriter& text(const QString& s);
    ItemWriter& number(double n);
    // A text written as it stands, without quotes (for files whose writer
    // uses no quotes); it must hold no comma or line end.
    ItemWriter& bare(const QString& s);
    ItemWriter& item(const Var& v);
    ItemWriter& endLine();
    const QString& result() const { return out_; }

private:
    QString out_;
    bool lineStarted_ = false;
    void sep();
};

// Replaces a file whole: writes a temporary file in the same folder, flushes
// it to disk and renames it over the old one, so readers see either the old
// or the new content, never a half-written file.  The new file keeps the old
// one's mode and group, and its owner where this account may set it; when
// the group cannot be kept (this account is not in it), nothing is replaced.
// Throws DataFileError.
void replaceFile(const QString& path, const QByteArray& bytes);
// Same, encoding the text as CP932 first; a character that CP932 cannot hold
// throws before anything is written.  Returns the bytes written.
QByteArray replaceTextFile(const QString& path, const QString& text);
