/*
 * Turns grade records into the lines of today's and a period's result listings. Each walk copies
 * every record into the shared listing fields before any check, so they end up holding the last
 * record read. Records with a step outside 1..stepCount or no learner in the tables are dropped,
 * then the school-year filter applies. Lines are built from fixed-width pieces, and a result at or
 * above kAbortedResult prints "×" with no figures.
 */
#include "listings.h"

#include "linetext.h"
#include "foundation/points.h"
#include "foundation/schoolyear.h"
#include "platform/dates.h"

int periodDaysFor(int periodCode, const QDate& today)
{
    // QDate counts Monday 1 .. Sunday 7: the days of this week so far.
    const int daysThisWeek = today.dayOfWeek();
    // On a Wednesday (day 3), code 1 lists 3 days and code 2 lists 10, which is this week and the
    // whole week before.
    switch (periodCode) {
    case 1: return daysThisWeek;
    case 2: return 7 + daysThisWeek;
    case 3: return 30;
    case 4: return 365;
    case 5: return 3650;
    default: return 0;
    }
}

QString secondsText(qint32 seconds)
{
    return QString::number(seconds) + QStringLiteral("秒");
}

QString secondsText5(qint32 seconds)
{
    // The six blanks keep five characters in place: 123 gives " 123秒".
    return rightChars(QStringLiteral("      ") + secondsText(seconds), 5);
}

QString pointsText5(int points)
{
    return rightChars(QStringLiteral("      ") + QString::number(points), 5);
}

QString listingNamePart(const QString& name)
{
    // A two-character name keeps three ideographic spaces, and a name longer than five characters
    // is cut.
    return leftChars(name.trimmed() + wideSpaces(4), 5);
}

QString hourMinuteText(const QTime& t)
{
    // The "00" pads a one-digit hour: 9:05:03 becomes "009:05:03", its last eight characters are
    // "09:05:03" and its first five are "09:05".
    return leftChars(rightChars(QStringLiteral("00") + t.toString(QStringLiteral("H:mm:ss")), 8), 5);
}

QString monthDayText(const QDate& d)
{
    return rightChars(shortDateText(d), 5);
}

QString abortedHead()
{
    return wideSpaces(2) + QChar(0x00D7) + u' ';
}

QString todayLine(qint32 seconds, const QTime& time, const QString& mark, const QString& name, int points)
{
    const QString who = mark + listingNamePart(name) + mark;
    if (seconds >= kAbortedResult)
        return abortedHead() + hourMinuteText(time) + who;
    return secondsText5(seconds) + u' ' + hourMinuteText(time) + who + QString::number(points);
}

QString periodLine(int listKind, qint32 seconds, const QDate& date, const QString& mark, const QString& name,
                   int points)
{
    const QString who = mark + listingNamePart(name) + mark;
    if (seconds >= kAbortedResult)
        return abortedHead() + monthDayText(date) + who;
    // The points kind leads with the points and ends with the unpadded seconds text, while any
    // other kind leads with the seconds.
    if (listKind == 2)
        return pointsText5(points) + u' ' + monthDayText(date) + who + secondsText(seconds);
    return secondsText5(seconds) + u' ' + monthDayText(date) + who + QString::number(points);
}

void takeListingRecord(const GradeRecord& r)
{
    G.gradeRecordBuffer = r;
    G.listDate = r.date;
    G.listTime = r.time;
    G.listLearner = r.learner;
    G.listStep = r.step;
    G.listSeconds = r.result;
    G.listSecondsText = secondsText(r.result);
}

namespace {
bool namesALearner(const GradeRecord& r)
{
    return r.learner >= 1 && r.learner <= kMaxLearner;
}

int schoolYearOf(int learner)
{
    // The school-year number minus the birth year minus 6, so a learner born eight years before
    // that number is in year 2.
    return int(G.schoolYear.toDouble()) - G.learnerBirthYears[size_t(learner)] - 6;
}

bool passesFilter(int learner, const QString& filterText)
{
    const Var m = Main1::GradeFilterMatch(schoolYearOf(learner), filterText);
    // A match that is not a number, or any number other than 1, hides the learner.
    return m.isNumber() && m.toDouble() == 1;
}

QString markOf(int learner, int currentLearner)
{
    return learner == currentLearner ? QStringLiteral("●") : Main1::CourseMark(schoolYearOf(learner));
}

int pointsOf(const GradeRecord& r)
{
    // Indexes the pass times by step, so callers must check the step range first.
    return pointsRule(r.result, G.standards.passTimeA[size_t(r.step)], PointsForm::Statistics);
}
}

std::vector<ListingLine> todayListing(const std::vector<GradeRecord>& records, const ListingContext& ctx)
{
    std::vector<ListingLine> out;
    const double today = toOaDate(ctx.today);
    for (const GradeRecord& r : records) {
        takeListingRecord(r);
        if (r.step < 1 || r.step > ctx.stepCount || !namesALearner(r))
            continue;
        G.listName = G.learnerNames[size_t(r.learner)];
        // Only records whose date equals today's 8-byte date value are kept; listName is already
        // set, so it can hold the name of a record left out here.
        if (r.date != today || !passesFilter(r.learner, ctx.filterText))
            continue;
        out.push_back({r.step, todayLine(r.result, oaToTime(r.time), markOf(r.learner, ctx.currentLearner),
                                         G.listName, pointsOf(r))});
    }
    return out;
}

std::vector<ListingLine> periodListing(const std::vector<GradeRecord>& records, const ListingContext& ctx)
{
    std::vector<ListingLine> out;
    const double since = ctx.nowOa - ctx.periodDays;
    for (const GradeRecord& r : records) {
        takeListingRecord(r);
        // The date must be strictly after since: with nowOa 100.5 and periodDays 3, since is 97.5,
        // so a record dated 98 passes and one dated 97 does not.
        if (r.step < 1 || r.step > ctx.stepCount || !(r.date > since) || !namesALearner(r))
            continue;
        G.listName = G.learnerNames[size_t(r.learner)];
        if (!passesFilter(r.learner, ctx.filterText))
            continue;
        out.push_back({r.step, periodLine(ctx.listKind, r.result, oaToDate(r.date),
                                          markOf(r.learner, ctx.currentLearner), G.listName, pointsOf(r))});
    }
    return out;
}
