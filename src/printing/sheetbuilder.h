#pragma once
// The worksheet's table built from the worksheet source "プロト.csv": the
// lines of the chosen levels, shuffled, blanked by one of five modes, with
// the column layout of that mode.
#include "modprint.h"

#include <QString>
#include <array>
#include <vector>

// Texts 1..3 of one taken source line.
using SheetLine = std::array<QString, 3>;

// The blank-out modes, numbered as the builder's option buttons.
enum SheetMode {
    ModeAll = 1,          // "すべて印刷"
    ModeOneBlank = 2,     // "問題一カ所"
    ModeTwoBlanks = 3,    // "問題二カ所"
    ModeOneSaying = 4,    // "ことわざ部分を一つ消す"
    ModeTwoSayings = 5,   // "ことわざ部分を二つ消す"
};

// Reads the source, one record of nine items a line, and keeps texts 1..3
// of every record whose level (a whole number 1..8) is selected in
// `levelSelected` (index = level), in file order.  A record whose level is anything else is
// passed over.  An item written without quotes that reads as a number is
// taken as that number in plain digits (012 gives "12").  Throws
// DataFileError when the file is missing or unreadable, or names the first
// line that has not nine items.
std::vector<SheetLine> readSheetSource(const QString& path, const std::array<bool, 9>& levelSelected);

// Fills `block` afresh from the taken lines: the shuffle (2n exchanges, two
// draws each), then the mode's one draw per row, the header row, the row
// numbers "①".."⑮", the column edges and the hand-over settings.  Random
// numbers come from the services' random seam.
void fillSheet(ModPrint& block, std::vector<SheetLine> lines, bool shuffle, int mode);
