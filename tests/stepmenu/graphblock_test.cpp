/*
 * Checks the pieces behind one block of the step graph. graphPlays walks grade records into a
 * learner's counts, dots and run of bests, plus school-wide figures. graphAxisTop picks the top of
 * the seconds axis, and graphColumn turns the figures into the text lines of the figures column.
 * graphBlockOps turns a layout, the plays and the column into head and body drawing ops with a
 * clipping area, and drawGraphOps paints those ops on a PictureBox. The ranking tests order
 * entries into sheets and read one learner's ranks and points back through graphRankFigures.
 */
#include "stepmenu/graphblock.h"
#include "stepmenu/rankings.h"

#include "foundation/schoolyear.h"
#include "platform/colour.h"
#include "platform/dates.h"
#include "platform/surface.h"
#include "support/fakes.h"

#include <cmath>

namespace {
// U+3000 ideographic spaces are the padding the column and sheet texts are expected to carry;
// ideo(n) gives n of them.
const QString kIdeo = QString(QChar(0x3000));
QString ideo(int n) { return QString(n, QChar(0x3000)); }

// A fixed today keeps the day offsets, the 3650-day cutoff and the label dates the same on every
// run.
const QDate kToday(2026, 12, 12);

// Learner 5's step 2 out of nine steps. u and v scale the dots, as the first plays test traces: x
// = (0.2 + 0.7 · running count / counted plays) · u and y = (0.8 − 0.7 · seconds / axis top) · v.
GraphPassInput passInput()
{
    GraphPassInput in;
    in.learner = 5;
    in.step = 2;
    in.stepCount = 9;
    in.nowOa = toOaDateTime(QDateTime(kToday, QTime(12, 0)));
    in.u = 1000;
    in.v = 900;
    return in;
}

// One record at 9:00, daysAgo days before kToday, for the given learner, step and seconds.
GradeRecord play(int daysAgo, int learner, int step, qint32 seconds)
{
    return playRecord(kToday.addDays(-daysAgo), QTime(9, 0), learner, step, seconds);
}
}

TEST(GraphBlock, AxisTopIsTheNextMultipleOfTenUpTo1000)
{
    // Each pair is a maximum time and the top expected for it. The top is the next multiple of ten
    // strictly above, so 10 gives 20 and 990 gives 1000. It never goes past 1000, so 1799 still
    // gives 1000.
    const std::pair<qint32, int> cases[] = {{0, 10}, {5, 10}, {10, 20}, {123, 130}, {985, 990},
                                            {989, 990}, {990, 1000}, {999, 1000}, {1799, 1000}};
    for (auto [maxTime, top] : cases)
        EXPECT_EQ(graphAxisTop(maxTime), top) << maxTime;
}

