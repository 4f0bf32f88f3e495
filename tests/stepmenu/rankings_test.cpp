/*
 * Checks the ranking helpers in four layers: the fixed-width text of time and points lines, the
 * key order from rankingOrder, the ranks and filtering from rankingSheet, and the order in which a
 * sheet lists its rows. Fixed cases pin exact strings and ranks. Two randomized tests compare
 * rankingOrder with a reference built by running SortIndex over the keys. They compare the sheet's
 * row order with a reference that sorts rows the way the list box compares line texts. A last test
 * checks that RankingViewer ordinals agree with its sort texts.
 */
#include "stepmenu/rankings.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <random>

#include "foundation/sortindex.h"

namespace {
// The ideographic space U+3000. The tests use it as the blank mark and as the padding of names.
const QString kSpace = QString(QChar(0x3000));

// Builds a roster entry that carries only a learner number and a best time; the other fields keep
// their defaults.
RankingEntry timeEntry(int learner, qint32 best)
{
    RankingEntry e;
    e.learner = learner;
    e.bestTime = best;
    return e;
}

// Builds a roster entry that carries only points. A total ranking uses total as the primary value,
// and a today ranking uses today's points instead.
RankingEntry pointsEntry(int learner, qint32 today, qint32 total)
{
    RankingEntry e;
    e.learner = learner;
    e.todayPoints = today;
    e.totalPoints = total;
    return e;
}

// Reads the learner numbers in the order rankingOrder placed its entries.
std::vector<int> learnersOf(const RankingOrder& o)
{
    std::vector<int> v;
    for (const RankingEntry& e : o.entries)
        v.push_back(e.learner);
    return v;
}

// Learners 1..n shown, learner 1 signed in, the others of school year 3;
// hidden learners pass the filter no more.
std::shared_ptr<const RankingViewer> viewer(int n, std::vector<int> hidden = {})
{
    auto v = std::make_shared<RankingViewer>();
    for (int l = 1; l <= n; ++l) {
        const bool shown = std::find(hidden.begin(), hidden.end(), l) == hidden.end();
        // Learner 1 gets the filled mark in both mark slots; the time line prints the second slot
        // at its end, so that line carries the mark twice. The others get ③ and a blank second
        // mark.
        if (l == 1)
            v->set(l, shown, QStringLiteral("●"), QStringLiteral("●"), QStringLiteral("名%1").arg(l));
        else
            v->set(l, shown, QStringLiteral("③"), kSpace, QStringLiteral("名%1").arg(l));
    }
    // Called once every learner is set; the random test also runs a viewer that skips this call.
    v->finish();
    return v;
}

// Returns the rank of each sheet row in listed order, which can differ from key order. The
// overload over plain values used further down is a different function.
std::vector<int> ranksOf(const RankingSheet& s)
{
    std::vector<int> r;
    for (const auto& row : s.rows)
        r.push_back(row.rank);
    return r;
}
}

TEST(RankingLines, LayoutsOfTheTimeAndPointsLines)
{
    // Rank 1, another learner of school year 3 with a two-character name.
    const QString time = timeRankingLine(1, QStringLiteral("③"), QStringLiteral("山田          "), 95, kSpace);
    // Layout traced: rank " 1" (2), mark (1), name trimmed of trailing blanks and padded to five
    // with ideographic spaces (5), time right-aligned in six (6), a blank, then the second mark:
    // 16 characters.
    EXPECT_EQ(time, QStringLiteral(" 1③山田") + kSpace + kSpace + kSpace + QStringLiteral("    95 ") + kSpace);
    EXPECT_EQ(time.size(), 16);
    // Points line: the same 8-character head, then today's points in three places, a slash, and
    // the total in five.
    const QString points = pointsRankingLine(1, QStringLiteral("③"), QStringLiteral("山田"), 12, 340);
    EXPECT_EQ(points, QStringLiteral(" 1③山田") + kSpace + kSpace + kSpace + QStringLiteral(" 12/  340"));

    // The time 99998 prints as the failure text, and a name longer than five characters is cut to
    // its first five.
    EXPECT_EQ(timeRankingLine(12, QStringLiteral("●"), QStringLiteral("佐藤花子次郎"), 99998, QStringLiteral("●")),
              QStringLiteral("12●佐藤花子次*失敗* ●"));
    // The time 99999 means no record: dashes replace both the rank and the time field, whatever
    // rank is passed.
    EXPECT_EQ(timeRankingLine(7, QStringLiteral("①"), QStringLiteral("林"), 99999, kSpace),
              QStringLiteral("--①林") + kSpace + kSpace + kSpace + kSpace + QStringLiteral("------ ") + kSpace);
    // Offset 8 is where the time field starts, after the 2 + 1 + 5 head; six digits fill it
    // exactly.
    EXPECT_EQ(timeRankingLine(3, kSpace, QStringLiteral("林"), 123456, kSpace).mid(8, 6), QStringLiteral("123456"));
    // Figures wider than their fields keep their last digits.
    EXPECT_TRUE(pointsRankingLine(2, kSpace, QStringLiteral("林"), 1234, 123456).endsWith(QStringLiteral("234/23456")));
}

