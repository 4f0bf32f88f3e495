#pragma once
// The school's roster "新名簿.txt" as every screen reads it: one parse of
// the file, line by line, into its records and the problems of the lines
// that could not be taken, the labels made from a record, and the one
// message that tells of the problems.  The sign-in form's learner list, the
// graph's learner list and the teacher's record browser all read the roster
// here.
#include <QDate>
#include <QString>
#include <memory>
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
    QString listName;        // the name as the list shows it (listName())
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

// dataRoot & "新名簿.txt": the roster that every edition under the data
// root reads.
QString rosterPath(const QString& dataRoot);

// Reads the roster line by line.  The lines are parsed again only when the
// file's content has changed since the last read, since the sign-in form
// reads it at every rebuild of its list.  A line that is not a sound record (not
// exactly 8 items, an item of the wrong kind, a learner number outside
// 1..5000, a birth year not of four digits, bytes that are not CP932) is
// left out and noted, so one bad line never keeps the rest of the school
// from signing in.  A missing or unreadable file gives no entries and one
// problem of line 0.
std::shared_ptr<const RosterFile> readRosterFile(const QString& path);
// The same for text already decoded (tests, and the fallback of a file that
// holds bytes that are not CP932).
void parseRosterLine(const QString& text, int line, RosterFile& out);

// A fixed text of n characters: cut, or filled with half-width blanks.
QString fixedText(const QString& s, int n);
// Trims half-width blanks (U+0020) only, at both ends; tabs and the
// full-width blank (U+3000) of the fills stay.
QString trimBlanks(const QString& s);

// The current school year: the calendar year, one less before the month in
// which the school year starts.
int schoolYearOn(const QDate& day, const Var& startMonth);

// The full-width label of a school grade (school year − birth year − 6),
// kept by learner number: "幼３", "小１".."小６", "中１".."中３", "高１" for
// 0..10, "" for other grades.
QString gradeLabel(int grade);

// A name as the list shows it: half-width blanks trimmed, and the two
// characters that split the list lines ("*" before the learner number, "/"
// between the counts) replaced by their full-width twins, so a name can never
// make a line point at another learner.
QString listName(const QString& nameField);

// The screens that read the roster: what a line left out means differs.
enum class RosterReader { SignIn, Graph, Browser };

// One message naming the file and its bad lines (at most the first ten),
// and what the lines left out mean on the reader's screen; "" when the
// roster had none.
QString rosterProblemsMessage(const QString& path, const std::vector<RosterProblem>& problems,
                              RosterReader reader);
// Shows such a message, under the one title every screen gives it.
void showRosterProblems(const QString& message);