TEST(GraphBlock, PlaysGiveTheCountsTheDotsAndTheBests)
{
    const GraphPassInput in = passInput();
    const std::vector<GradeRecord> records{
        play(5, 5, 2, 80),      // first play: always a best
        play(5, 6, 2, 40),      // another learner: school figures only
        play(4, 5, 2, 90),      // slower: blue
        play(4, 5, 3, 10),      // another step
        play(3, 5, 2, 60),      // faster: red
        play(3, 5, 2, 60),      // as fast: blue
        play(2, 5, 2, 2000),    // not counted, plotted at the count so far
        play(4000, 5, 2, 5),    // older than 3650 days
        play(1, 5, 2, 50),      // red
    };
    const GraphPlays p = graphPlays(records, in);
    // Only learner 5's step 2 plays within 3650 days and under 1800 s are counted: 80, 90, 60, 60
    // and 50, which makes five.
    EXPECT_EQ(p.playCount, 5);
    EXPECT_EQ(p.timeSum, 80 + 90 + 60 + 60 + 50);
    EXPECT_EQ(p.maxTime, 90);
    // graphAxisTop(90) is 100, and that top scales every dot's y below.
    EXPECT_EQ(p.timeAxisMax, 100);
    // The school figures take the step 2 plays of all learners under the same rules, so learner
    // 6's 40 is the best and the count is 6.
    EXPECT_EQ(p.schoolBest, 40);
    EXPECT_EQ(p.schoolSum, 80 + 40 + 90 + 60 + 60 + 50);
    EXPECT_EQ(p.schoolCount, 6);
    EXPECT_EQ(p.lastAcceptedDate, toOaDate(kToday.addDays(-1)));
    // 8 is the index in the vector of the newest accepted record, play(1, 5, 2, 50).
    EXPECT_EQ(p.lastAccepted, 8);

    ASSERT_EQ(p.dots.size(), 6u);
    const double u = in.u, v = in.v;
    // These are the running counted-play numbers at each dot. The 2000 s play is not counted and
    // sits at 4, the count reached before it. The 4000-day-old play gets no dot.
    const double xs[] = {1, 2, 3, 4, 4, 5};
    const qint32 secs[] = {80, 90, 60, 60, 2000, 50};
    // A dot is a best only when it is strictly faster than every earlier play, so 90 after 80 and
    // the second 60 are not bests.
    const bool best[] = {true, false, true, false, false, true};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(p.dots[i].x, (0.2 + 0.7 * xs[i] / 5) * u) << i;
        // With an axis top of 100, the 2000 s play gets y = (0.8 − 14) · 900, far above the block.
        EXPECT_DOUBLE_EQ(p.dots[i].y, (0.8 - 0.7 * secs[i] / 100.0) * v) << i;
        EXPECT_EQ(p.dots[i].best, best[i]) << i;
    }
    ASSERT_EQ(p.bests.size(), 3u);
    EXPECT_EQ(p.bests[0].seconds, QStringLiteral("80秒"));
    EXPECT_EQ(p.bests[2].seconds, QStringLiteral("50秒"));
    // The last dot's running count is 5 of 5, which gives x = (0.2 + 0.7) · u.
    EXPECT_DOUBLE_EQ(p.lastPlottedX, (0.2 + 0.7) * u);
}

TEST(GraphBlock, AnAbortedFailedOrNegativePlayIsNeverABestButASlowRealOneIs)
{
    const GraphPassInput in = passInput();
    struct Case {
        std::vector<qint32> plays;
        QStringList bests;
    };
    // Each case lists the plays in order and the best texts expected. Plays of 90000 and above,
    // and negative plays, are never bests and do not hold back a later best. 89999, 2500 and even
    // 0 do count as bests.
    const Case cases[] = {
        {{95000, 40, 30}, {QStringLiteral("40秒"), QStringLiteral("30秒")}},
        {{99998}, {}},
        {{90000, 40}, {QStringLiteral("40秒")}},
        {{89999, 40}, {QStringLiteral("89999秒"), QStringLiteral("40秒")}},
        {{2500, 40}, {QStringLiteral("2500秒"), QStringLiteral("40秒")}},
        {{40, 99998, 30}, {QStringLiteral("40秒"), QStringLiteral("30秒")}},
        // A negative result is no play the drill can record.
        {{40, -2147483647 - 1, 30}, {QStringLiteral("40秒"), QStringLiteral("30秒")}},
        {{40, 0}, {QStringLiteral("40秒"), QStringLiteral("0秒")}},
    };
    for (const Case& c : cases) {
        std::vector<GradeRecord> records;
        for (qint32 s : c.plays)
            records.push_back(play(1, 5, 2, s));
        const GraphPlays p = graphPlays(records, in);
        QStringList bests;
        for (const GraphPlays::Best& b : p.bests)
            bests << b.seconds;
        EXPECT_EQ(bests.join(u',').toStdString(), c.bests.join(u',').toStdString())
            << ::testing::PrintToString(c.plays);
        EXPECT_EQ(p.dots.size(), c.plays.size()) << "every play is plotted";
    }

    // A learner whose only play failed: no best in the figures column.
    const GraphPlays failed = graphPlays({play(1, 5, 2, 99998)}, in);
    // With only a 99998 play, the learner's best field stays blank; that field is characters 8 to
    // 13 of the column's fourth line.
    const std::vector<GraphColumnLine> column = graphColumn(failed, GraphColumnInput());
    EXPECT_EQ(column[3].text.mid(8, 6).toStdString(), "      ") << column[3].text.toStdString();
}