TEST(RankingLines, RanksAbove99KeepAllTheirDigitsAndSortAfter99)
{
    // Ranks under 10 get a leading blank so that one- and two-digit ranks line up; from 100 on,
    // all digits are kept and the line grows by one character.
    EXPECT_EQ(rankText(1), QStringLiteral(" 1"));
    EXPECT_EQ(rankText(10), QStringLiteral("10"));
    EXPECT_EQ(rankText(99), QStringLiteral("99"));
    EXPECT_EQ(rankText(100), QStringLiteral("100"));
    EXPECT_EQ(rankText(120), QStringLiteral("120"));

    const QString l9 = pointsRankingLine(9, kSpace, QStringLiteral("林"), 0, 1);
    const QString l99 = pointsRankingLine(99, kSpace, QStringLiteral("林"), 0, 1);
    const QString l100 = pointsRankingLine(100, kSpace, QStringLiteral("林"), 0, 1);
    // The key must order ranks by number: by text alone "100" would sort before "99", since '1' <
    // '9'.
    EXPECT_LT(rankingSortKey(l9, 9, false), rankingSortKey(l99, 99, false));
    EXPECT_LT(rankingSortKey(l99, 99, false), rankingSortKey(l100, 100, false));
    // Learners without a record come last, after any rank.
    const QString none = timeRankingLine(0, kSpace, QStringLiteral("林"), 99999, kSpace);
    // The third argument marks a no-record line; such a key sorts after the key of rank 100 even
    // though it is given rank 3.
    EXPECT_LT(rankingSortKey(l100, 100, false), rankingSortKey(none, 3, true));
    // Equal ranks follow the text of mark and name.
    EXPECT_LT(rankingSortKey(pointsRankingLine(4, QStringLiteral("①"), QStringLiteral("林"), 0, 1), 4, false),
              rankingSortKey(pointsRankingLine(4, QStringLiteral("②"), QStringLiteral("阿部"), 0, 1), 4, false));
}

TEST(Rankings, BestTimesRankWithSharedRanksThenFailedThenNoRecord)
{
    // Times 80, 80, 95, 99998, 99998, 99999, 123456 sort as learners 3, 5, 1, 4, 6, 2, 7. So 99999
    // is only a key here, and a time beyond it sorts after it.
    const std::vector<RankingEntry> roster{timeEntry(1, 95),     timeEntry(2, 99999), timeEntry(3, 80),
                                           timeEntry(4, 99998),  timeEntry(5, 80),    timeEntry(6, 99998),
                                           timeEntry(7, 123456)};
    const RankingOrder o = rankingOrder(roster, RankingKind::Times, PointsPeriod::Total);
    // Equal keys stay in roster order.
    EXPECT_EQ(learnersOf(o), (std::vector<int>{3, 5, 1, 4, 6, 2, 7}));
    const RankingSheet sheet = rankingSheet(o, RankingKind::Times, PointsPeriod::Total, viewer(7));
    // Ranks are shared by equal keys and skip past them (80, 80 → 1, 1; then 95 → 3). The sheet
    // then lists learner 7 (rank 7) above learner 2 (rank 6, no record), hence the 7 before the 6.
    EXPECT_EQ(ranksOf(sheet), (std::vector<int>{1, 1, 3, 4, 4, 7, 6}));
    EXPECT_EQ(sheet.rows[5].learner, 7) << "a hand-edited slow time still lists above \"no record\"";
    const QStringList lines = sheet.lines();
    // Row 0 is learner 3, one of the two rank-1 learners; it comes first because its name text
    // sorts before learner 5's.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" 1③名3")));
    // Row 3 is learner 4, whose 99998 shows as a failure.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("*失敗*")));
    // Row 4 is learner 6; it shares rank 4 with learner 4.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral(" 4")));
    // Row 6 is learner 2; it has no record.
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("--")));
    // The signed-in learner's time line carries the mark twice.
    EXPECT_EQ(lines[2].count(QStringLiteral("●")), 2);
}

