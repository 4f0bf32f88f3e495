#pragma once
// The standards editor's check of a save.  The editor writes its own
// caption line and every cell as it stands, without quotes
// (foundation/standardstable.h), so a save is checked first: a cell that
// would break the file's item structure, a step value the shared arrays
// cannot take, or more step rows than they hold is refused with a message
// naming the row and the column.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct StandardsTable;

// Why the rows cannot be saved, in Japanese, or nothing when they can:
// more than 35 step rows; a cell holding a comma, a double quote or a line
// break; a cell of items 1 to 5 that is not a number; or a table the
// settings loader would refuse (a value out of its type's range).  When the
// rows can be saved and `parsed` is given, it receives the table that the
// settings loader makes of the saved text, read over the values it holds
// (indexes past the table's last line keep them).
std::optional<QString> standardsSaveProblem(const std::vector<QStringList>& rows,
                                            StandardsTable* parsed = nullptr);
