#pragma once
// The print settings block: what the worksheet builder hands to the page
// printer.  It lives for the whole run; only the builder writes it.
#include <QString>
#include <array>
#include <vector>

struct ModPrint {
    // Columns 1..6 of a row: the row number, texts 1..3 as blanked, and the
    // texts the blank-out mode removed.
    static constexpr int kColumns = 7;
    using Row = std::array<QString, kColumns>;

    // Row 0 holds the column headers, rows 1.. one taken source line each.
    // The table grows with the taken lines; a cell never written is empty.
    std::vector<Row> sheetText;
    int sheetRows = 0;        // question rows drawn below the header row
    int sheetColumns = 0;     // 4, 5 or 6
    // Left edge of each column 1..sheetColumns and the right edge of the
    // last (index sheetColumns + 1), as fractions of the page width.
    std::array<double, 8> columnEdges{};
    int layoutKind = 0;       // 2: the ruled table
    int portraitFlag = 0;     // 1: upright
    int printCopies = 0;
    int hidePreview = 0;
    int autoPrint = 0;

    // The text of a cell; "" outside the rows and columns held.
    QString cell(int row, int column) const;
    // A cell to write, growing the table to hold the row.
    QString& at(int row, int column);
};

// The one block of the program.
ModPrint& modPrint();