TEST(Rankings, PointsRankingOrdersByPrimaryThenSecondaryAndRanksByPrimaryOnly)
{
    // In total: learners 2 and 3 share 100 points; 3 has more today.
    const std::vector<RankingEntry> roster{pointsEntry(1, 0, 40), pointsEntry(2, 1, 100), pointsEntry(3, 7, 100),
                                           pointsEntry(4, 0, 100)};
    RankingOrder o = rankingOrder(roster, RankingKind::Points, PointsPeriod::Total);
    // Key = 1000000 − 1000 × total − today, so among the 100-point learners today's points break
    // the tie: 3 (7), then 2 (1), then 4 (0).
    EXPECT_EQ(learnersOf(o), (std::vector<int>{3, 2, 4, 1}));
    RankingSheet sheet = rankingSheet(o, RankingKind::Points, PointsPeriod::Total, viewer(4));
    // The rank looks only at the primary value, so all three 100-point learners rank 1 and learner
    // 1 ranks 4.
    EXPECT_EQ(ranksOf(sheet), (std::vector<int>{1, 1, 1, 4}));
    // One rank: the list orders the lines by mark and name.
    EXPECT_EQ(sheet.rows[0].learner, 2);
    // Row 3 is learner 1, the signed-in learner, ranked 4th.
    EXPECT_EQ(sheet.line(3).count(QStringLiteral("●")), 1) << "the points line carries the mark once";

    // Today: 5 points today and 1500 in total sort ahead of 6 and none,
    // because the secondary value enters the key unscaled; each keeps its
    // own rank.  Learners without points today are not listed.
    const std::vector<RankingEntry> today{pointsEntry(1, 0, 3000), pointsEntry(2, 6, 0), pointsEntry(3, 5, 1500)};
    o = rankingOrder(today, RankingKind::Points, PointsPeriod::Today);
    // Keys traced: learner 3 → 1000000 − 5000 − 1500 = 993500, learner 2 → 994000, learner 1 →
    // 997000.
    EXPECT_EQ(learnersOf(o), (std::vector<int>{3, 2, 1}));
    sheet = rankingSheet(o, RankingKind::Points, PointsPeriod::Today, viewer(3));
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet.rows[0].learner, 3);
    // Learners 3 and 2 differ in today's points (5 vs 6), so each opens a new rank at its own
    // position in key order: 1 then 2.
    EXPECT_EQ(sheet.rows[0].rank, 1);
    EXPECT_EQ(sheet.rows[1].learner, 2);
    EXPECT_EQ(sheet.rows[1].rank, 2);
}

TEST(Rankings, AFilterHidesLearnersButNotTheirRanks)
{
    const std::vector<RankingEntry> roster{timeEntry(1, 50), timeEntry(2, 60), timeEntry(3, 70)};
    const RankingOrder o = rankingOrder(roster, RankingKind::Times, PointsPeriod::Total);
    const RankingSheet sheet = rankingSheet(o, RankingKind::Times, PointsPeriod::Total, viewer(3, {2}));
    // Learner 2 is hidden, yet learner 3 keeps rank 3: ranks come from every position before the
    // filter applies.
    EXPECT_EQ(ranksOf(sheet), (std::vector<int>{1, 3}));
}

