#include "rankings.h"

#include "linetext.h"
#include "foundation/helpers.h"
#include "foundation/state.h"

#include <algorithm>
#include <limits>

QString rankText(int rank)
{
    if (rank >= 100)
        return QString::number(rank);
    return rightChars(u' ' + QString::number(rank), 2);
}

QString rankingNamePart(const QString& name)
{
    QString n = name;
    while (!n.isEmpty() && n.back() == u' ')
        n.chop(1);
    return leftChars(n + wideSpaces(6), 5);
}

QString rightAlignedIn(const QString& text, int w)
{
    return rightChars(QStringLiteral("    ") + text, w);
}

QString timeRankingLine(int rank, const QString& mark, const QString& name, qint32 bestTime,
                        const QString& tail)
{
    const QString n = rankingNamePart(name);
    if (bestTime == 99998)
        return rankText(rank) + mark + n + QStringLiteral("*失敗*") + u' ' + tail;
    if (bestTime == 99999)
        return QStringLiteral("--") + mark + n + QStringLiteral("------") + u' ' + tail;
    return rankText(rank) + mark + n + rightAlignedIn(u' ' + QString::number(bestTime), 6) + u' ' + tail;
}

QString pointsRankingLine(int rank, const QString& mark, const QString& name, qint32 todayPoints,
                          qint32 totalPoints)
{
    return rankText(rank) + mark + rankingNamePart(name) + rightAlignedIn(QString::number(todayPoints), 3)
        + u'/' + rightAlignedIn(QString::number(totalPoints), 5);
}

QString rankingSortKey(const QString& line, int rank, bool noRecord)
{
    const qsizetype head = noRecord ? 2 : rankText(rank).size();
    return QStringLiteral("%1").arg(noRecord ? 99999999 : rank, 8, 10, QChar(u'0')) + line.mid(head);
}

