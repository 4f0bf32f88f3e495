#pragma once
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