TEST(GraphBlock, AbortedAndAbsurdPlaysDrawNothingOutsideTheirBlock)
{
    // The second block of the screen's picture.  An aborted first play
    // followed by two bests; results at both ends of the record's range,
    // whose dots lie some 10^12 pixels away; and ordinary plays beside them.
    const std::vector<qint32> cases[] = {
        {95000, 40, 30},
        {2147483647, -2147483647 - 1},
        {-2147483647 - 1, 40, 2147483647, 30},
        {40, -2147483647 - 1, 2147483647, 30},
        {40, 30},
    };
    for (const std::vector<qint32>& plays : cases) {
        SCOPED_TRACE(::testing::PrintToString(plays));
        // The box is 8355 × 8715 twips, and each picture pixel is 15 twips, as the row bounds
        // below divide by 15.
        PictureBox box;
        box.setSizeTwips(8355, 8715);
        box.setBackColor(0x00FFFF80);
        const double W = box.width(), H = box.height();
        GraphPassInput in = passInput();
        // u and v are set as a block of the picture uses them: half the width and a third of the
        // height.
        in.u = W / 2;
        in.v = H / 3;
        std::vector<GradeRecord> records;
        for (size_t i = 0; i < plays.size(); ++i)
            records.push_back(play(int(plays.size() - i), 5, 2, plays[i]));
        const GraphPlays p = graphPlays(records, in);
        GraphBlockLayout layout;
        layout.width = W;
        layout.height = H;
        // drawY at 0.35 H makes this the second of the three blocks.
        layout.drawY = 0.35 * H;
        layout.title = QStringLiteral("タルヴォラ 2");
        const GraphBlockOps ops = graphBlockOps(layout, p, graphColumn(p, GraphColumnInput()));
        box.setDrawWidth(5);
        drawGraphOps(box, ops.head);
        drawGraphOps(box, ops.body);

        const QImage& img = box.image();
        // These are the block's rows in pixels, from drawY to drawY + H/3, with two spare rows on
        // each side for line width.
        const int top = int(layout.drawY / 15) - 2, bottom = int((layout.drawY + H / 3) / 15) + 2;
        const QRgb back = colorRef(0x00FFFF80).rgb();
        int outside = 0, inside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != back)
                    ++(y >= top && y <= bottom ? inside : outside);
        // inside > 0 proves the block drew something, so an empty picture cannot satisfy outside
        // == 0.
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0) << "no best line runs out of the block";
    }
}

TEST(GraphBlock, TheChartIsCutToItsAreaWhichHoldsAllOfAnOrdinaryBlock)
{
    // The three blocks of a picture: each chart lies below its title band
    // and reaches to the next block, the last one to the bottom.
    PictureBox box;
    box.setSizeTwips(8355, 8715);
    const double W = box.width(), H = box.height(), v = H / 3;
    // Each entry holds a block's drawY and where its chart area must end: the next block's drawY,
    // or H for the last block.
    const struct { double drawY, bottom; } blocks[] = {
        {0.05 * H, 0.35 * H}, {0.35 * H, 0.65 * H}, {0.65 * H, H}};
    // Ordinary plays: seven bests with their labels, the last of them near
    // the foot of the axis, and slower plays between.
    const std::vector<qint32> plays{120, 130, 110, 100, 140, 90, 80, 95, 70, 5};
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.drawY / H);
        GraphPassInput in = passInput();
        in.u = W / 2;
        in.v = v;
        std::vector<GradeRecord> records;
        for (size_t i = 0; i < plays.size(); ++i)
            records.push_back(play(int(plays.size() - i), 5, 2, plays[i]));
        const GraphPlays p = graphPlays(records, in);
        // The bests are 120, 110, 100, 90, 80, 70 and 5; 130, 140 and 95 are slower.
        ASSERT_EQ(p.bests.size(), 7u);
        GraphBlockLayout layout;
        layout.width = W;
        layout.height = H;
        layout.drawY = b.drawY;
        const GraphBlockOps ops = graphBlockOps(layout, p, graphColumn(p, GraphColumnInput()));
        // The area starts 0.09 of a block's height below drawY, under the title band, and spans
        // the full width.
        EXPECT_DOUBLE_EQ(ops.area.top(), b.drawY + 0.09 * v);
        EXPECT_DOUBLE_EQ(ops.area.bottom(), b.bottom);
        EXPECT_EQ(ops.area.left(), 0);
        EXPECT_EQ(ops.area.right(), W);
        // Cut or not, the ordinary block draws alike: the top of the
        // seconds axis, which the cut shortens, lies under the frame line
        // (0x00000001 beside the axis' 0x00000000: black alike).
        QImage drawn[2];
        for (int cut = 0; cut < 2; ++cut) {
            // Clearing the box each round lets the uncut and cut images start from the same blank
            // picture.
            box.clear();
            box.setDrawWidth(5);
            drawGraphOps(box, ops.head);
            drawGraphOps(box, ops.body, cut ? std::optional<QRectF>(ops.area) : std::nullopt);
            drawn[cut] = box.image();
        }
        // This folds the frame line's colour (red 1, no green or blue) into black, so a pixel
        // covered only by the uncut axis or only by the frame still compares equal.
        const auto seen = [](QRgb c) { return qRed(c) <= 1 && qGreen(c) == 0 && qBlue(c) == 0 ? qRgb(0, 0, 0) : c; };
        int differ = 0;
        for (int y = 0; y < drawn[0].height(); ++y)
            for (int x = 0; x < drawn[0].width(); ++x)
                differ += seen(drawn[0].pixel(x, y)) != seen(drawn[1].pixel(x, y));
        EXPECT_EQ(differ, 0);
    }
}

