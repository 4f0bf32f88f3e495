// The fitting rule: a cell's text at the largest size from 50 down whose
// lines and one spare line stay below the row, with the real measuring box
// on A4 and with scripted line counts for the limits.
#include "printing/cellfit.h"

#include "platform/fonts.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>

namespace {
constexpr double kA4Width = 11906;    // twips
constexpr double kA4Height = 16838;
constexpr double kRowShare = 0.06;    // 15 rows

// The search of one point at a time from 50, as the rule reads, to compare.
int stepwiseSize(LineBreaker& b, const QString& text, double width, double room, const std::function<double(int)>& pitch)
{
    for (int size = kStartSize; size >= 1; --size) {
        const qsizetype lines = b.breakLines(text, width, size, 1000).lines.size();
        if (lines <= kMaxCellLines && (lines + 1) * pitch(size) < room)
            return size;
    }
    return 1;
}

// Lines given by the size alone.
class ScriptedBreaker : public LineBreaker {
public:
    explicit ScriptedBreaker(std::function<int(int)> lines) : lines_(std::move(lines)) {}
    BrokenText breakLines(const QString&, double, int size, int) override
    {
        ++calls;
        BrokenText b;
        for (int i = 0; i < lines_(size); ++i)
            b.lines << QStringLiteral("line%1").arg(i + 1);
        return b;
    }
    int calls = 0;

private:
    std::function<int(int)> lines_;
};

const QString kLong = QStringLiteral("春はあけぼの。やうやう白くなりゆく山ぎは、少し明かりて、紫だちたる雲の細くたなびきたる。");
// Texts the fitting must size as the one-point search does: Japanese that
// breaks between most characters, and words with blanks and a word too long
// for a narrow column, which break at blanks or anywhere.
const QString kTexts[] = {
    kLong,
    QStringLiteral("Mt. Fuji 3776m, the highest peak; Antidisestablishmentarianism 富士山 と 琵琶湖 (Lake Biwa)"),
};
}

TEST(CellFit, SizesOnA4InBothModes)
{
    // Column 2 of the four-column layout (0.05..0.6) and column 4 (0.8..1).
    const double wide = 0.95 * 0.55 * kA4Width;
    const double narrow = 0.95 * 0.2 * kA4Width;
    struct Case { const char* text; double width; int size; int lines; };
    const Case cases[] = {
        {"", narrow, 20, 1},                                 // an empty cell still shrinks to 20
        {"東京都", narrow, 20, 1},                            // one line at 20
        {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ０１２３４５６７８９あいう", wide, 13, 2},
    };
    TextLayoutBreaker box{QFont(uiFontFamily())};
    for (double scale : {1.0, 0.63}) {
        const double room = kRowShare * scale * kA4Height;
        auto pitch = [scale](int size) { return size * 25.0 * scale; };
        for (const Case& c : cases) {
            const CellFit fit = fitCell(box, QString::fromUtf8(c.text), c.width, {room, room}, pitch);
            EXPECT_EQ(fit.size, c.size) << c.text << " at " << scale;
            EXPECT_EQ(fit.lines.size(), c.lines) << c.text;
            EXPECT_EQ(fit.lines.join(QString()), QString::fromUtf8(c.text));
            EXPECT_FALSE(fit.cut);
        }
    }
}

TEST(CellFit, LinesBreakWhereTheDisplayLineChanges)
{
    TextLayoutBreaker box{QFont(uiFontFamily())};
    // Forty full-width characters in a box of 23 of them at size 13.
    const QString text = kLong.left(40);
    const QStringList lines = box.breakLines(text, 23.5 * 260, 13, 40).lines;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), text);
    EXPECT_LE(lines[0].size(), 23);
    EXPECT_GE(lines[0].size(), 20);
    EXPECT_EQ(box.breakLines(QString(), 1000, 13, 40).lines, QStringList{QString()});
}

TEST(CellFit, EachLineBreakStartsALineThatTheFittingCounts)
{
    // A spreadsheet's line break in a cell, LF or CR LF (a lone CR too),
    // starts a new line; a break at the end starts none.  Lines are the
    // texts between the breaks, as drawn.
    const double column = 0.95 * 0.55 * kA4Width;
    const CellRoom row{kRowShare * kA4Height, (kRowShare - 0.01) * kA4Height};
    QStringList many;
    for (int i = 1; i <= 42; ++i)
        many << QString::number(i);
    struct Case { QString text; int size; QStringList lines; };
    const Case cases[] = {
        {QStringLiteral("東京\n大阪\n名古屋"), 10, {"東京", "大阪", "名古屋"}},
        {QStringLiteral("東京\r\n大阪\r\n名古屋"), 10, {"東京", "大阪", "名古屋"}},
        {QStringLiteral("東京\r大阪"), 13, {"東京", "大阪"}},
        {QStringLiteral("東京\r\n\r\n大阪"), 10, {"東京", "", "大阪"}},
        {QStringLiteral("東京\r\n"), 20, {"東京"}},
        {QStringLiteral("\n"), 20, {""}},
        // Forty-two lines fit at no size: at size 1, the 33 lines that end
        // above the rule below the row.
        {many.join(QStringLiteral("\r\n")), 1, many.mid(0, 33)},
    };
    TextLayoutBreaker box{QFont(uiFontFamily())};
    for (const Case& c : cases) {
        const CellFit fit = fitCell(box, c.text, column, row, [](int size) { return size * 25.0; });
        EXPECT_EQ(fit.size, c.size) << c.text.toStdString();
        EXPECT_EQ(fit.lines, c.lines) << c.text.toStdString();
    }
    // A break inside a text that also wraps: the wrapped lines, then the
    // line after the break.
    const QString wrapped = kLong.left(40) + QStringLiteral("\r\n東京");
    const QStringList lines = box.breakLines(wrapped, 23.5 * 260, 13, 40).lines;
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0] + lines[1], kLong.left(40));
    EXPECT_EQ(lines[2], QStringLiteral("東京"));
}

