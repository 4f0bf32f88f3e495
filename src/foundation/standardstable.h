#pragma once
// The standards table "タイム回数データ.txt" of the edition's data folder:
// line 0 the column captions, line r step r, twelve items a line.  This
// module is the one place that reads and writes it.  The settings loader
// takes its typed values into the shared state (G.standards); the teacher's
// editor takes each item's text, and its characters as they stand, so that
// a cell nobody changed is written back as the file held it.
#include "state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

constexpr int kStandardsItems = 12;

// The table's path in a data folder (ending in a separator):
// dataFolder & "タイム回数データ.txt".
QString standardsTablePath(const QString& dataFolder = G.progDataFolder);

// The captions of the first nine columns, in order, as the caption line
// holds them; the last three columns have none.
QStringList standardsColumnCaptions();
// A column (from 1) in words for messages: "2列目「最低Time」".
QString standardsColumnName(int column);

// The typed values of the table's text: line r into index r of each array
// (index 0 the caption line), items 1 to 5 as their types, items 6 to 12 as
// they stand; indexes past the last line keep the values of `over`.
// Throws DataFileError naming the line and the column (and
// pathForMessages) for a table the arrays cannot take.
StandardsTable parseStandardsTable(const QString& text, const QString& pathForMessages,
                                   const StandardsTable& over = StandardsTable());
// Reads the standards table into G.standards.  Throws DataFileError; the
// shared values are then unchanged.
void loadStandardsTable(const QString& path);

// The table as the editor reads it.  Line 0, the captions, is read and
// dropped.  No value is checked against the shared arrays' types here: the
// editor shows whatever the file holds, and its save is checked.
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
// Throws DataFileError when the file cannot be read or a line is short.
StandardsFile readStandardsFile(const QString& path);

// The file text for the step rows: the caption line, then one line per
// row, twelve items separated by commas, every cell as it stands and
// without quotes, every line closed by CR LF.
QString standardsText(const std::vector<QStringList>& rows);