TEST(Rankings, AWholeRosterBeyondTheOldKeyTableIsRanked)
{
    std::vector<RankingEntry> roster;
    for (int l = 1; l <= 2500; ++l)
        roster.push_back(pointsEntry(l, 0, l % 7));
    const RankingOrder o = rankingOrder(roster, RankingKind::Points, PointsPeriod::Total);
    ASSERT_EQ(o.entries.size(), 2500u);
    const RankingSheet sheet = rankingSheet(o, RankingKind::Points, PointsPeriod::Total, viewer(2500));
    EXPECT_EQ(sheet.size(), 2500u);
    // The 357 learners with 0 points share the last rank.
    EXPECT_EQ(sheet.rows.back().rank, 2500 - 357 + 1);
    // Rank 2144 = 2500 − 357 + 1 takes four characters at the start of the line.
    EXPECT_EQ(sheet.line(2499).left(4), QStringLiteral("2144"));
}

TEST(Rankings, PointsOrderByThePointsThemselvesHoweverManyTheyAre)
{
    // Past about 2,148,000 points the key 1000000 − 1000 × primary −
    // secondary leaves 32 bits; the order must still follow the points.
    struct Case {
        // Label for SCOPED_TRACE, so a failure names its case.
        const char* what;
        PointsPeriod period;
        std::vector<RankingEntry> roster;
        std::vector<int> order;            // learners in ranking order
        std::vector<std::pair<int, int>> ranks;   // learner, rank
    };
    const Case cases[] = {
        {"totals past the 32-bit key beside small ones", PointsPeriod::Total,
         {pointsEntry(1, 0, 2'200'000), pointsEntry(2, 0, 40), pointsEntry(3, 0, 2'300'000),
          pointsEntry(4, 0, std::numeric_limits<qint32>::max()), pointsEntry(5, 0, 100)},
         {4, 3, 1, 5, 2},
         {{4, 1}, {3, 2}, {1, 3}, {5, 4}, {2, 5}}},
        {"equal large totals: more today first, one rank", PointsPeriod::Total,
         {pointsEntry(1, 3, 2'300'000), pointsEntry(2, 9, 2'300'000), pointsEntry(3, 0, 50)},
         {2, 1, 3},
         {{2, 1}, {1, 1}, {3, 3}}},
        {"today's points past the 32-bit key", PointsPeriod::Today,
         {pointsEntry(1, 2'200'000, 0), pointsEntry(2, 2'300'000, 0), pointsEntry(3, 7, 10)},
         {2, 1, 3},
         {{2, 1}, {1, 2}, {3, 3}}},
        {"small totals as ever", PointsPeriod::Total,
         {pointsEntry(1, 0, 40), pointsEntry(2, 1, 100), pointsEntry(3, 7, 100)},
         {3, 2, 1},
         {{3, 1}, {2, 1}, {1, 3}}},
    };
    for (const Case& c : cases) {
        // Tags every failure inside this iteration with the case label.
        SCOPED_TRACE(c.what);
        const RankingOrder o = rankingOrder(c.roster, RankingKind::Points, c.period);
        EXPECT_EQ(learnersOf(o), c.order);
        const RankingSheet sheet = rankingSheet(o, RankingKind::Points, c.period, viewer(int(c.roster.size())));
        ASSERT_EQ(sheet.size(), c.ranks.size());
        // Each learner's row is looked up by number, since the sheet may list rows in another
        // order than the expected order list.
        for (const auto& [learner, rank] : c.ranks) {
            const auto row = std::find_if(sheet.rows.begin(), sheet.rows.end(),
                                          [l = learner](const RankingSheet::Row& r) { return r.learner == l; });
            ASSERT_NE(row, sheet.rows.end()) << "learner " << learner;
            EXPECT_EQ(row->rank, rank) << "learner " << learner;
        }
    }
}