TEST(GraphBlock, PlotsWithoutACountedPlayStandOnTheSecondsAxis)
{
    // Every play of the learner takes 1800 seconds or more: nothing counts,
    // and the dots must not divide by the zero count.
    const GraphPassInput in = passInput();
    const GraphPlays p = graphPlays({play(2, 5, 2, 1800), play(1, 5, 2, 1900)}, in);
    EXPECT_EQ(p.playCount, 0);
    ASSERT_EQ(p.dots.size(), 2u);
    for (const auto& d : p.dots) {
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
        // With no counted play the running-count term drops out, so each dot stands at x = 0.2 · u
        // instead of dividing by zero.
        EXPECT_DOUBLE_EQ(d.x, 0.2 * in.u);
    }
}

TEST(GraphBlock, TheNewest20000RecordsGiveTheCountAndEveryRecordTheDots)
{
    // The learner's first play lies before the newest 20000 records: it is
    // plotted and shifts the running count, but is not in the count.  The
    // file is longer than 16-bit record numbers reach.
    GraphPassInput in = passInput();
    std::vector<GradeRecord> records{play(3, 5, 2, 70)};
    // resize appends 32999 copies of learner 6's play, making 33000 records. The push_back makes
    // 33001, so learner 5's first play lies outside the newest 20000.
    records.resize(33000, play(3, 6, 2, 30));
    records.push_back(play(2, 5, 2, 60));
    const GraphPlays p = graphPlays(records, in);
    EXPECT_EQ(p.playCount, 1);
    ASSERT_EQ(p.dots.size(), 2u);
    // Its running count is 2 against a play count of 1: x = (0.2 + 0.7 · 2) · u = 1.6 · u.
    EXPECT_DOUBLE_EQ(p.dots[1].x, (0.2 + 0.7 * 2) * in.u) << "right of the axis end";
    // The school count still takes all 33001 records, not just the newest 20000.
    EXPECT_EQ(p.schoolCount, 33001);
}

TEST(GraphBlock, MoreThan10000BestsAreAllKept)
{
    GraphPassInput in = passInput();
    in.stepCount = 9;
    std::vector<GradeRecord> records;
    for (int i = 0; i < 10005; ++i)
        records.push_back(play(1, 5, 2, 30000 - i));   // each strictly faster
    const GraphPlays p = graphPlays(records, in);
    EXPECT_EQ(p.bests.size(), 10005u);
    // The last of the 10005 plays is 30000 − 10004 = 19996.
    EXPECT_EQ(p.bests.back().seconds, QStringLiteral("19996秒"));
}

TEST(GraphBlock, ALearnerOutsideTheFilterHasFiguresButNoDots)
{
    GraphPassInput in = passInput();
    // The play is still counted, but it gets no dots and no bests.
    in.learnerShown = false;
    const GraphPlays p = graphPlays({play(1, 5, 2, 40)}, in);
    EXPECT_EQ(p.playCount, 1);
    EXPECT_TRUE(p.dots.empty());
    EXPECT_TRUE(p.bests.empty());
}

