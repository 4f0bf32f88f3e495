/*
 * Maps page units to twips of the preview canvas or the printer, gives font sizes, pen widths and
 * line pitches for each mode, and lays out the ruled table as a list of cell and rule steps.
 */
#include "pagelayout.h"

#include "platform/printer.h"
#include "platform/surface.h"
#include "platform/twips.h"

#include <algorithm>
#include <cmath>

namespace {
// A page coordinate held as a 16-bit whole number.
int wholeUnits(double v)
{
    // Rounds to the nearest whole number, halves away from zero.
    return int(std::lround(v));
}
}

QPointF PageMapping::map(double x, double y) const
{
    // In print mode x = 5000 lands at 0.89 × PW × 0.505.
    if (printMode)
        return {printScale * PW * (leftMargin + x / 10000), printScale * PH * (topMargin + y / 10000)};
    return {W * (leftMargin + x / 10000), H * (topMargin + y / 10000)};
}

double PageMapping::fontSize(int size) const
{
    // The preview draws text at 0.9 × 0.63 = 0.567 of the size.
    return printMode ? printScale * size : 0.9 * previewScale * size;
}

int PageMapping::penWidth(int width) const
{
    // Width 1 gives 1 × 6 × 0.6 = 3.6, rounded to 4, when printing, and 0.6, rounded to 1, in
    // preview.
    return int(std::lround(width * lineFactor() * 0.6));
}

double PageMapping::pitch(int size) const
{
    // Size 12 gives 300 twips, and 189 in preview.
    const double p = size * 300.0 / 12;
    return printMode ? p : p * previewScale;
}

CellRoom cellRoom(const PageMapping& page, const TableStep& cell, double rowHeight)
{
    return {rowHeight * page.H, (cell.bottom - cell.top) / 10000 * page.H};
}

double measuringWidth(const PageMapping& page, const TableStep& cell, double paperWidth)
{
    PageMapping paper = page;
    // Measuring always uses the printer mapping, so preview and paper break lines alike.
    paper.printMode = true;
    // The printed rule's half width, in twips.
    const double halfRule = paper.penWidth(1) / 2.0 * twips::kPerInch / Printer::dpi;
    const double printed = paper.printScale * paper.PW * (cell.right - cell.left) - halfRule - kTextClearanceTwips;
    // The box is never negative and never wider than the cell's share of the paper.
    return std::clamp(printed / paper.printScale, 0.0, cell.width * paperWidth);
}

TableGeometry tableGeometry(const ModPrint& block)
{
    TableGeometry g;
    const int rows = block.sheetRows;
    // Column c + 1 must lie in columnEdges, which caps columns at 6.
    const int columns = std::min(block.sheetColumns, int(block.columnEdges.size()) - 2);
    if (rows <= 0 || columns <= 0)
        return g;
    // With 15 rows each row takes 0.06 of the page height.
    g.rowHeight = 0.9 / rows;
    const double tableTop = 0.1;
    auto rule = [&g](double x1, double y1, double x2, double y2) {
        TableStep s;
        s.kind = TableStep::Rule;
        s.x1 = wholeUnits(x1);
        s.y1 = wholeUnits(y1);
        s.x2 = wholeUnits(x2);
        s.y2 = y2;
        g.steps.push_back(s);
    };
    for (int r = 0; r <= rows; ++r) {
        // Row 0, the header, starts one row above tableTop: with 15 rows at 400 page units.
        const double top = 10000 * (tableTop + (r - 1) * g.rowHeight);
        for (int c = 1; c <= columns; ++c) {
            TableStep s;
            s.kind = TableStep::Cell;
            s.row = r;
            s.column = c;
            s.left = block.columnEdges[size_t(c)] + 0.01;
            s.width = 0.95 * (block.columnEdges[size_t(c) + 1] - block.columnEdges[size_t(c)]);
            s.right = block.columnEdges[size_t(c) + 1];
            s.top = top;
            // A cell ends 100 units above the next row's top, where that row's rule lies.
            s.bottom = top + 10000 * g.rowHeight - 100;
            g.steps.push_back(s);
        }
        rule(0, top - 100, 10000, top - 100);
    }
    const double bottom = 10000 * (tableTop + rows * g.rowHeight) - 100;
    rule(0, bottom, 10000, bottom);
    const double ruleTop = 10000 * (tableTop - g.rowHeight) - 100;
    for (int c = 1; c <= columns + 1; ++c) {
        const double x = std::round(10000 * block.columnEdges[size_t(c)]);
        rule(x, ruleTop, x, bottom);
    }
    return g;
}
