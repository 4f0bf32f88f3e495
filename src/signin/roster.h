#pragma once
// The school's roster "新名簿.txt" and the learner list built from it: the
// line format of the file, the school-year labels, the count texts and the
// list lines of the sign-in form.  Nothing here needs a widget; the form
// moves the lines into its lists.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Var;

// One roster line as read, before anything is stored.
struct RosterEntry {
    int line = 0;            // line of the file, from 1
    qint16 number = 0;
    qint16 birthYear = 0;
    qint16 spareInt1 = 0;
    qint16 spareInt2 = 0;
    QString name;            // the 20-character name field
    qint16 displayFlag = 0;
    QString spareText1;      // 20 characters
    QString spareText2;      // 20 characters
};

// A line that could not be taken, with the reason in Japanese.
struct RosterProblem {
    int line = 0;            // 0: the file as a whole
    QString reason;
};

struct RosterFile {
    QString path;
    std::vector<RosterEntry> entries;     // in file order
    std::vector<RosterProblem> problems;  // in file order
};

// Reads the roster line by line.  A line that is not a sound record (not
// exactly 8 items, an item of the wrong kind, a learner number outside
// 1..5000, a birth year not of four digits, bytes that are not CP932) is
// left out and noted, so one bad line never keeps the rest of the school
// from signing in.  A missing or unreadable file gives no entries and one
// problem of line 0.
RosterFile readRosterFile(const QString& path);
// The same for text already decoded (tests, and the fallback of a file that
// holds bytes that are not CP932).
void parseRosterLine(const QString& text, int line, RosterFile& out);

// A fixed text of n characters: cut, or filled with half-width blanks.
QString fixedText(const QString& s, int n);
// Trims half-width blanks (U+0020) only, as the runtime's Trim does; the
// full-width blank of the fills stays.
QString trimBlanks(const QString& s);

// The current school year: the calendar year, one less before the month in
// which the school year starts.
int schoolYearOn(const QDate& day, const Var& startMonth);

// Labels of a school grade (school year − birth year − 6).
// The full-width label kept by learner number, or "" for grades outside 0..10.
QString gradeLabel(int grade);
// The label of the list line: "幼-", "幼1".."幼3", "小1".."小6", "中1".."中3",
// "高1".."高3", "大+".
QString listLabel(int grade);
// Characters that the label, a blank, the name and the fill take together.
int fillWidth(int grade, int displayMode);

// The four count texts of a list line.  A zero sum gives blanks as wide as a
// filled field; a sum wider than its field is shown whole, widening only
// that line, rather than losing its leading digits.
QString todayPlaysText(qint64 sum);
QString todayPointsText(qint64 sum);
QString totalPlaysText(qint64 sum);
QString totalPointsText(qint64 sum);

// A name as the list shows it: half-width blanks trimmed, and the two
// characters that split the list lines ("*" before the learner number, "/"
// between the counts) replaced by their full-width twins, so a name can never
// make a line point at another learner.
QString listName(const QString& nameField);

// Whether the school-year filter text takes a learner of this grade.
// Unknown texts take nobody.
bool filterTakes(const QString& filter, int grade);
// The twelve filter texts, in the order of the filter box.
QStringList filterTexts();

// One listed learner's work line and what it is built from.
struct WorkLine {
    QString text;            // birth year, label, name, fill, X "/" Y "*" number
    qint16 birthYear = 0;
    qint16 number = 0;
};

// Stores the roster into the shared tables (by-number names, birth years and
// grade labels; roster order, count and records) for the school year in
// G.schoolYear and G.showFlag2Learners, and returns the work lines of the
// listed learners sorted by their text (the hidden work list).  The counts
// come from the statistics tables as Main1::CountPlays last filled them.
// Lines whose learner number a listed line already took are left out and
// noted in file.problems.
std::vector<WorkLine> storeRoster(RosterFile& file, int displayMode);

// The visible list lines (after line 0) and their parallel lines, youngest
// learners first, as the filter takes them.
struct LearnerList {
    QStringList visible;     // List1 from line 1
    QStringList parallel;    // List3: the List1 line, "*", the learner number
};
LearnerList filterWorkLines(const std::vector<WorkLine>& sorted, int schoolYear, const QString& filter);

// The text after the first "*" of a parallel line: the learner number.
QString numberAfterStar(const QString& parallelLine);

// One message naming the file and its bad lines (at most the first ten), or
// "" when the roster had none.
QString rosterProblemsMessage(const RosterFile& file);