TEST(GraphBlock, FiguresColumnTexts)
{
    GraphPlays p;
    p.playCount = 7;
    p.timeSum = 7 * 45 + 3;     // average 45.4…, shown rounded down
    p.schoolBest = 31;
    p.schoolSum = 1000;
    p.schoolCount = 8;          // 125
    p.bests.push_back({0, 0, QStringLiteral("38秒"), 0});
    GraphColumnInput in;
    in.timeRank = QStringLiteral("  2");
    in.pointsRank = QStringLiteral(" 12");
    in.learnerPoints = 345;
    in.schoolPointsSum = 1001;
    in.schoolPointsCount = 4;   // 250.25
    const std::vector<GraphColumnLine> col = graphColumn(p, in);
    const std::vector<std::pair<double, QString>> expected{
        {1, QStringLiteral("回数") + ideo(7) + QStringLiteral("  7回")},
        {2, QStringLiteral("タイム  ") + ideo(2) + u' ' + kIdeo + QStringLiteral("    本人 / 塾全体")},
        {3, ideo(2) + QStringLiteral("順位") + ideo(4) + QStringLiteral("    2位")},
        {4, ideo(2) + QStringLiteral("最高") + ideo(4) + QStringLiteral("   38秒 /   31秒")},
        {5, ideo(2) + QStringLiteral("平均") + ideo(4) + QStringLiteral("   45秒 /  125秒")},
        {6, QStringLiteral("ポイント  ") + ideo(3)},
        {7, ideo(2) + QStringLiteral("順位") + ideo(4) + QStringLiteral("   12位")},
        {8, ideo(2) + QStringLiteral("獲得ポイント  345点")},
        {9, ideo(12) + QStringLiteral("/  250点")},
        {9.5, ideo(12) + QStringLiteral(" (塾平均)")},
    };
    ASSERT_EQ(col.size(), expected.size());
    for (size_t i = 0; i < col.size(); ++i) {
        EXPECT_EQ(col[i].n, expected[i].first) << i;
        EXPECT_EQ(col[i].text, expected[i].second) << i;
    }

    // Nobody played: blanks for the count and the best, no average line,
    // the school best 99999; a learner without a line shows "---" and no
    // points; no school average without learners with points.
    const std::vector<GraphColumnLine> empty = graphColumn(GraphPlays(), GraphColumnInput());
    ASSERT_EQ(empty.size(), 8u);
    EXPECT_EQ(empty[0].text, QStringLiteral("回数") + ideo(7) + QStringLiteral("   回"));
    EXPECT_EQ(empty[2].text, ideo(2) + QStringLiteral("順位") + ideo(4) + QStringLiteral("  ---位"));
    EXPECT_EQ(empty[3].text, ideo(2) + QStringLiteral("最高") + ideo(4) + QStringLiteral("       /99999秒"));
    EXPECT_EQ(empty[4].n, 6);
    EXPECT_EQ(empty[6].text, ideo(2) + QStringLiteral("獲得ポイント     点"));
    EXPECT_EQ(empty[7].n, 9.5);
}

TEST(GraphBlock, TheLearnersAverageIsRoundedDownBelowZeroToo)
{
    // Results that no drill records but a hand-edited grade file may hold:
    // the average is rounded down, not towards zero.
    struct Case {
        std::vector<qint32> plays;
        const char* shown;     // the learner's average, five characters
    };
    // The learner's average over the plays is rounded down. −5 / 2 = −2.5 gives −3, (1 − 2) / 2 =
    // −0.5 gives −1, and −1 / 3 gives −1.
    const Case cases[] = {
        {{45, 46}, "   45"},
        {{40, 50}, "   45"},
        {{-5, 0}, "   -3"},
        {{-4, 0}, "   -2"},
        {{-1, 0, 0}, "   -1"},
        {{1, -2}, "   -1"},
        {{-7, 7}, "     "},      // 0 shows as blanks
    };
    for (const Case& c : cases) {
        std::vector<GradeRecord> records;
        for (qint32 s : c.plays)
            records.push_back(play(1, 5, 2, s));
        const GraphPlays p = graphPlays(records, passInput());
        ASSERT_EQ(p.playCount, int(c.plays.size()));
        const std::vector<GraphColumnLine> column = graphColumn(p, GraphColumnInput());
        const auto average = std::find_if(column.begin(), column.end(), [](const GraphColumnLine& l) { return l.n == 5; });
        ASSERT_NE(average, column.end());
        EXPECT_EQ(average->text.mid(8, 5), QString::fromUtf8(c.shown)) << ::testing::PrintToString(c.plays);
    }
}

