#pragma once
// The per-step rankings of the step menu: best times, points in total and
// points today, over the learners of the roster order.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

// The rank of a ranking line, `width` characters: blanks and the digits,
// right-aligned (the step lists use two characters, the graph three).
// Ranks too wide for the field keep all their digits (cut they would read
// as 00, 01, … and pass for top ranks).
QString rankText(int rank, int width = 2);
// The name part: trailing blanks removed, six ideographic spaces added, the
// first five characters kept.
QString rankingNamePart(const QString& name);
// Four blanks and the text, cut to its last w characters.
QString rightAlignedIn(const QString& text, int w);

// The lines of a ranking; rankWidth is the width of the rank field, which
// also gives the width of the dashes of a learner without a record.
QString timeRankingLine(int rank, const QString& mark, const QString& name, qint32 bestTime,
                        const QString& tail, int rankWidth = 2);
QString pointsRankingLine(int rank, const QString& mark, const QString& name, qint32 todayPoints,
                          qint32 totalPoints, int rankWidth = 2);
// Where the line stands in the sorted list: by rank, learners without a
// record last, equal ranks by the rest of the line's text.
QString rankingSortKey(const QString& line, int rank, bool noRecord);

// Ranks of a sorted ranking: position 1 takes rank 1, a later position the
// rank of the one before when their values are equal, else its own
// position.  values[0] is position 1.
std::vector<int> ranksOf(const std::vector<qint64>& values);

// The sort key of the points ranking: 1000000 − 1000 × primary − secondary,
// in 64 bits, so that points past some 2,148,000 still order the ranking.
qint64 pointsRankingKey(qint64 primary, qint64 secondary);

enum class RankingKind { Times = 1, Points = 2 };
enum class PointsPeriod { Total = 1, Today = 2 };
// The two line formats: the step lists' (a two-character rank, "--" for no
// record) and the graph's (three characters, "---").
enum class RankingFormat { StepList, Graph };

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
    std::vector<qint64> keys;
};
RankingOrder rankingOrder(std::vector<RankingEntry> rosterEntries, RankingKind kind, PointsPeriod period);

// How the learners are shown, by learner number: whether they pass the
// school-year filter, their mark ("●" for the signed-in learner, else the
// school-year mark), the tail of a time line ("●" or an ideographic space)
// and their name.  One viewer serves the rankings of every step.
class RankingViewer {
public:
    RankingViewer();
    // Room for n learners (set() grows as needed without it).
    void reserve(int n);
    void set(int learner, bool shown, const QString& mark, const QString& tail, const QString& name);
    bool shown(int learner) const { return valid(learner) && shown_[size_t(learner)]; }
    const QString& mark(int learner) const { return texts_[size_t(at(learner).mark)]; }
    const QString& tail(int learner) const { return texts_[size_t(at(learner).tail)]; }
    const QString& name(int learner) const { return at(learner).name; }
    // Mark and name part: what orders the lines of one rank.
    QStringView sortText(int learner) const { return at(learner).sortText(); }
    // Numbers the learners set so far in the order of their sort texts
    // (equal texts share a number), so that every step's ranking orders
    // its lines by comparing numbers.  Without it the texts are compared.
    void finish();
    int ordinal(int learner) const { return valid(learner) ? ordinal_[size_t(learner)] : 0; }
    // The learners set, in the order of their ordinals (empty before
    // finish()).
    const std::vector<int>& inOrdinalOrder() const { return byOrdinal_; }

private:
    static constexpr int kMaxViewerLearner = 5000;
    static bool valid(int learner) { return learner >= 0 && learner <= kMaxViewerLearner; }
    struct Learner {
        QString name;
        // The sort text, kept in place when short (it nearly always is).
        std::array<char16_t, 8> head{};
        int size = 0;
        QString longText;
        // Marks and tails are few: each is held once in texts_.
        int mark = 0, tail = 0;
        QStringView sortText() const { return size <= 8 ? QStringView(head.data(), size) : QStringView(longText); }
    };
    int textIndex(const QString& t);
    // Only the learners set are held; slot_ finds them by number.
    const Learner& at(int learner) const
    {
        const int i = valid(learner) ? slot_[size_t(learner)] : -1;
        return i >= 0 ? learners_[size_t(i)] : none_;
    }
    // By learner number: what every ranking asks, kept flat.
    std::vector<char> shown_;
    std::vector<int> ordinal_;
    std::vector<int> slot_;
    std::vector<Learner> learners_;
    std::vector<QString> texts_;
    std::vector<int> byOrdinal_;
    Learner none_;
};

// The shown lines of one step's ranking, in the order of the sorted list:
// by rank, learners without a record last, equal ranks by the text of
// mark and name.  The lines are written when asked for, so a list shows a
// long ranking without writing every line.
struct RankingSheet {
    struct Row {
        int learner = 0;
        int rank = 0;
        qint64 key = 0;       // best time (times) or the sort key (points)
        qint32 today = 0;
        qint32 total = 0;
    };
    RankingKind kind = RankingKind::Times;
    PointsPeriod period = PointsPeriod::Total;
    RankingFormat format = RankingFormat::StepList;
    std::vector<Row> rows;
    std::shared_ptr<const RankingViewer> viewer;

    size_t size() const { return rows.size(); }
    QString line(size_t i) const;
    QStringList lines() const;
    bool noRecord(size_t i) const { return kind == RankingKind::Times && rows[i].key == 99999; }
};

RankingSheet rankingSheet(const RankingOrder& order, RankingKind kind, PointsPeriod period,
                          std::shared_ptr<const RankingViewer> viewer,
                          RankingFormat format = RankingFormat::StepList);

// The learners of the roster order with their figures for one step, from
// the shared state; the whole roster order is ranked (up to 5000).
std::vector<RankingEntry> rankingEntriesFromState(int step);

// Ranks one step from the shared state: the learners of the roster order in
// ranking order.  Leaves the shared work tables (rankingCount, rankingKeys,
// rankingLearners) as the ranking filled them.
RankingOrder rankStepFromState(int step, RankingKind kind, PointsPeriod period);

// The figures of one learner that the graph shows beside a step's chart,
// found by learner number in the step's two rankings.  A learner without a
// line (hidden by the school-year filter, without points today under the
// day's ordering) has the rank "---" and no points.
struct GraphRankFigures {
    QString timeRank = QStringLiteral("---");     // rank text, "---" without a record
    QString pointsRank = QStringLiteral("---");
    qint32 learnerPoints = 0;                     // the learner's total points of the step
    // The total points of the listed learners who have any, and their number.
    qint64 schoolPointsSum = 0;
    qint32 schoolPointsCount = 0;
};
GraphRankFigures graphRankFigures(const RankingSheet& times, const RankingSheet& points, int learner);
