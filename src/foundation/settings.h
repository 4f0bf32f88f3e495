#pragma once
// The settings loader run at start-up: it reads the path file
// "パスデータ.txt" beside the program folder for the data root (a
// development folder has a data root of its own), reads the common
// settings, sets the data, program-data and sound folders, and fills the
// shared state from the edition set-up, the standards table and the sound
// list.  Beside it, the small rules it applies: the site code of the common
// settings, the season colour of the screens, and the development folder.
#include <QDate>
#include <QString>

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
