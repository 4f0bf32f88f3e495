// The page mapping of both modes, the text sizes and pen widths, and the
// ruled table's geometry.
#include "printing/pagelayout.h"
#include "printing/sheetbuilder.h"

#include <gtest/gtest.h>

namespace {
constexpr double kA4Width = 11906;    // twips
constexpr double kA4Height = 16838;

PageMapping preview()
{
    PageMapping m;
    m.W = 7500;
    m.H = 10605;
    m.PW = 1.06 * kA4Width;
    m.PH = 1.05 * kA4Height;
    return m;
}

PageMapping print()
{
    PageMapping m = preview();
    m.printMode = true;
    m.W = kA4Width;
    m.H = kA4Height;
    return m;
}
}

TEST(PageMapping, PlacesPagePointsOnTheCanvasAndOnThePaper)
{
    struct Case { bool printMode; double x, y, X, Y; };
    const Case cases[] = {
        {false, 0, 0, 0.005 * 7500, 0},
        {false, 10000, 10000, 1.005 * 7500, 10605},
        {false, 5000, 300, 0.505 * 7500, 0.03 * 10605},
        {true, 0, 0, 0.89 * 1.06 * kA4Width * 0.005, 0},
        {true, 10000, 9900, 0.89 * 1.06 * kA4Width * 1.005, 0.89 * 1.05 * kA4Height * 0.99},
    };
    for (const Case& c : cases) {
        const QPointF p = (c.printMode ? print() : preview()).map(c.x, c.y);
        EXPECT_NEAR(p.x(), c.X, 1e-6) << c.printMode << ' ' << c.x;
        EXPECT_NEAR(p.y(), c.Y, 1e-6) << c.printMode << ' ' << c.y;
    }
}

TEST(PageMapping, TextSizesPitchesAndPenWidthsOfBothModes)
{
    const PageMapping v = preview();
    const PageMapping p = print();
    EXPECT_DOUBLE_EQ(v.fontSize(20), 0.9 * 0.63 * 20);
    EXPECT_DOUBLE_EQ(p.fontSize(20), 0.89 * 20);
    EXPECT_DOUBLE_EQ(v.pitch(20), 500 * 0.63);
    EXPECT_DOUBLE_EQ(p.pitch(20), 500);
    // A rule of width 1: one pixel on the canvas, four printer pixels.
    EXPECT_EQ(v.penWidth(1), 1);
    EXPECT_EQ(p.penWidth(1), 4);
    EXPECT_EQ(p.lineFactor(), 6);
    EXPECT_EQ(v.lineFactor(), 1);
}

TEST(TableGeometry, RulesAndCellsOfEachLayout)
{
    struct Case { int mode; std::vector<int> verticals; };
    const Case cases[] = {
        {ModeAll, {0, 500, 6000, 8000, 10000}},
        {ModeOneBlank, {0, 500, 4000, 6000, 8000, 10000}},
        {ModeTwoSayings, {0, 500, 4000, 6000, 8000, 9000, 10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ModPrint block;
        fillSheet(block, {}, false, c.mode);
        const TableGeometry g = tableGeometry(block);
        EXPECT_DOUBLE_EQ(g.rowHeight, 0.06);
        const int columns = int(c.verticals.size()) - 1;

        std::vector<int> horizontals, verticals, cellTops;
        int cells = 0;
        for (const TableStep& s : g.steps) {
            if (s.kind == TableStep::Cell) {
                ++cells;
                if (s.column == 1)
                    cellTops.push_back(int(std::lround(s.top)));
                // A row's cells come before the rule above it.
                EXPECT_EQ(horizontals.size(), size_t(s.row)) << s.row;
                continue;
            }
            if (s.x1 == s.x2) {
                verticals.push_back(s.x1);
                EXPECT_EQ(s.y1, 300);
                EXPECT_NEAR(s.y2, 9900, 1e-6);
            } else {
                EXPECT_EQ(s.x1, 0);
                EXPECT_EQ(s.x2, 10000);
                EXPECT_NEAR(s.y2, s.y1, 1e-6);
                horizontals.push_back(s.y1);
            }
        }
        EXPECT_EQ(cells, 16 * columns);
        EXPECT_EQ(verticals, c.verticals);
        std::vector<int> expectedRules, expectedTops;
        for (int r = 0; r <= 15; ++r) {
            expectedTops.push_back(400 + 600 * r);
            expectedRules.push_back(300 + 600 * r);
        }
        expectedRules.push_back(9900);
        EXPECT_EQ(horizontals, expectedRules);
        EXPECT_EQ(cellTops, expectedTops);
        EXPECT_EQ(cellTops[1], 1000);
        EXPECT_EQ(cellTops[15], 9400);
    }

    // Each cell's text starts 0.01 of the page inside its column and wraps in
    // 95 % of the column's width.
    ModPrint block;
    fillSheet(block, {}, false, ModeAll);
    for (const TableStep& s : tableGeometry(block).steps) {
        if (s.kind != TableStep::Cell || s.row != 3)
            continue;
        const double left[] = {0, 0, 0.05, 0.6, 0.8};
        const double right[] = {0, 0.05, 0.6, 0.8, 1};
        EXPECT_DOUBLE_EQ(s.left, left[s.column] + 0.01);
        EXPECT_DOUBLE_EQ(s.width, 0.95 * (right[s.column] - left[s.column]));
    }
}

TEST(TableGeometry, TextsAreMeasuredToEndHalfAMillimetreClearOfTheRuleOnPaper)
{
    // Every column of every layout: a line as wide as the measuring box,
    // printed at 0.89 of its size from the cell's left, ends at least half a
    // millimetre (and half the four-pixel rule) before the rule on its
    // right.  Where 95 % of the column leaves that much, the box is 95 % of
    // the column; the narrow columns of the six-column layouts, and the
    // number column, are measured narrower.
    const double halfMillimetre = 0.5 / 25.4 * 1440;
    const double halfRule = 2 * 1440 / 600.0;
    struct Case { int mode; int column; bool narrowed; };
    const Case cases[] = {
        {ModeAll, 1, true},       {ModeAll, 2, false},       {ModeAll, 3, false},       {ModeAll, 4, false},
        {ModeOneBlank, 2, false}, {ModeOneBlank, 5, false},  {ModeTwoSayings, 2, false}, {ModeTwoSayings, 4, false},
        {ModeTwoSayings, 5, true}, {ModeTwoSayings, 6, true}, {ModeTwoBlanks, 6, true},
    };
    for (const PageMapping& page : {preview(), print()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", column " << c.column << ", print mode "
                                            << page.printMode);
            ModPrint block;
            fillSheet(block, {}, false, c.mode);
            for (const TableStep& s : tableGeometry(block).steps) {
                if (s.kind != TableStep::Cell || s.row != 1 || s.column != c.column)
                    continue;
                const double box = measuringWidth(page, s, kA4Width);
                const PageMapping paper = print();
                const double textEnd = paper.map(10000 * s.left, 0).x() + 0.89 * box;
                const double rule = paper.map(10000 * s.right, 0).x();
                EXPECT_LE(textEnd, rule - halfRule - halfMillimetre);
                if (c.narrowed)
                    EXPECT_LT(box, s.width * kA4Width);
                else
                    EXPECT_DOUBLE_EQ(box, s.width * kA4Width);
            }
        }
    }
}

TEST(TableGeometry, AnEmptyBlockDrawsNothing)
{
    EXPECT_TRUE(tableGeometry(ModPrint()).steps.empty());
}
