#pragma once
// The graph's learner list from the roster "新名簿.txt", read as every
// screen reads it (foundation/rosterfile.h): it fills the by-number learner
// tables (names trimmed, birth years, grade labels) and gives one line of
// the list per learner shown at sign-in (display flag 0), in Japanese order.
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
    // The roster's problems as one message, or "" (a missing or unreadable
    // file, lines that could not be taken).  The lines that could be read
    // are taken all the same.
    QString problems;
};

// Reads the roster at `path` into the shared tables for the school year of
// `today` (one less before the month in which the school year starts).
GraphRoster loadGraphRoster(const QString& path, const QDate& today, const Var& schoolYearStartMonth);
