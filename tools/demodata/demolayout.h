#pragma once
#include <QDateTime>
#include <QString>

// Lays out a complete demo installation in demoFolder: the path file, the
// data root "data/" with its settings, roster, tables and sounds (the sound
// list and its WAV files), and one program folder per edition.  The programs are copied from programsFolder when it
// is not empty (tests leave it empty); the region files come from the
// editions' sources.  The sample plays of three weeks all lie before
// laidOutAt.  Throws DataFileError.
void layOutDemo(const QString& demoFolder, const QString& programsFolder, const QString& editionsSource,
                const QDateTime& laidOutAt = QDateTime::currentDateTime());
