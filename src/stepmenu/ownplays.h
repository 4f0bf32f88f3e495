#pragma once
// The signed-in learner's own plays: one line per play, with its date, time
// of day and result, in the list of the play's step.
#include "listings.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

// Days back that the listing of one's own plays reaches.
constexpr int kOwnPlaysDays = 3650;

// "2004/01/31 9:05:03 123秒": the date, a blank, the time of day and the
// result with "秒" right-aligned in five characters (a four-digit result
// follows the time without a blank).  An aborted play shows its date and
// time only.
QString ownPlayLine(const QDate& date, const QTime& time, qint32 seconds);

// The lines of ctx.currentLearner's plays among the given records (the
// newest 20000 of the grade file): steps 1..ctx.stepCount, dated after
// ctx.nowOa − ctx.periodDays, and nothing when the learner's own school year
// does not pass the school-year box.  Every record walked is left in the
// shared listing fields, the last one read staying there.
std::vector<ListingLine> ownPlaysListing(const std::vector<GradeRecord>& records, const ListingContext& ctx);
