#pragma once
// The standards table as the editor's grid holds it: one row of twelve cell
// texts per step, and the table text the editor writes.  The editor writes
// its own caption line and every cell as it stands, without quotes, so a
// save is checked first: a cell that would break the file's item structure,
// a step value the shared arrays cannot take, or more step rows than they
// hold is refused with a message naming the row and the column.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct StandardsTable;

constexpr int kStandardsItems = 12;

// The nine captions of the first nine columns, in order.
QStringList standardsCaptions();

// The help text of a grid column (0..12), for the newer or older revision:
// its lines joined by CR LF; empty for columns 0 and 10..12.
QString standardsColumnHelp(int column, bool olderRevision);

// The table as the editor read it.  Line 0, the captions, is read and
// dropped.
struct StandardsFile {
    // The step lines, each item as the text it reads as (an unquoted 0030
    // reads as the number 30).
    std::vector<QStringList> rows;
    // The same items with their characters as they stand in the file
    // (without quotes): what a cell nobody changed is written back as.
    std::vector<QStringList> asRead;
    // The whole file as read, to tell whether another machine has saved
    // it since.
    QByteArray bytes;
};
// Throws DataFileError.
StandardsFile readStandardsFile(const QString& path);

// The file text for the step rows: the caption line, then one line per
// row, twelve items separated by commas, every line closed by CR LF.
QString standardsText(const std::vector<QStringList>& rows);

// Why the rows cannot be saved, in Japanese, or nothing when they can:
// more than 35 step rows; a cell holding a comma, a double quote or a line
// break; a cell of items 1 to 5 that is not a number; or a table the
// settings loader would refuse (a value out of its type's range).  When the
// rows can be saved and `parsed` is given, it receives the table that the
// settings loader makes of the saved text.
std::optional<QString> standardsSaveProblem(const std::vector<QStringList>& rows,
                                            StandardsTable* parsed = nullptr);