TEST(GraphBlock, BestLabelsDropAnUnchangedYear)
{
    // Seven bests: labels at bests 1, 3 and 7 (3, 6 … up to k − 2 = 5).
    GraphPlays p;
    // An axis top of 100 puts the axis labels 0秒 and 100秒 among the texts.
    p.timeAxisMax = 100;
    const QDate days[] = {QDate(2025, 12, 30), QDate(2025, 12, 31), QDate(2026, 1, 2), QDate(2026, 1, 3),
                          QDate(2026, 1, 4), QDate(2026, 1, 5), QDate(2026, 1, 6)};
    for (int j = 0; j < 7; ++j)
        p.bests.push_back({100.0 + j, 10.0 * j, QStringLiteral("%1秒").arg(90 - j), toOaDate(days[j])});
    p.lastPlottedX = 60;
    p.lastAcceptedDate = toOaDate(QDate(2026, 1, 6));
    GraphBlockLayout layout;
    layout.width = 2000;
    layout.height = 2700;
    layout.drawY = 500;
    // The figures column is empty, so the body's texts are only the last accepted date, the axis
    // labels and the best labels.
    const GraphBlockOps ops = graphBlockOps(layout, p, {});
    QStringList texts;
    int lines = 0;
    // Width-3 lines are counted as the lines joining bests; texts are kept in the order they are
    // drawn.
    for (const GraphOp& o : ops.body) {
        if (o.kind == GraphOp::Text)
            texts << o.text;
        else if (o.kind == GraphOp::Line && o.width == 3)
            ++lines;
    }
    EXPECT_EQ(lines, 6) << "the bests joined one to the next";
    EXPECT_EQ(texts, QStringList({QStringLiteral("2026/01/06"), QStringLiteral("0秒"), QStringLiteral("100秒"),
                                  QStringLiteral("90秒"), QStringLiteral("2025/12/30"), QStringLiteral("88秒"),
                                  QStringLiteral("2026/01/02"), QStringLiteral("84秒"), QStringLiteral("01/06")}))
        << "best 3 follows a best of the year before: full date; best 7 drops the year";
    // No heading below the top of the page.
    EXPECT_EQ(ops.head.size(), 3u);
}

// --- The graph's rankings ---------------------------------------------------------

namespace {
std::shared_ptr<const RankingViewer> viewerOf(const std::vector<std::pair<int, QString>>& learners,
                                              std::vector<int> hidden = {})
{
    // Each learner gets the same course mark and kIdeo; the second argument is false only for
    // learners listed in hidden.
    auto v = std::make_shared<RankingViewer>();
    for (const auto& [l, name] : learners)
        v->set(l, std::find(hidden.begin(), hidden.end(), l) == hidden.end(), Main1::CourseMark(3), kIdeo, name);
    v->finish();
    return v;
}

RankingSheet sheetOf(std::vector<RankingEntry> entries, RankingKind kind, PointsPeriod period,
                     std::shared_ptr<const RankingViewer> viewer)
{
    // Orders the entries for the kind and period, then lays them out in the graph's format with
    // the viewer's names and filter.
    return rankingSheet(rankingOrder(std::move(entries), kind, period), kind, period, viewer, RankingFormat::Graph);
}

// Builds an entry with a best time, today's points and total points; all other fields keep their
// defaults.
RankingEntry entry(int learner, qint32 best, qint32 today, qint32 total)
{
    RankingEntry e;
    e.learner = learner;
    e.bestTime = best;
    e.todayPoints = today;
    e.totalPoints = total;
    return e;
}
}

