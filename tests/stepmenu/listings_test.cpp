/*
 * Tests the step menu's listing text: the fixed-width pieces of a line, how many days each period
 * choice covers, and the today and period listings built from grade records against a
 * ListingContext. The Listings fixture sets nine steps and a 60-second pass time for every step
 * but step 4. It also sets three learners whose birth years fix their school years, and a context
 * signed in as learner 9 on 2026-12-12 at 10:00 with no school-year filter. Builders are called
 * directly, and the tests also check the shared G fields they leave behind.
 */
#include "stepmenu/listings.h"

#include "platform/dates.h"
#include "support/fakes.h"

namespace {
// U+3000, the ideographic space, pads names and stands in for an empty result cell.
const QString kSpace = QString(QChar(0x3000));

GradeRecord record(const QDate& d, const QTime& t, int learner, int step, qint32 seconds)
{
    return playRecord(d, t, learner, step, seconds);
}

class Listings : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        G.stepCount = 9;
        G.schoolYear = Var(2026);
        for (int s = 1; s <= 9; ++s)
            G.standards.passTimeA[size_t(s)] = 60;
        // Step 4's long pass time lets the 1234-second play earn points instead of none.
        G.standards.passTimeA[4] = 1500;
        // Learner 7 is in school year 2, learner 8 in lower secondary 1.
        G.learnerNames[7] = QStringLiteral("山田太郎            ");
        // Birth year is school year minus 6 minus grade: 2026 − 6 − 2 = 2018 gives school year 2.
        G.learnerBirthYears[7] = 2026 - 6 - 2;
        G.learnerNames[8] = QStringLiteral("佐藤");
        G.learnerBirthYears[8] = 2026 - 6 - 7;
        G.learnerNames[9] = QStringLiteral("自分");
        G.learnerBirthYears[9] = 2026 - 6 - 5;
        ctx.stepCount = 9;
        // Learner 9's lines carry the ● mark in place of a step mark.
        ctx.currentLearner = 9;
        ctx.listKind = 1;
        ctx.today = QDate(2026, 12, 12);
        ctx.nowOa = toOaDateTime(QDateTime(ctx.today, QTime(10, 0)));
        ctx.filterText = QStringLiteral("全学年");
    }
    ListingContext ctx;
};
}

TEST(ListingText, PiecesOfALine)
{
    EXPECT_EQ(secondsText5(123), QStringLiteral(" 123秒"));
    EXPECT_EQ(secondsText5(5), QStringLiteral("   5秒"));
    // Only the last four digits fit: 12345 shows as 2345.
    EXPECT_EQ(secondsText5(12345), QStringLiteral("2345秒"));
    EXPECT_EQ(pointsText5(11), QStringLiteral("   11"));
    EXPECT_EQ(hourMinuteText(QTime(9, 5, 3)), QStringLiteral("09:05"));
    EXPECT_EQ(hourMinuteText(QTime(14, 30, 0)), QStringLiteral("14:30"));
    EXPECT_EQ(monthDayText(QDate(2004, 1, 31)), QStringLiteral("01/31"));
    // Names are trimmed, then padded with ideographic spaces or cut to five characters.
    EXPECT_EQ(listingNamePart(QStringLiteral("  林  ")), QStringLiteral("林") + kSpace + kSpace + kSpace + kSpace);
    EXPECT_EQ(listingNamePart(QStringLiteral("山田太郎次郎")), QStringLiteral("山田太郎次"));
}

TEST(ListingText, PeriodDaysForEachWeekday)
{
    // 2026-12-07 is a Monday.
    const int thisWeek[] = {1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 7; ++i) {
        const QDate d = QDate(2026, 12, 7).addDays(i);
        EXPECT_EQ(periodDaysFor(1, d), thisWeek[i]) << d.toString().toStdString();
        // Kind 1 counts from Monday inclusive, so Monday gives 1 and Sunday 7; kind 2 adds a week.
        EXPECT_EQ(periodDaysFor(2, d), 7 + thisWeek[i]) << d.toString().toStdString();
    }
    EXPECT_EQ(periodDaysFor(2, QDate(2026, 12, 7)), 8) << "since last week, on a Monday: eight days";
    EXPECT_EQ(periodDaysFor(2, QDate(2026, 12, 13)), 14) << "on a Sunday: fourteen";
    EXPECT_EQ(periodDaysFor(3, QDate(2026, 12, 7)), 30);
    EXPECT_EQ(periodDaysFor(4, QDate(2026, 12, 7)), 365);
    EXPECT_EQ(periodDaysFor(5, QDate(2026, 12, 7)), 3650);
    EXPECT_EQ(periodDaysFor(0, QDate(2026, 12, 7)), 0);
}

