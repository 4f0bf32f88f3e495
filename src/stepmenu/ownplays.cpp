/*
 * Builds the lines of the signed-in learner's own plays in the chosen period. The school-year
 * filter is decided once, before the walk. A learner who is out of range or filtered out gets no
 * lines, yet every record in step and date range is still copied into the shared listing fields.
 */
#include "ownplays.h"

#include "linetext.h"
#include "foundation/schoolyear.h"
#include "platform/dates.h"

QString ownPlayLine(const QDate& date, const QTime& time, qint32 seconds)
{
    // Both fields keep their whole text when it is shorter than ten characters, so no padding is
    // added.
    const QString head = rightChars(shortDateText(date), 10) + u' '
        + rightChars(time.toString(QStringLiteral("H:mm:ss")), 10);
    if (seconds >= kAbortedResult)
        return head;
    return head + secondsText5(seconds);
}

std::vector<ListingLine> ownPlaysListing(const std::vector<GradeRecord>& records, const ListingContext& ctx)
{
    std::vector<ListingLine> out;
    const double since = ctx.nowOa - ctx.periodDays;
    const int learner = ctx.currentLearner;
    bool shown = false;
    // Learner 0 is accepted here, unlike in the other listings.
    if (learner >= 0 && learner <= kMaxLearner) {
        const int year = int(G.schoolYear.toDouble()) - G.learnerBirthYears[size_t(learner)] - 6;
        const Var m = Main1::GradeFilterMatch(year, ctx.filterText);
        shown = m.isNumber() && m.toDouble() == 1;
    }
    for (const GradeRecord& r : records) {
        if (r.step < 1 || r.step > ctx.stepCount || !(r.date > since))
            continue;
        takeListingRecord(r);
        if (r.learner != learner || !shown)
            continue;
        out.push_back({r.step, ownPlayLine(oaToDate(r.date), oaToTime(r.time), r.result)});
    }
    return out;
}
