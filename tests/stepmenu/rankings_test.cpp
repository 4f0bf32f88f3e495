#include "stepmenu/rankings.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
const QString kSpace = QString(QChar(0x3000));

RankingEntry timeEntry(int learner, qint32 best)
{
    RankingEntry e;
    e.learner = learner;
    e.bestTime = best;
    return e;
}

RankingEntry pointsEntry(int learner, qint32 today, qint32 total)
{
    RankingEntry e;
    e.learner = learner;
    e.todayPoints = today;
    e.totalPoints = total;
    return e;
}

std::vector<int> learnersOf(const RankingOrder& o)
{
    std::vector<int> v;
    for (const RankingEntry& e : o.entries)
        v.push_back(e.learner);
    return v;
}

// Everybody shown, learner 1 signed in, others of school year 3.
RankingLearnerView everybody(int learner)
{
    RankingLearnerView v;
    v.shown = true;
    v.mark = learner == 1 ? QStringLiteral("●") : QStringLiteral("③");
    v.tail = learner == 1 ? QStringLiteral("●") : kSpace;
    v.name = QStringLiteral("名%1").arg(learner);
    return v;
}
}

TEST(RankingLines, LayoutsOfTheTimeAndPointsLines)
{
    // Rank 1, another learner of school year 3 with a two-character name.
    const QString time = timeRankingLine(1, QStringLiteral("③"), QStringLiteral("山田          "), 95, kSpace);
    EXPECT_EQ(time, QStringLiteral(" 1③山田") + kSpace + kSpace + kSpace + QStringLiteral("    95 ") + kSpace);
    EXPECT_EQ(time.size(), 16);
    const QString points = pointsRankingLine(1, QStringLiteral("③"), QStringLiteral("山田"), 12, 340);
    EXPECT_EQ(points, QStringLiteral(" 1③山田") + kSpace + kSpace + kSpace + QStringLiteral(" 12/  340"));

    EXPECT_EQ(timeRankingLine(12, QStringLiteral("●"), QStringLiteral("佐藤花子次郎"), 99998, QStringLiteral("●")),
              QStringLiteral("12●佐藤花子次*失敗* ●"));
    EXPECT_EQ(timeRankingLine(7, QStringLiteral("①"), QStringLiteral("林"), 99999, kSpace),
              QStringLiteral("--①林") + kSpace + kSpace + kSpace + kSpace + QStringLiteral("------ ") + kSpace);
    EXPECT_EQ(timeRankingLine(3, kSpace, QStringLiteral("林"), 123456, kSpace).mid(8, 6), QStringLiteral("123456"));
    // Figures wider than their fields keep their last digits.
    EXPECT_TRUE(pointsRankingLine(2, kSpace, QStringLiteral("林"), 1234, 123456).endsWith(QStringLiteral("234/23456")));
}

TEST(RankingLines, RanksAbove99KeepAllTheirDigitsAndSortAfter99)
{
    EXPECT_EQ(rankText(1), QStringLiteral(" 1"));
    EXPECT_EQ(rankText(10), QStringLiteral("10"));
    EXPECT_EQ(rankText(99), QStringLiteral("99"));
    EXPECT_EQ(rankText(100), QStringLiteral("100"));
    EXPECT_EQ(rankText(120), QStringLiteral("120"));

    const QString l9 = pointsRankingLine(9, kSpace, QStringLiteral("林"), 0, 1);
    const QString l99 = pointsRankingLine(99, kSpace, QStringLiteral("林"), 0, 1);
    const QString l100 = pointsRankingLine(100, kSpace, QStringLiteral("林"), 0, 1);
    EXPECT_LT(rankingSortKey(l9, 9, false), rankingSortKey(l99, 99, false));
    EXPECT_LT(rankingSortKey(l99, 99, false), rankingSortKey(l100, 100, false));
    // Learners without a record come last, after any rank.
    const QString none = timeRankingLine(0, kSpace, QStringLiteral("林"), 99999, kSpace);
    EXPECT_LT(rankingSortKey(l100, 100, false), rankingSortKey(none, 3, true));
    // Equal ranks follow the text of mark and name.
    EXPECT_LT(rankingSortKey(pointsRankingLine(4, QStringLiteral("①"), QStringLiteral("林"), 0, 1), 4, false),
              rankingSortKey(pointsRankingLine(4, QStringLiteral("②"), QStringLiteral("阿部"), 0, 1), 4, false));
}

