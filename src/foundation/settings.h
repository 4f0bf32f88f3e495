#pragma once
#include "state.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace Main1 {
// Reads the path file, the common settings, runs the edition set-up and
// reads the standards table (and the sound list) into the shared state.
// Throws DataFileError with a message that names the file.
void LoadSettings();
}

// Splits item 2 of the common settings: five leading characters that begin
// with a number other than 0 are the site code, the rest the site text.
void splitSiteCode(const QString& item, QString& siteCode, QString& siteText);

// Background colour of the sign-in form and the step menu, from the month.
quint32 seasonColourFor(const QDate& d);

// Whether the program runs from a development folder: its path holds the
// development marker and not the product line's name.
bool isDevFolder(const QString& programFolder);

// The development folder's data root below the root of the program folder's
// drive.
QString devDataRoot(const QString& programFolder);

// The standards table "タイム回数データ.txt" as parsed: line r into index r
// of each array (index 0 the caption line), as many lines as `lines`.
struct StandardsTable {
    int lines = 0;
    std::array<qint32, kStepSlots> passTimeA{};
    std::array<qint32, kStepSlots> passTimeB{};
    std::array<qint32, kStepSlots> targetPoints{};
    std::array<qint16, kStepSlots> targetPlays{};
    std::array<float, kStepSlots> pointRate{};
    std::array<Var, kStepSlots> overdoPlayLimit;
    std::array<Var, kStepSlots> overdoPointLimit;
    std::array<Var, kStepSlots> passJudgeDays;
    std::array<Var, kStepSlots> overdoJudgeDays;
    std::array<Var, kStepSlots> standardsSpare10;
    std::array<Var, kStepSlots> standardsSpare11;
    std::array<Var, kStepSlots> standardsSpare12;
};
// The captions of the standards table's first nine columns, in order, as
// its caption line holds them; the last three columns have none.
QStringList standardsColumnCaptions();
// A column (from 1) in words for messages: "2列目「最低Time」".
QString standardsColumnName(int column);
// The one parse of the standards table, from its text: twelve items a line,
// items 1 to 5 as their types.  Throws DataFileError naming the line (and
// pathForMessages) for a table the arrays cannot take.
StandardsTable parseStandardsTable(const QString& text, const QString& pathForMessages);
// Puts the parsed lines into the shared standards arrays.
void applyStandardsTable(const StandardsTable& t);
// progDataFolder & "タイム回数データ.txt".
QString standardsTablePath();
// Reads the standards table into the standards arrays (index 0 the caption
// line).  Throws DataFileError; the arrays are then unchanged.
void loadStandardsTable(const QString& path);
