#include "sheetbuilder.h"

#include "platform/services.h"
#include "platform/textfile.h"

#include <QLocale>
#include <cmath>
#include <utility>

namespace {
constexpr int kItemsPerRecord = 9;
constexpr int kSheetRows = 15;

// The level of a record when it is a whole number 1..8, else 0.
int levelOf(const Var& v)
{
    double n = 0;
    if (v.isNumber()) {
        n = v.toDouble();
    } else if (v.isText()) {
        bool ok = false;
        n = v.toText().trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    } else {
        return 0;
    }
    if (n < 1 || n > 8 || n != std::floor(n))
        return 0;
    return int(n);
}

// A row number from 1 to n: the whole part of n × r + 1.
int drawRow(int n)
{
    return int(std::floor(n * rnd() + 1));
}

QString circled(int i)
{
    static const QString numbers = QStringLiteral("①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳");
    return numbers.mid(i - 1, 1);
}

// The text of a question item.  An unquoted number is taken in plain
// digits (012 gives "12"), also where it is too large to be written without
// an exponent: a number written in digits keeps them, one written with an
// exponent is written out in full.  An unquoted item too large for any
// number stays as written.
QString questionText(const Var& item, const QString& written)
{
    if (!item.isNumber())
        return item.toText();
    const double n = item.toDouble();
    if (!std::isfinite(n))
        return written;
    const QString text = item.toText();
    if (!text.contains(u'e', Qt::CaseInsensitive))
        return text;
    if (written.contains(u'e', Qt::CaseInsensitive))
        return QString::number(n, 'f', QLocale::FloatingPointShortest);
    // The digits as written, without a plus sign, leading zeros or zeros
    // that end a fraction.
    QString digits = written;
    QString sign;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        if (digits.front() == u'-')
            sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    while (digits.size() > 1 && digits.front() == u'0' && digits[1] != u'.')
        digits.remove(0, 1);
    if (digits.startsWith(u'.'))
        digits.prepend(u'0');
    return sign + digits;
}

// Why a line with `count` items is no question line.
QString wrongCount(int count)
{
    return (count < kItemsPerRecord ? QStringLiteral("項目が%1個しかありません。") : QStringLiteral("項目が%1個あります。"))
               .arg(count)
        + QStringLiteral("問題の行には項目が%1個必要です。").arg(kItemsPerRecord);
}

void moveCell(ModPrint::Row& row, int from, int to)
{
    row[size_t(to)] = std::exchange(row[size_t(from)], QString());
}
}

std::vector<SheetLine> readSheetSource(const QString& path, const std::array<bool, 9>& levelSelected)
{
    ItemReader in = ItemReader::open(path);
    std::vector<SheetLine> taken;
    while (!in.atEnd()) {
        Var items[kItemsPerRecord];
        QString written[kItemsPerRecord];
        for (int i = 0; i < kItemsPerRecord; ++i) {
            items[i] = in.next(&written[i]);
            // Each question is one line of nine items.  Read on across the
            // line's end, a short line would take its missing items from the
            // lines after it, and the error would surface lines later.
            if (i + 1 < kItemsPerRecord && in.endedLine())
                throw DataFileError(path, wrongCount(i + 1), in.endLine());
        }
        if (!in.endedLine()) {
            int count = kItemsPerRecord;
            do {
                in.next();
                ++count;
            } while (!in.endedLine());
            throw DataFileError(path, wrongCount(count), in.endLine());
        }
        const int level = levelOf(items[0]);
        if (level == 0 || !levelSelected[size_t(level)])
            continue;
        taken.push_back({questionText(items[1], written[1]), questionText(items[2], written[2]),
                         questionText(items[3], written[3])});
    }
    return taken;
}

void fillSheet(ModPrint& block, std::vector<SheetLine> lines, bool shuffle, int mode)
{
    const int n = int(lines.size());
    block.sheetText.assign(size_t(std::max(n, kSheetRows)) + 1, ModPrint::Row{});
    for (int i = 1; i <= n; ++i)
        for (int k = 0; k < 3; ++k)
            block.sheetText[size_t(i)][size_t(k + 2)] = std::move(lines[size_t(i - 1)][size_t(k)]);

    if (shuffle) {
        for (int e = 0; e < 2 * n; ++e) {
            const int a = drawRow(n);
            const int b = drawRow(n);
            for (int c = 2; c <= 4; ++c)
                std::swap(block.sheetText[size_t(a)][size_t(c)], block.sheetText[size_t(b)][size_t(c)]);
        }
    }

    for (int i = 1; i <= n; ++i) {
        ModPrint::Row& row = block.sheetText[size_t(i)];
        switch (mode) {
        case ModeOneBlank:
            moveCell(row, int(std::floor(3 * rnd() + 2)), 5);
            break;
        case ModeTwoBlanks: {
            const int keep = int(std::floor(3 * rnd() + 2));
            int to = 5;
            for (int c = 2; c <= 4; ++c)
                if (c != keep)
                    moveCell(row, c, to++);
            break;
        }
        case ModeOneSaying:
            moveCell(row, int(std::floor(2 * rnd() + 3)), 5);
            break;
        case ModeTwoSayings:
            moveCell(row, 3, 5);
            moveCell(row, 4, 6);
            break;
        default:
            break;
        }
    }

    static const QString headers[] = {QStringLiteral("１列目"), QStringLiteral("２列目"), QStringLiteral("３列目"),
                                      QStringLiteral("４列目"), QStringLiteral("５列目")};
    block.columnEdges = {};
    if (mode == ModeOneBlank || mode == ModeOneSaying) {
        block.sheetColumns = 5;
        block.columnEdges = {0, 0, 0.05, 0.4, 0.6, 0.8, 1};
    } else if (mode == ModeTwoBlanks || mode == ModeTwoSayings) {
        block.sheetColumns = 6;
        block.columnEdges = {0, 0, 0.05, 0.4, 0.6, 0.8, 0.9, 1};
    } else {
        block.sheetColumns = 4;
        block.columnEdges = {0, 0, 0.05, 0.6, 0.8, 1};
    }
    ModPrint::Row& header = block.sheetText[0];
    for (int c = 2; c <= block.sheetColumns; ++c)
        header[size_t(c)] = headers[c - 2];

    block.sheetRows = kSheetRows;
    for (int i = 1; i <= kSheetRows; ++i)
        block.sheetText[size_t(i)][1] = circled(i);

    block.layoutKind = 2;
    block.portraitFlag = 1;
    block.printCopies = 1;
    block.hidePreview = 0;
    block.autoPrint = 0;
}