TEST(Rankings, PointsKeysAreThePointsOwnFormula)
{
    // 1000000 − 5 × 1000 − 1500 = 993500.
    EXPECT_EQ(pointsRankingKey(5, 1500), 1000000 - 5000 - 1500);
    EXPECT_EQ(pointsRankingKey(6, 0), 1000000 - 6000);
    // Beyond 32 bits the key is still the points' own.
    EXPECT_EQ(pointsRankingKey(5'000'000, 0), 1000000 - 5'000'000'000LL);
    // More points give the smaller key, so they rank first.
    EXPECT_LT(pointsRankingKey(2'300'000, 0), pointsRankingKey(2'200'000, 0));
}

namespace {
// The ranking by definition: SortIndex run twice over the keys with the
// roster positions.
std::vector<int> rankedBySortIndex(const std::vector<RankingEntry>& entries, RankingKind kind, PointsPeriod period)
{
    const int n = int(entries.size());
    // Both arrays are indexed from 1; element 0 stays unused.
    std::vector<qint32> keys(size_t(n) + 1, 0);
    std::vector<Var> items(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        const RankingEntry& e = entries[size_t(i - 1)];
        // The points here keep the keys within SortIndex's 32 bits.
        keys[size_t(i)] = kind == RankingKind::Times ? e.bestTime
            : period == PointsPeriod::Total          ? qint32(pointsRankingKey(e.totalPoints, e.todayPoints))
                                                     : qint32(pointsRankingKey(e.todayPoints, e.totalPoints));
        // Each item carries its 1-based roster position, so the sorted items say which entry
        // landed where.
        items[size_t(i)] = Var(i);
    }
    SortIndex(qint16(n), keys.data(), items.data());
    SortIndex(qint16(n), keys.data(), items.data());
    std::vector<int> learners;
    for (int i = 1; i <= n; ++i)
        learners.push_back(entries[size_t(items[size_t(i)].toDouble()) - 1].learner);
    return learners;
}

// The sorted list's order as the list box itself would place the lines:
// by rank, then by mark and name, then by the whole line, equal lines as
// they came; slower results than "no record" above those without one.
std::vector<int> listedByLineText(const RankingOrder& order, const RankingSheet& s)
{
    // The shown rows in ranking order, with the ranks of all positions.
    std::vector<qint64> values;
    // Rank values per position: the key for times; for points, the raw primary points, so that
    // only the primary value decides a rank.
    for (size_t i = 0; i < order.entries.size(); ++i)
        values.push_back(s.kind == RankingKind::Times       ? order.keys[i]
                         : s.period == PointsPeriod::Total ? order.entries[i].totalPoints
                                                           : order.entries[i].todayPoints);
    const std::vector<int> ranks = ::ranksOf(values);
    std::vector<RankingSheet::Row> rows;
    for (size_t i = 0; i < order.entries.size(); ++i) {
        const RankingEntry& e = order.entries[i];
        // Hidden learners are dropped. So are learners with no points today in today's points
        // ranking; their ranks still counted.
        if (!s.viewer->shown(e.learner)
            || (s.kind == RankingKind::Points && s.period == PointsPeriod::Today && e.todayPoints == 0))
            continue;
        rows.push_back({e.learner, ranks[i], order.keys[i], e.todayPoints, e.totalPoints});
    }
    // stable_sort keeps the order of rows that compare equal on rank, sort text and line, so equal
    // lines stay as they came.
    std::stable_sort(rows.begin(), rows.end(), [&](const RankingSheet::Row& a, const RankingSheet::Row& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        const QString ta = s.viewer->sortText(a.learner).toString(), tb = s.viewer->sortText(b.learner).toString();
        if (ta != tb)
            return ta < tb;
        // Copies the sheet with just these two rows so line() renders each row's text as the real
        // sheet would.
        RankingSheet pair = s;
        pair.rows = {a, b};
        return pair.line(0) < pair.line(1);
    });
    if (s.kind == RankingKind::Times)
        std::stable_partition(rows.begin(), rows.end(), [](const RankingSheet::Row& r) { return r.key != 99999; });
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.learner);
    return out;
}
}

