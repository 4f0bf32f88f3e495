#pragma once
// What the teacher's grade-record browser lists: one line per record of the
// grade file whose step is not 0, in record order, and the roster as the
// browser reads it (every learner, whatever the display flag).  Nothing
// here needs a widget; a line's text is made only when it is shown.
#include "foundation/state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct BrowserRoster {
    // By learner number 0..5000: the trimmed name, and the full-width grade
    // label of school grades 0..10 ("" for others and for numbers not in
    // the roster).
    std::vector<QString> names = std::vector<QString>(kLearnerSlots);
    std::vector<QString> gradeLabels = std::vector<QString>(kLearnerSlots);
    // Chooser items in roster order: the number, " /  " and the name.
    QStringList chooser;
    // The file's problems, as one message ("" when there were none).
    QString problems;

    QString nameOf(int learner) const;
    QString gradeLabelOf(int learner) const;
};

// Reads the roster for the school year (the school grade is school year −
// birth year − 6).
BrowserRoster readBrowserRoster(const QString& rosterPath, int schoolYear);

// A chooser item, and the learner a chooser text names: the number before
// its first "/", rounded half to even; 0 when the text has no "/" or no
// number there.
QString chooserItem(int learner, const QString& name);
int chooserLearner(const QString& text);

// Where this site's records are told from others': the site text is shown
// for records whose site tag equals the site code, "他塾" for the rest
// (every record while the site has no code).
struct SiteMark {
    bool hasCode = false;
    std::array<char, 5> code{};
    QString text;
};
SiteMark siteMarkFromState();

// One record's line.  The record number and the learner number stand
// right-aligned, the number in `numberWidth` characters and the learner in
// four, the result in five; a wider number is shown whole, never cut, so
// a line always names its own record.
QString recordLine(qint64 record, int numberWidth, const GradeRecord& g, const BrowserRoster& roster,
                   const SiteMark& site);

class RecordListing {
public:
    // Takes the grade file's whole records; lists those whose step is not 0.
    void setRecords(QByteArray records);
    int count() const { return int(lines_.size()); }
    // The record number of a line (from 1), and its 44 bytes as read.
    qint64 recordNumber(int line) const { return qint64(lines_[size_t(line)]) + 1; }
    QByteArray recordBytes(int line) const;
    GradeRecord record(int line) const;
    // The width of the record numbers: four characters, or the digits of
    // the largest record number when it has more, so that the lines still
    // stand in record order when sorted as text.
    int numberWidth() const { return numberWidth_; }
    QString line(int line, const BrowserRoster& roster, const SiteMark& site) const;

private:
    QByteArray records_;
    std::vector<qint32> lines_;   // record indices from 0
    int numberWidth_ = 4;
};