TEST_F(Listings, TodaysResultsLines)
{
    // 123 s against a pass time of 60 earns 1 point; an aborted play shows
    // no result and no points; the signed-in learner is marked twice.
    const QDate today = ctx.today;
    const std::vector<GradeRecord> records{
        record(today, QTime(9, 5, 3), 7, 2, 123),
        record(today, QTime(10, 1, 0), 8, 3, 90000),
        record(today, QTime(9, 59, 0), 9, 4, 1234),
        record(today.addDays(-1), QTime(23, 59, 0), 7, 2, 50),
        record(today, QTime(9, 0, 0), 7, 10, 50),
        record(today, QTime(9, 0, 0), 0, 2, 50),
    };
    // Yesterday's record, step 10 beyond stepCount 9 and learner 0 are dropped, leaving three
    // lines; 90000 seconds marks an aborted play.
    const auto lines = todayListing(records, ctx);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].step, 2);
    EXPECT_EQ(lines[0].text, QStringLiteral(" 123秒 09:05②山田太郎") + kSpace + QStringLiteral("②1"));
    EXPECT_EQ(lines[1].step, 3);
    EXPECT_EQ(lines[1].text, kSpace + kSpace + QStringLiteral("× 10:01Ⅰ佐藤") + kSpace + kSpace + kSpace + QStringLiteral("Ⅰ"));
    // Pass time 1500 and 1234 s: the statistics form gives 43.
    EXPECT_EQ(lines[2].text, QStringLiteral("1234秒 09:59●自分") + kSpace + kSpace + kSpace + QStringLiteral("●43"));
    // The shared fields hold the last record read.
    EXPECT_EQ(G.listLearner, 0);
    EXPECT_EQ(G.listSecondsText, QStringLiteral("50秒"));
}

TEST_F(Listings, AFilterLeavesOutLearnersOfOtherSchoolYears)
{
    // Learner 8 is in lower secondary 1, so this filter keeps only learner 7.
    ctx.filterText = QStringLiteral("小学生全体");
    const std::vector<GradeRecord> records{record(ctx.today, QTime(9, 0), 7, 2, 70),
                                           record(ctx.today, QTime(9, 0), 8, 2, 70)};
    const auto lines = todayListing(records, ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].text.contains(QStringLiteral("山田")));
}

TEST_F(Listings, PeriodLinesInBothKindsAndTheWindowEdge)
{
    // A one-day window excludes yesterday's 23:59 play; step 0 is dropped as well.
    ctx.periodDays = 1;   // a Monday's "this week"
    const QDate today = ctx.today;
    const std::vector<GradeRecord> records{
        record(today, QTime(8, 0), 7, 2, 45),
        record(today.addDays(-1), QTime(23, 59), 7, 2, 45),
        record(today, QTime(8, 0), 8, 5, 99999),
        record(today, QTime(8, 0), 7, 0, 45),
    };
    auto lines = periodListing(records, ctx);
    ASSERT_EQ(lines.size(), 2u);
    // 45 s against 60: ((60 - 45) / 60)³ × 50 + 5 = 5.78 → 5.
    EXPECT_EQ(lines[0].text, QStringLiteral("  45秒 12/12②山田太郎") + kSpace + QStringLiteral("②5"));
    EXPECT_EQ(lines[1].text, kSpace + kSpace + QStringLiteral("× 12/12Ⅰ佐藤") + kSpace + kSpace + kSpace + QStringLiteral("Ⅰ"));

    // Kind 2 puts points first and seconds last, and two days bring in yesterday's play as a third
    // line.
    ctx.listKind = 2;
    ctx.periodDays = 2;
    lines = periodListing(records, ctx);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("    5 12/12②山田太郎") + kSpace + QStringLiteral("②45秒"));
    EXPECT_TRUE(lines[1].text.contains(QStringLiteral("12/11")));
}