TEST(Rankings, RandomRostersRankAndListExactlyAsTheLineByLineWayWould)
{
    // Many ties of keys, marks and name parts (names alike in their first
    // five characters, trailing blanks, long marks), hidden learners,
    // learners listed twice, figures past their fields' widths.
    std::mt19937 rng(3);
    const QString marks[] = {QStringLiteral("①"), QStringLiteral("②"), kSpace, QStringLiteral("●"),
                             QStringLiteral("長い印です")};
    for (int round = 0; round < 40; ++round) {
        const int n = 1 + int(rng() % 400);
        // Every fifth round leaves the viewer unfinished.
        const bool finished = round % 5 != 4;
        auto v = std::make_shared<RankingViewer>();
        std::vector<RankingEntry> entries;
        // Every third roster lists some learners twice; the others list
        // distinct learners in a shuffled order.
        std::vector<int> numbers(5000);
        for (int i = 0; i < 5000; ++i)
            numbers[size_t(i)] = i + 1;
        std::shuffle(numbers.begin(), numbers.end(), rng);
        for (int i = 0; i < n; ++i) {
            RankingEntry e;
            // Rounds divisible by 3 draw learners from 1..60, so the same learner can appear more
            // than once; other rounds take distinct numbers from the shuffled 1..5000.
            e.learner = round % 3 == 0 ? 1 + int(rng() % 60) : numbers[size_t(i)];
            const quint32 r = rng();
            // A quarter no record, a quarter failed, the rest 30–49 seconds, so equal keys are
            // common.
            e.bestTime = r % 4 == 0 ? 99999 : r % 4 == 1 ? 99998 : qint32(30 + r % 20);
            // Totals are 0–5 points, or 0–200000 in steps of 40000 in even rounds. About one in
            // nine is lowered by 7, which makes some totals negative.
            e.totalPoints = qint32(rng() % 6) * (round % 2 ? 1 : 40000) - (rng() % 9 == 0 ? 7 : 0);
            // Today's points are 0–3, scaled by 600 in rounds with round % 4 == 1.
            e.todayPoints = qint32(rng() % 4) * (round % 4 == 1 ? 600 : 1);
            entries.push_back(e);
            // Names share their first characters and may end in up to two blanks. The long mark is
            // drawn only in odd rounds.
            const QString name = QStringLiteral("山田%1").arg(rng() % 30) + QString(int(rng() % 3), u' ');
            v->set(e.learner, rng() % 7 != 0, marks[rng() % (round % 2 ? 5 : 4)], rng() % 2 ? kSpace : QStringLiteral("●"),
                   name);
        }
        if (finished)
            v->finish();
        for (const auto& [kind, period] : {std::pair{RankingKind::Times, PointsPeriod::Total},
                                           std::pair{RankingKind::Points, PointsPeriod::Total},
                                           std::pair{RankingKind::Points, PointsPeriod::Today}}) {
            const RankingOrder order = rankingOrder(entries, kind, period);
            // The order must equal the SortIndex reference entry for entry; the round number is
            // printed on failure.
            ASSERT_EQ(learnersOf(order), rankedBySortIndex(entries, kind, period)) << round;
            const RankingSheet sheet = rankingSheet(order, kind, period, v);
            std::vector<int> listed;
            for (const auto& r : sheet.rows)
                listed.push_back(r.learner);
            // The listing must equal the line-text reference for each of the three kinds.
            ASSERT_EQ(listed, listedByLineText(order, sheet)) << "round " << round << " kind " << int(kind);
        }
    }
}

TEST(Rankings, ViewerOrdinalsFollowTheSortTexts)
{
    std::mt19937 rng(9);
    RankingViewer v;
    const QString marks[] = {QStringLiteral("①"), kSpace, QStringLiteral("●"), QStringLiteral("印印印印")};
    std::vector<int> learners;
    for (int l = 1; l <= 300; ++l) {
        // One of four CJK characters plus a number below 20 gives many equal and near-equal names;
        // some get a NUL appended and some a trailing blank.
        QString name = QString(QChar(char16_t(0x4E00 + rng() % 4))) + QString::number(rng() % 20);
        if (rng() % 10 == 0)
            name += QChar(u'\0');
        v.set(l, true, marks[rng() % 4], kSpace, name + QString(int(rng() % 2), u' '));
        learners.push_back(l);
    }
    v.finish();
    // All 300 × 300 pairs: ordinals must order as the sort texts do, and must be equal exactly
    // when the texts compare equal.
    for (int a : learners)
        for (int b : learners) {
            const int c = v.sortText(a).compare(v.sortText(b));
            ASSERT_EQ(c < 0, v.ordinal(a) < v.ordinal(b)) << a << " " << b;
            ASSERT_EQ(c == 0, v.ordinal(a) == v.ordinal(b)) << a << " " << b;
        }
}