std::vector<int> ranksOf(const std::vector<qint64>& values)
{
    std::vector<int> ranks(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        ranks[i] = i > 0 && values[i] == values[i - 1] ? ranks[i - 1] : int(i + 1);
    return ranks;
}

qint32 pointsRankingKey(qint64 primary, qint64 secondary)
{
    const qint64 key = 1000000 - 1000 * primary - secondary;
    return qint32(std::clamp<qint64>(key, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

RankingOrder rankingOrder(std::vector<RankingEntry> rosterEntries, RankingKind kind, PointsPeriod period)
{
    const int n = int(rosterEntries.size());
    std::vector<qint32> keys(size_t(n) + 1, 0);
    std::vector<Var> items(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        const RankingEntry& e = rosterEntries[size_t(i - 1)];
        if (kind == RankingKind::Times)
            keys[size_t(i)] = e.bestTime;
        else if (period == PointsPeriod::Total)
            keys[size_t(i)] = pointsRankingKey(e.totalPoints, e.todayPoints);
        else
            keys[size_t(i)] = pointsRankingKey(e.todayPoints, e.totalPoints);
        // The sort carries the roster position; equal keys keep roster order
        // after the second run.
        items[size_t(i)] = Var(i);
    }
    SortIndex(qint16(n), keys.data(), items.data());
    SortIndex(qint16(n), keys.data(), items.data());
    RankingOrder out;
    out.entries.reserve(size_t(n));
    out.keys.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        out.entries.push_back(rosterEntries[size_t(items[size_t(i)].toDouble()) - 1]);
        out.keys.push_back(keys[size_t(i)]);
    }
    return out;
}

RankingViewer::RankingViewer()
    : shown_(size_t(kLearnerSlots), 0), mark_(size_t(kLearnerSlots)), tail_(size_t(kLearnerSlots)),
      name_(size_t(kLearnerSlots)), sortText_(size_t(kLearnerSlots)), ordinal_(size_t(kLearnerSlots), 0)
{
}

void RankingViewer::finish()
{
    std::vector<int> order = learners_;
    std::sort(order.begin(), order.end(), [this](int a, int b) { return sortText(a) < sortText(b); });
    order.erase(std::unique(order.begin(), order.end()), order.end());
    int ordinal = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && sortText(order[i]) != sortText(order[i - 1]))
            ++ordinal;
        ordinal_[size_t(order[i])] = ordinal;
    }
}

void RankingViewer::set(int learner, bool shown, const QString& mark, const QString& tail, const QString& name)
{
    if (learner < 0 || learner > kMaxLearner)
        return;
    const size_t k = size_t(learner);
    shown_[k] = shown ? 1 : 0;
    mark_[k] = mark;
    tail_[k] = tail;
    name_[k] = name;
    sortText_[k] = mark + rankingNamePart(name);
    learners_.push_back(learner);
}

QString RankingSheet::line(size_t i) const
{
    const Row& r = rows[i];
    const RankingViewer& v = *viewer;
    if (kind == RankingKind::Times)
        return timeRankingLine(r.rank, v.mark(r.learner), v.name(r.learner), r.key, v.tail(r.learner));
    return pointsRankingLine(r.rank, v.mark(r.learner), v.name(r.learner), r.today, r.total);
}

QStringList RankingSheet::lines() const
{
    QStringList out;
    out.reserve(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        out << line(i);
    return out;
}

RankingSheet rankingSheet(const RankingOrder& order, RankingKind kind, PointsPeriod period,
                          std::shared_ptr<const RankingViewer> viewer)
{
    RankingSheet sheet;
    sheet.kind = kind;
    sheet.period = period;
    sheet.viewer = std::move(viewer);
    const RankingViewer& v = *sheet.viewer;

    std::vector<qint64> values;
    values.reserve(order.entries.size());
    for (size_t i = 0; i < order.entries.size(); ++i) {
        const RankingEntry& e = order.entries[i];
        if (kind == RankingKind::Times)
            values.push_back(order.keys[i]);
        else
            values.push_back(period == PointsPeriod::Total ? e.totalPoints : e.todayPoints);
    }
    // Ranks count every position, shown or not.
    const std::vector<int> ranks = ranksOf(values);
    sheet.rows.reserve(order.entries.size());
    for (size_t i = 0; i < order.entries.size(); ++i) {
        const RankingEntry& e = order.entries[i];
        if (e.learner < 0 || e.learner > kMaxLearner || !v.shown(e.learner))
            continue;
        if (kind == RankingKind::Points && period == PointsPeriod::Today && e.todayPoints == 0)
            continue;
        sheet.rows.push_back({e.learner, ranks[i], order.keys[i], e.todayPoints, e.totalPoints});
    }

    // The sorted list's order.  The ranking order runs by rank already, so
    // only the lines of one rank change places: by mark and name, then by
    // the rest of the line.
    const auto before = [&sheet, &v](const RankingSheet::Row& a, const RankingSheet::Row& b) {
        if (v.ordinal(a.learner) != v.ordinal(b.learner))
            return v.ordinal(a.learner) < v.ordinal(b.learner);
        const int c = v.sortText(a.learner).compare(v.sortText(b.learner));
        if (c != 0)
            return c < 0;
        RankingSheet pair;
        pair.kind = sheet.kind;
        pair.period = sheet.period;
        pair.viewer = sheet.viewer;
        pair.rows = {a, b};
        return pair.line(0) < pair.line(1);
    };
    auto& rows = sheet.rows;
    for (size_t first = 0; first < rows.size();) {
        size_t last = first + 1;
        while (last < rows.size() && rows[last].rank == rows[first].rank)
            ++last;
        if (last - first > 1)
            std::stable_sort(rows.begin() + qsizetype(first), rows.begin() + qsizetype(last), before);
        first = last;
    }
    // Slower results than "no record" (hand-edited files) still list above
    // the learners without a record.
    if (kind == RankingKind::Times)
        std::stable_partition(rows.begin(), rows.end(), [](const RankingSheet::Row& r) { return r.key != 99999; });
    return sheet;
}

std::vector<RankingEntry> rankingEntriesFromState(int step)
{
    std::vector<RankingEntry> entries;
    if (step < 0 || step > kMaxStep)
        return entries;
    const int n = std::clamp(int(G.rosterCount.toDouble()), 0, kMaxLearner);
    entries.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        const double l = G.rosterOrder[size_t(i)].toDouble();
        if (l < 0 || l > kMaxLearner)
            continue;   // no such learner in the tables
        RankingEntry e;
        e.learner = int(l);
        const size_t k = size_t(stepLearnerIndex(step, e.learner));
        e.bestTime = qint32(G.learnerBestTimes[k].isEmpty() ? 99999 : G.learnerBestTimes[k].toDouble());
        e.totalPoints = G.totalPoints[k];
        e.todayPoints = G.todayPoints[k];
        entries.push_back(e);
    }
    return entries;
}
