#pragma once
// Today's results and the results of a period: one line per play, in the
// sorted list of the play's step.
#include "foundation/state.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

// Calendar days listed for a period code (1 this week, 2 since last week,
// 3 a month, 4 a year, 5 everything), today included.  Weeks begin on
// Monday.  An unknown code lists nothing.
int periodDaysFor(int periodCode, const QDate& today);

// Pieces of a line.
QString secondsText(qint32 seconds);                 // "123秒"
QString secondsText5(qint32 seconds);                // T5: "123秒" right-aligned in five
QString pointsText5(int points);                     // P5: the points right-aligned in five
QString listingNamePart(const QString& name);        // N: trimmed, four ideographic spaces, five kept
QString hourMinuteText(const QTime& t);              // HM: "09:05"
QString monthDayText(const QDate& d);                // D5: "01/31"
QString abortedHead();                               // "　　× "

constexpr qint32 kAbortedResult = 90000;

// The lines of today's results and of the results of a period.
QString todayLine(qint32 seconds, const QTime& time, const QString& mark, const QString& name, int points);
QString periodLine(int listKind, qint32 seconds, const QDate& date, const QString& mark, const QString& name,
                   int points);

// Copies a record into the shared fields of the line being built (listDate,
// listTime, listLearner, listStep, listSeconds, listSecondsText), as every
// walk of the grade file leaves them.
void takeListingRecord(const GradeRecord& r);

// One line bound for the list of its step.
struct ListingLine {
    int step = 0;
    QString text;
};

// What the listings need to know about who is shown and how.
struct ListingContext {
    int stepCount = 0;
    int currentLearner = 0;
    int listKind = 1;                 // 1 times, 2 points
    QDate today;
    double nowOa = 0;                 // the present date and time as an 8-byte date
    int periodDays = 0;
    QString filterText;               // the school-year box's text
};

// Today's results among the given records (the last 1000 of the file).
// Records of learner 0, or of a learner outside the tables, name nobody
// and are left out.
std::vector<ListingLine> todayListing(const std::vector<GradeRecord>& records, const ListingContext& ctx);
// The results of the period among the given records (the last 20000).
std::vector<ListingLine> periodListing(const std::vector<GradeRecord>& records, const ListingContext& ctx);
