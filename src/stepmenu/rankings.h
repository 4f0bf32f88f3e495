#pragma once
// The per-step rankings of the step menu: best times, points in total and
// points today, over the learners of the roster order.
#include <QString>
#include <vector>

// The two-character rank of a ranking line: a blank and the digit for 1 to
// 9, the two digits for 10 to 99.  Ranks of 100 and more keep all their
// digits (cut to two they would read as 00, 01, … and pass for top ranks).
QString rankText(int rank);
// The name part: trailing blanks removed, six ideographic spaces added, the
// first five characters kept.
QString rankingNamePart(const QString& name);
// Four blanks and the text, cut to its last w characters.
QString rightAlignedIn(const QString& text, int w);

QString timeRankingLine(int rank, const QString& mark, const QString& name, qint32 bestTime,
                        const QString& tail);
QString pointsRankingLine(int rank, const QString& mark, const QString& name, qint32 todayPoints,
                          qint32 totalPoints);
// Where the line stands in the sorted list: by rank, learners without a
// record last, equal ranks by the rest of the line's text.
QString rankingSortKey(const QString& line, int rank, bool noRecord);

// Ranks of a sorted ranking: position 1 takes rank 1, a later position the
// rank of the one before when their values are equal, else its own
// position.  values[0] is position 1.
std::vector<int> ranksOf(const std::vector<qint64>& values);

// The sort key of the points ranking: 1000000 − 1000 × primary − secondary,
// held within the key table's 32-bit range.
qint32 pointsRankingKey(qint64 primary, qint64 secondary);

enum class RankingKind { Times = 1, Points = 2 };
enum class PointsPeriod { Total = 1, Today = 2 };

// One learner as the ranking sees it.
struct RankingEntry {
    int learner = 0;
    qint32 bestTime = 99999;
    qint32 totalPoints = 0;
    qint32 todayPoints = 0;
};

// The learners in ranking order, equal keys in roster order, and the keys
// they were sorted by (for the time kind the best times).
struct RankingOrder {
    std::vector<RankingEntry> entries;
    std::vector<qint32> keys;
};
RankingOrder rankingOrder(std::vector<RankingEntry> rosterEntries, RankingKind kind, PointsPeriod period);

struct RankingLine {
    QString text;
    QString sortKey;
    int learner = 0;
    int rank = 0;
};

// What a line needs to know of a learner besides the numbers.
struct RankingLearnerView {
    bool shown = false;     // passes the school-year filter
    QString mark;           // "●" for the signed-in learner, else the school-year mark
    QString tail;           // "●" or an ideographic space
    QString name;
};

// The lines of one step's ranking, from the sorted order; view(learner)
// tells whether and how each learner is shown.
template <class View>
std::vector<RankingLine> rankingLines(const RankingOrder& order, RankingKind kind, PointsPeriod period,
                                      View view)
{
    std::vector<qint64> values;
    values.reserve(order.entries.size());
    for (size_t i = 0; i < order.entries.size(); ++i) {
        const RankingEntry& e = order.entries[i];
        if (kind == RankingKind::Times)
            values.push_back(order.keys[i]);
        else
            values.push_back(period == PointsPeriod::Total ? e.totalPoints : e.todayPoints);
    }
    const std::vector<int> ranks = ranksOf(values);
    std::vector<RankingLine> lines;
    for (size_t i = 0; i < order.entries.size(); ++i) {
        const RankingEntry& e = order.entries[i];
        const RankingLearnerView v = view(e.learner);
        if (!v.shown)
            continue;
        RankingLine line;
        line.learner = e.learner;
        line.rank = ranks[i];
        if (kind == RankingKind::Times) {
            line.text = timeRankingLine(ranks[i], v.mark, v.name, order.keys[i], v.tail);
            line.sortKey = rankingSortKey(line.text, ranks[i], order.keys[i] == 99999);
        } else {
            if (period == PointsPeriod::Today && e.todayPoints == 0)
                continue;
            line.text = pointsRankingLine(ranks[i], v.mark, v.name, e.todayPoints, e.totalPoints);
            line.sortKey = rankingSortKey(line.text, ranks[i], false);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The learners of the roster order with their figures for one step, from
// the shared state; the whole roster order is ranked (up to 5000).
std::vector<RankingEntry> rankingEntriesFromState(int step);
