/*
 * Checks the date conversions: a day count from 30 December 1899 whose fraction is the time of day
 * (0.75 is 18:00), the slash date, and era text across the Heisei and Reiwa changes.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

TEST(Dates, EightByteDatesCountDaysSince1899)
{
    EXPECT_EQ(toOaDate(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(toOaDate(QDate(2026, 12, 12)), 46368);
    EXPECT_EQ(oaToDate(46368.75), QDate(2026, 12, 12));
    EXPECT_EQ(oaToTime(46368.75), QTime(18, 0));
    EXPECT_DOUBLE_EQ(toOaTime(QTime(6, 0)), 0.25);
    EXPECT_EQ(shortDateText(QDate(2026, 1, 5)), QStringLiteral("2026/01/05"));
}

TEST(Dates, EraTextAtEraBoundaries)
{
    struct Case { QDate date; const char* text; };
    // The day has two digits, the month does not; an era's first year is written 1.
    const Case cases[] = {
        {QDate(2026, 12, 12), "令和8年 12月 12日（土）"},
        {QDate(2019, 4, 30), "平成31年 4月 30日（火）"},
        {QDate(2019, 5, 1), "令和1年 5月 01日（水）"},
        {QDate(1989, 1, 8), "平成1年 1月 08日（日）"},
        {QDate(2004, 1, 31), "平成16年 1月 31日（土）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eraDateText(c.date), QString::fromUtf8(c.text)) << c.text;
}