TEST(Rankings, BestTimesRankWithSharedRanksThenFailedThenNoRecord)
{
    const std::vector<RankingEntry> roster{timeEntry(1, 95), timeEntry(2, 99999), timeEntry(3, 80),
                                           timeEntry(4, 99998), timeEntry(5, 80), timeEntry(6, 99998)};
    const RankingOrder o = rankingOrder(roster, RankingKind::Times, PointsPeriod::Total);
    // Equal keys stay in roster order.
    EXPECT_EQ(learnersOf(o), (std::vector<int>{3, 5, 1, 4, 6, 2}));
    const auto lines = rankingLines(o, RankingKind::Times, PointsPeriod::Total, everybody);
    std::vector<int> ranks;
    for (const RankingLine& l : lines)
        ranks.push_back(l.rank);
    EXPECT_EQ(ranks, (std::vector<int>{1, 1, 3, 4, 4, 6}));
    EXPECT_TRUE(lines[3].text.contains(QStringLiteral("*失敗*")));
    EXPECT_TRUE(lines[4].text.startsWith(QStringLiteral(" 4")));
    EXPECT_TRUE(lines[5].text.startsWith(QStringLiteral("--")));
    // The signed-in learner's time line carries the mark twice.
    EXPECT_EQ(lines[2].text.count(QStringLiteral("●")), 2);
}

TEST(Rankings, PointsRankingOrdersByPrimaryThenSecondaryAndRanksByPrimaryOnly)
{
    // In total: learners 2 and 3 share 100 points; 3 has more today.
    const std::vector<RankingEntry> roster{pointsEntry(1, 0, 40), pointsEntry(2, 1, 100), pointsEntry(3, 7, 100),
                                           pointsEntry(4, 0, 100)};
    RankingOrder o = rankingOrder(roster, RankingKind::Points, PointsPeriod::Total);
    EXPECT_EQ(learnersOf(o), (std::vector<int>{3, 2, 4, 1}));
    auto lines = rankingLines(o, RankingKind::Points, PointsPeriod::Total, everybody);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rank, 1);
    EXPECT_EQ(lines[1].rank, 1);
    EXPECT_EQ(lines[2].rank, 1);
    EXPECT_EQ(lines[3].rank, 4);
    EXPECT_EQ(lines[3].text.count(QStringLiteral("●")), 1) << "the points line carries the mark once";

    // Today: 5 points today and 1500 in total sort ahead of 6 and none,
    // because the secondary value enters the key unscaled; each keeps its
    // own rank.  Learners without points today are not listed.
    const std::vector<RankingEntry> today{pointsEntry(1, 0, 3000), pointsEntry(2, 6, 0), pointsEntry(3, 5, 1500)};
    o = rankingOrder(today, RankingKind::Points, PointsPeriod::Today);
    EXPECT_EQ(learnersOf(o), (std::vector<int>{3, 2, 1}));
    lines = rankingLines(o, RankingKind::Points, PointsPeriod::Today, everybody);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].learner, 3);
    EXPECT_EQ(lines[0].rank, 1);
    EXPECT_EQ(lines[1].learner, 2);
    EXPECT_EQ(lines[1].rank, 2);
}

TEST(Rankings, AFilterHidesLearnersButNotTheirRanks)
{
    const std::vector<RankingEntry> roster{timeEntry(1, 50), timeEntry(2, 60), timeEntry(3, 70)};
    const RankingOrder o = rankingOrder(roster, RankingKind::Times, PointsPeriod::Total);
    const auto lines = rankingLines(o, RankingKind::Times, PointsPeriod::Total, [](int learner) {
        RankingLearnerView v = everybody(learner);
        v.shown = learner != 2;
        return v;
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rank, 1);
    EXPECT_EQ(lines[1].rank, 3);
}

TEST(Rankings, AWholeRosterBeyondTheOldKeyTableIsRanked)
{
    std::vector<RankingEntry> roster;
    for (int l = 1; l <= 2500; ++l)
        roster.push_back(pointsEntry(l, 0, l % 7));
    const RankingOrder o = rankingOrder(roster, RankingKind::Points, PointsPeriod::Total);
    ASSERT_EQ(o.entries.size(), 2500u);
    const auto lines = rankingLines(o, RankingKind::Points, PointsPeriod::Total, everybody);
    EXPECT_EQ(lines.size(), 2500u);
    // The 357 learners with 0 points share the last rank.
    EXPECT_EQ(lines.back().rank, 2500 - 357 + 1);
    EXPECT_EQ(lines.back().text.left(4), QStringLiteral("2144"));
}

TEST(Rankings, PointsKeysStayWithinTheKeyTable)
{
    EXPECT_EQ(pointsRankingKey(5, 1500), 1000000 - 5000 - 1500);
    EXPECT_EQ(pointsRankingKey(6, 0), 1000000 - 6000);
    EXPECT_EQ(pointsRankingKey(5'000'000, 0), std::numeric_limits<qint32>::min());
}
