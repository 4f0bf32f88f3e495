#pragma once
// Placing the worksheet on a page: page units run 0..10000 across and down
// the page, and one mapping turns them into twips of the drawing target,
// the preview canvas or the printer.  The ruled table's geometry is plain
// data here, so the printer form only walks it.
#include "cellfit.h"
#include "modprint.h"
#include "platform/twips.h"

#include <QPointF>
#include <vector>

struct PageMapping {
    bool printMode = false;
    double previewScale = 0.63;   // s: the canvas shows the page at 63 %
    double printScale = 0.89;
    double leftMargin = 0.005;    // share of the page width
    double topMargin = 0;
    // The drawing target's width and height in twips, as recorded when the
    // page was set up (before the canvas grew by 3 %; the paper stays A4).
    double W = 0, H = 0;
    // 1.06 × the paper width and 1.05 × the paper height, in twips.
    double PW = 0, PH = 0;

    // Twips from the target's top-left corner of page point (x, y).
    QPointF map(double x, double y) const;
    // The target's font size for a text of `size`.
    double fontSize(int size) const;
    // Pen width in device pixels for a rule of `width`: 1 on the canvas is
    // one pixel, on the printer four.
    int penWidth(int width) const;
    int lineFactor() const { return printMode ? 6 : 1; }
    // Line pitch in twips of the target for a text of `size`.
    double pitch(int size) const;
};

// One step of drawing the ruled table, in drawing order: a cell's text, or
// a rule from (x1, y1) to (x2, y2) in page units.
struct TableStep {
    enum Kind { Cell, Rule } kind = Cell;
    int row = 0, column = 0;   // Cell
    double left = 0;           // Cell: left edge of the text, share of the page width
    double width = 0;          // Cell: share of the page width the text wraps in
    double right = 0;          // Cell: the rule right of the column, share of the page width
    double top = 0;            // Cell: top of the first line, page units
    double bottom = 0;         // Cell: the rule below the row, page units
    int x1 = 0, y1 = 0, x2 = 0;  // Rule
    double y2 = 0;               // Rule
};

struct TableGeometry {
    double rowHeight = 0;      // share of the page height of one row
    std::vector<TableStep> steps;
};

// The room of a cell's text on the page, in twips of the drawing target.
CellRoom cellRoom(const PageMapping& page, const TableStep& cell, double rowHeight);

// The least room on paper between a cell's text and the rule on its right,
// beyond the rule's half width: half a millimetre, and a printer pixel for
// the rounding of the glyphs' edges; in twips.
constexpr double kTextClearanceTwips = 0.5 / 25.4 * twips::kPerInch + twips::kPerInch / 600.0;

// The width of the box a cell's text is measured in, in twips: its share
// of the paper (`cell.width` × `paperWidth`), and no wider than lets the
// printed text end kTextClearanceTwips clear of the rule on its right.  The
// printed text is printScale of the size it was measured at, in a page
// printScale × PW′ wide; in a narrow column 95 % of the column would bring
// it up to the rule.  The same in both modes, so that the preview breaks
// every text where the paper does.
double measuringWidth(const PageMapping& page, const TableStep& cell, double paperWidth);

// The ruled table of rows 0..sheetRows and columns 1..sheetColumns: each
// row's cells, then the rule above the row; the bottom rule; then the
// vertical rules at the column edges.
TableGeometry tableGeometry(const ModPrint& block);
