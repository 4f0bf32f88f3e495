#pragma once
// The graph's own reading of the roster "新名簿.txt": it fills the by-number
// learner tables (names trimmed, birth years, grade labels) and gives the
// lines of the graph's learner list, one per learner shown at sign-in
// (display flag 0), in Japanese order.
#include <QDate>
#include <QString>
#include <vector>

class Var;

struct GraphRosterLine {
    int learner = 0;
    QString text;            // grade label, " /  ", name, "/", number
};

struct GraphRoster {
    std::vector<GraphRosterLine> lines;
    // A Japanese message naming the file and what could not be read, or ""
    // (a missing or unreadable file, lines that are no roster record,
    // learner numbers outside 0..5000).  The lines that could be read are
    // taken all the same.
    QString problems;
};

// The label of a school grade (school year − birth year − 6): "幼３", "小１" …
// "小６", "中１" … "中３", "高１" for 0..10, "" otherwise.
QString graphGradeLabel(int grade);

// Reads the roster at `path` into the shared tables for the school year of
// `today` (one less before the month in which the school year starts).
GraphRoster loadGraphRoster(const QString& path, const QDate& today, const Var& schoolYearStartMonth);