TEST(GraphRankings, LinesAndFiguresByLearnerNumber)
{
    // "林" is found inside "小林" by a text search; the figures go by number.
    const auto v = viewerOf({{1, QStringLiteral("小林")}, {2, QStringLiteral("林")}, {3, QStringLiteral("森")},
                             {4, QStringLiteral("川")}});
    // Learners 1 and 2 tie at 40 s, and learner 4's 99999 shows as no time. The totals are 30, 20,
    // 0 and 10, and only learner 2 has points today.
    const std::vector<RankingEntry> entries{entry(1, 40, 0, 30), entry(2, 40, 5, 20), entry(3, 41, 0, 0),
                                            entry(4, 99999, 0, 10)};
    const RankingSheet times = sheetOf(entries, RankingKind::Times, PointsPeriod::Total, v);
    const RankingSheet points = sheetOf(entries, RankingKind::Points, PointsPeriod::Total, v);
    const QString mark = Main1::CourseMark(3);
    EXPECT_EQ(times.lines(), QStringList({QStringLiteral("  1") + mark + QStringLiteral("小林") + ideo(3)
                                              + QStringLiteral("    40 ") + kIdeo,
                                          QStringLiteral("  1") + mark + QStringLiteral("林") + ideo(4)
                                              + QStringLiteral("    40 ") + kIdeo,
                                          QStringLiteral("  3") + mark + QStringLiteral("森") + ideo(4)
                                              + QStringLiteral("    41 ") + kIdeo,
                                          QStringLiteral("---") + mark + QStringLiteral("川") + ideo(4)
                                              + QStringLiteral("------ ") + kIdeo}))
        << "ties 1, 1, 3";
    // A points line shows today's points, then the total: learner 1 has 0 today and 30 in total.
    EXPECT_EQ(points.line(0), QStringLiteral("  1") + mark + QStringLiteral("小林") + ideo(3) + QStringLiteral("  0/   30"));

    // Learner 2 shares rank 1 on time and is second on total points. The school sum 30 + 20 + 0 +
    // 10 = 60 has a count of 3: learner 3's zero total is left out of the count, though learner 3
    // still ranks 4th on points.
    const GraphRankFigures f2 = graphRankFigures(times, points, 2);
    EXPECT_EQ(f2.timeRank, QStringLiteral("  1"));
    EXPECT_EQ(f2.pointsRank, QStringLiteral("  2"));
    EXPECT_EQ(f2.learnerPoints, 20);
    EXPECT_EQ(f2.schoolPointsSum, 60);
    EXPECT_EQ(f2.schoolPointsCount, 3);
    EXPECT_EQ(graphRankFigures(times, points, 4).timeRank, QStringLiteral("---"));
    EXPECT_EQ(graphRankFigures(times, points, 3).pointsRank, QStringLiteral("  4"));

    // Today's ordering lists only those with points today: learner 1 has
    // no line and shows "---" and no points, never another learner's.
    const RankingSheet today = sheetOf(entries, RankingKind::Points, PointsPeriod::Today, v);
    ASSERT_EQ(today.size(), 1u);
    const GraphRankFigures f1 = graphRankFigures(times, today, 1);
    EXPECT_EQ(f1.pointsRank, QStringLiteral("---"));
    EXPECT_EQ(f1.learnerPoints, 0);
    // The school sum is 20, learner 2's total, over the one learner the today sheet lists.
    EXPECT_EQ(f1.schoolPointsSum, 20);
    EXPECT_EQ(f1.schoolPointsCount, 1);
}

TEST(GraphRankings, AFilterLeavesGapsAndHidesTheLearnersFigures)
{
    // Learner 2 is hidden by the filter.
    const auto v = viewerOf({{1, QStringLiteral("一")}, {2, QStringLiteral("二")}, {3, QStringLiteral("三")}}, {2});
    const std::vector<RankingEntry> entries{entry(1, 30, 0, 9), entry(2, 31, 0, 8), entry(3, 32, 0, 7)};
    const RankingSheet times = sheetOf(entries, RankingKind::Times, PointsPeriod::Total, v);
    const RankingSheet points = sheetOf(entries, RankingKind::Points, PointsPeriod::Total, v);
    // Learner 3 keeps rank 3 even though learner 2's line is hidden, so the ranks leave a gap.
    EXPECT_EQ(graphRankFigures(times, points, 3).timeRank, QStringLiteral("  3"));
    const GraphRankFigures hidden = graphRankFigures(times, points, 2);
    EXPECT_EQ(hidden.timeRank, QStringLiteral("---"));
    EXPECT_EQ(hidden.pointsRank, QStringLiteral("---"));
    EXPECT_EQ(hidden.learnerPoints, 0);
    EXPECT_EQ(hidden.schoolPointsCount, 2) << "the average counts the listed learners only";
    EXPECT_EQ(rankText(1234, 3), QStringLiteral("1234")) << "a rank too wide keeps its digits";
}