TEST(CellFit, GivesTheSizeOfTheOnePointSearchWithFewMeasurements)
{
    TextLayoutBreaker box{QFont(uiFontFamily())};
    struct Column { double scale, share; };
    std::vector<Column> columns;
    for (double scale : {1.0, 0.63})
        for (double share : {0.05, 0.1, 0.2, 0.35, 0.55})
            columns.push_back({scale, share});
    for (const QString& source : kTexts) {
        SCOPED_TRACE(source.toStdString());
        int cells = 0;
        long layouts = 0, stepwiseLayouts = 0;
        for (const Column& c : columns) {
            // The page of the printer, or of the preview in whole pixels.
            const double room = kRowShare * (c.scale == 1 ? kA4Height : std::round(c.scale * kA4Height / 15) * 15);
            auto pitch = [&c](int size) { return size * 25.0 * c.scale; };
            const double width = 0.95 * c.share * kA4Width;
            for (int length = 0; length <= source.size(); length += 3) {
                const QString text = source.left(length);
                long before = box.layouts();
                const CellFit fit = fitCell(box, text, width, {room, room}, pitch);
                layouts += box.layouts() - before;
                ++cells;
                before = box.layouts();
                const int expected = stepwiseSize(box, text, width, room, pitch);
                stepwiseLayouts += box.layouts() - before;
                EXPECT_EQ(fit.size, expected) << length << " characters in " << c.share << " at " << c.scale;
                if (!fit.cut) {
                    EXPECT_EQ(fit.lines, box.breakLines(text, width, fit.size, 1000).lines);
                }
            }
        }
        // Fewer layouts than one per size tried from 50 down; for Japanese,
        // whose width bounds the lines, far fewer.
        EXPECT_LT(layouts, stepwiseLayouts);
        if (source == kLong) {
            EXPECT_LE(layouts, 3 * cells);
        }
    }
}

TEST(CellFit, WhatFitsAtNoSizeIsCutAtSizeOne)
{
    struct Case { const char* what; int lines; CellRoom room; int kept; };
    const Case cases[] = {
        // 45 lines in an A4 row: at size 1, 39 lines and the spare one fit.
        {"too many lines for the row", 45, {1010.28, 1010.28}, 39},
        // The same row whose text starts 1 % of the page below the rule
        // above it: 33 lines end above the rule below.
        {"lines kept above the rule below", 45, {1010.28, 841.9}, 33},
        // A row with room for hundreds of lines still keeps at most 40.
        {"more lines than the steps hold", 41, {1e6, 1e6}, 40},
    };
    for (const Case& c : cases) {
        ScriptedBreaker b([&c](int) { return c.lines; });
        const CellFit fit = fitCell(b, QStringLiteral("x"), 100, c.room, [](int size) { return size * 25.0; });
        EXPECT_EQ(fit.size, 1) << c.what;
        EXPECT_TRUE(fit.cut) << c.what;
        EXPECT_EQ(fit.lines.size(), c.kept) << c.what;
        EXPECT_EQ(fit.lines.value(0), QStringLiteral("line1")) << c.what;
        EXPECT_LE(b.calls, 50) << c.what;
    }
    // 40 lines fit when the row has room for them.
    ScriptedBreaker forty([](int) { return 40; });
    const CellFit fit = fitCell(forty, QStringLiteral("x"), 100, {1e6, 1e6}, [](int size) { return size * 25.0; });
    EXPECT_EQ(fit.size, 50);
    EXPECT_FALSE(fit.cut);
}

TEST(CellFit, EachAttemptIsAnnounced)
{
    ScriptedBreaker b([](int size) { return size > 15 ? 3 : 2; });
    int announced = 0;
    const CellFit fit = fitCell(b, QStringLiteral("x"), 100, {1010.28, 1010.28}, [](int size) { return size * 25.0; },
                                [&announced] { ++announced; });
    EXPECT_EQ(fit.size, 13);
    EXPECT_EQ(announced, b.calls);
    EXPECT_GE(announced, 1);
}
