#pragma once
// The common settings "共通データ.txt" of the data root: ten items, all of
// which must be present, shared by every edition under that data root.
// This module is the one place that knows the file and where each item
// stands in it; the settings loader reads it at start-up, the older
// revision's teacher panel reads and rewrites item 5 and the demo
// installation writes it.
#include "platform/variant.h"

#include <QString>
#include <array>

// Places of the items in the file, from 1.
enum CommonSettingsItem {
    kCommonSchoolYearStartMonth = 1,   // month in which the school year starts
    kCommonSite = 2,                   // site code and site text
    kCommonShowFlag2Learners = 3,      // 1: learners of display flag 2 are listed
    kCommonNoEffect = 4,               // read; it has no effect
    kCommonKeyFileFolder = 5,          // older revision: the key-file folder
    kCommonTeacherPassword = 6,        // newer revision: the teacher password
    // 7 to 10 are read and not used.
};
constexpr int kCommonSettingsItems = 10;

// dataRoot & "共通データ.txt".
QString commonSettingsPath(const QString& dataRoot);

// The ten items as read, or as set for writing (all empty at first).
class CommonSettings {
public:
    // The item at a place (1..10), typed by how it is written: an unquoted
    // numeric item is a number, any other a text (a quoted "123" too).
    const Var& value(int item) const { return items_[size_t(item - 1)].value; }
    // The item's characters as they stand in the file, quoted or not (an
    // unquoted 00012 stays "00012").
    const QString& text(int item) const { return items_[size_t(item - 1)].text; }
    // Sets the item at a place (1..10); its characters are a text as it
    // stands and a number in plain decimal text.
    void set(int item, const Var& value);

private:
    struct Item {
        Var value;
        QString text;
    };
    std::array<Item, kCommonSettingsItems> items_;
    friend CommonSettings readCommonSettings(const QString& dataRoot);
};

// Reads the ten items.  Throws DataFileError when the file cannot be read or
// holds fewer than ten items.
CommonSettings readCommonSettings(const QString& dataRoot);

// Item 5, the remembered key-file folder, as its characters stand.  Throws
// DataFileError as readCommonSettings does.
QString readKeyFileFolder(const QString& dataRoot);

// Writes the ten items, one item a line: a text in double quotes, a number
// with its characters (the site code 00012 as read must not come back as
// 12), an empty item as an empty line.  The file is replaced whole
// (temporary file, then rename), so a failure leaves the old file.  Throws
// DataFileError.
void writeCommonSettings(const QString& dataRoot, const CommonSettings& settings);

// Rewrites the file with item 5 = folder and the other nine items as read,
// as writeCommonSettings writes them.  Throws DataFileError.
void writeKeyFileFolder(const QString& dataRoot, const QString& folder);
