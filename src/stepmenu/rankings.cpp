#include "rankings.h"

#include "linetext.h"
#include "foundation/sortindex.h"
#include "foundation/state.h"

#include <algorithm>
#include <array>
#include <limits>

QString rankText(int rank, int width)
{
    const QString digits = QString::number(rank);
    if (digits.size() >= width)
        return digits;
    return QString(width - digits.size(), u' ') + digits;
}

QString rankingNamePart(const QString& name)
{
    // The name without trailing blanks, padded with ideographic spaces and
    // cut to five characters, written in one go.
    qsizetype len = name.size();
    while (len > 0 && name[len - 1] == u' ')
        --len;
    QString out(5, QChar(0x3000));
    QChar* d = out.data();
    const QChar* from = name.constData();
    for (qsizetype i = 0; i < std::min<qsizetype>(len, 5); ++i)
        d[i] = from[i];
    return out;
}

QString rightAlignedIn(const QString& text, int w)
{
    return rightChars(QStringLiteral("    ") + text, w);
}

QString timeRankingLine(int rank, const QString& mark, const QString& name, qint32 bestTime,
                        const QString& tail, int rankWidth)
{
    const QString n = rankingNamePart(name);
    if (bestTime == 99998)
        return rankText(rank, rankWidth) + mark + n + QStringLiteral("*失敗*") + u' ' + tail;
    if (bestTime == 99999)
        return QString(rankWidth, u'-') + mark + n + QStringLiteral("------") + u' ' + tail;
    return rankText(rank, rankWidth) + mark + n + rightAlignedIn(u' ' + QString::number(bestTime), 6) + u' ' + tail;
}

QString pointsRankingLine(int rank, const QString& mark, const QString& name, qint32 todayPoints,
                          qint32 totalPoints, int rankWidth)
{
    return rankText(rank, rankWidth) + mark + rankingNamePart(name) + rightAlignedIn(QString::number(todayPoints), 3)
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

qint64 pointsRankingKey(qint64 primary, qint64 secondary)
{
    // Points are 32-bit: the key stays far inside 64 bits.
    return 1000000 - 1000 * primary - secondary;
}

RankingOrder rankingOrder(std::vector<RankingEntry> rosterEntries, RankingKind kind, PointsPeriod period)
{
    const int n = int(rosterEntries.size());
    std::vector<qint64> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const RankingEntry& e = rosterEntries[size_t(i)];
        if (kind == RankingKind::Times)
            keys[size_t(i)] = e.bestTime;
        else if (period == PointsPeriod::Total)
            keys[size_t(i)] = pointsRankingKey(e.totalPoints, e.todayPoints);
        else
            keys[size_t(i)] = pointsRankingKey(e.todayPoints, e.totalPoints);
    }
    // The ranking is SortIndex run twice over the keys with the roster
    // positions: the first run reverses equal keys, the second puts them
    // back in roster order.  That is the stable order by key, which one
    // stable ordering finds at once.
    std::vector<int> order(static_cast<size_t>(n));
    StableKeyOrder(keys.data(), n, order.data());
    RankingOrder out;
    out.entries.reserve(size_t(n));
    out.keys.reserve(size_t(n));
    for (int at : order) {
        out.entries.push_back(rosterEntries[size_t(at)]);
        out.keys.push_back(keys[size_t(at)]);
    }
    return out;
}

RankingViewer::RankingViewer()
    : shown_(size_t(kMaxViewerLearner) + 1, 0), ordinal_(size_t(kMaxViewerLearner) + 1, 0),
      slot_(size_t(kMaxViewerLearner) + 1, -1), texts_(1)
{
    static_assert(kMaxViewerLearner == kMaxLearner);
}

void RankingViewer::reserve(int n)
{
    learners_.reserve(size_t(std::max(n, 0)));
}

int RankingViewer::textIndex(const QString& t)
{
    // The callers pass the same few shared texts again and again: the same
    // data is found without comparing characters.
    for (size_t i = 0; i < texts_.size(); ++i)
        if (texts_[i].constData() == t.constData() && texts_[i].size() == t.size())
            return int(i);
    for (size_t i = 0; i < texts_.size(); ++i)
        if (texts_[i] == t)
            return int(i);
    texts_.push_back(t);
    return int(texts_.size() - 1);
}

void RankingViewer::finish()
{
    const size_t n = learners_.size();
    // The order of the sort texts.  Texts of up to six UTF-16 units (a mark
    // and the five-character name part) are packed into two numbers with
    // the units, the length and the learner's place, so that the numbers
    // compare as the texts do; longer texts are compared as texts.
    std::vector<int> order(n);
    std::vector<char> sameAsBefore(n, 0);
    bool packable = true;
    for (const Learner& l : learners_)
        packable = packable && l.size <= 6;
    if (packable) {
        struct Key {
            quint64 hi, lo;
        };
        std::vector<Key> keys(n);
        for (size_t i = 0; i < n; ++i) {
            const Learner& l = learners_[i];
            quint64 u[6] = {};
            for (int j = 0; j < l.size; ++j)
                u[j] = l.head[size_t(j)];
            keys[i].hi = u[0] << 48 | u[1] << 32 | u[2] << 16 | u[3];
            keys[i].lo = u[4] << 48 | u[5] << 32 | quint64(l.size) << 16 | quint64(i);
        }
        // A radix sort over the sixteen bytes of the units and the length,
        // lowest first, skipping the bytes that every key shares; the
        // places (the two lowest bytes) are in order already and each pass
        // keeps the order of equal bytes.
        std::array<std::array<int, 256>, 16> counts{};
        auto byteOf = [](const Key& k, int b) { return int(b < 8 ? (k.lo >> (8 * b)) & 0xFF : (k.hi >> (8 * (b - 8))) & 0xFF); };
        for (const Key& k : keys)
            for (int b = 2; b < 16; ++b)
                ++counts[size_t(b)][size_t(byteOf(k, b))];
        std::vector<Key> tmp(n);
        for (int b = 2; b < 16; ++b) {
            auto& c = counts[size_t(b)];
            if (n == 0 || c[size_t(byteOf(keys[0], b))] == int(n))
                continue;
            int sum = 0;
            for (int& v : c) {
                const int here = v;
                v = sum;
                sum += here;
            }
            for (const Key& k : keys)
                tmp[size_t(c[size_t(byteOf(k, b))]++)] = k;
            keys.swap(tmp);
        }
        for (size_t i = 0; i < n; ++i) {
            order[i] = int(keys[i].lo & 0xFFFF);
            sameAsBefore[i] = i > 0 && keys[i].hi == keys[i - 1].hi && keys[i].lo >> 16 == keys[i - 1].lo >> 16;
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [this](int a, int b) {
            const int c = learners_[size_t(a)].sortText().compare(learners_[size_t(b)].sortText());
            return c != 0 ? c < 0 : a < b;
        });
        for (size_t i = 1; i < n; ++i)
            sameAsBefore[i] = learners_[size_t(order[i])].sortText() == learners_[size_t(order[i - 1])].sortText();
    }
    std::vector<int> learnerOf(n);
    for (size_t l = 0; l < slot_.size(); ++l)
        if (slot_[l] >= 0)
            learnerOf[size_t(slot_[l])] = int(l);
    int ordinal = 0;
    byOrdinal_.clear();
    byOrdinal_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const int learner = learnerOf[size_t(order[i])];
        byOrdinal_.push_back(learner);
        if (i > 0 && !sameAsBefore[i])
            ++ordinal;
        ordinal_[size_t(learner)] = ordinal;
    }
}

void RankingViewer::set(int learner, bool shown, const QString& mark, const QString& tail, const QString& name)
{
    if (!valid(learner))
        return;
    int& i = slot_[size_t(learner)];
    if (i < 0) {
        i = int(learners_.size());
        learners_.emplace_back();
    }
    Learner& l = learners_[size_t(i)];
    shown_[size_t(learner)] = shown ? 1 : 0;
    l.mark = textIndex(mark);
    l.tail = textIndex(tail);
    l.name = name;
    // Mark and name part (see rankingNamePart), in place when short.
    qsizetype len = name.size();
    while (len > 0 && name[len - 1] == u' ')
        --len;
    l.size = int(mark.size()) + 5;
    char16_t* d = l.head.data();
    QString text;
    if (l.size > 8) {
        text = QString(l.size, QChar(0x3000));
        d = reinterpret_cast<char16_t*>(text.data());
    }
    std::copy(mark.utf16(), mark.utf16() + mark.size(), d);
    const qsizetype kept = std::min<qsizetype>(len, 5);
    std::copy(name.utf16(), name.utf16() + kept, d + mark.size());
    std::fill(d + mark.size() + kept, d + l.size, char16_t(0x3000));
    l.longText = std::move(text);
}

QString RankingSheet::line(size_t i) const
{
    const Row& r = rows[i];
    const RankingViewer& v = *viewer;
    const int width = format == RankingFormat::Graph ? 3 : 2;
    if (kind == RankingKind::Times)
        return timeRankingLine(r.rank, v.mark(r.learner), v.name(r.learner), qint32(r.key), v.tail(r.learner), width);
    return pointsRankingLine(r.rank, v.mark(r.learner), v.name(r.learner), r.today, r.total, width);
}

QStringList RankingSheet::lines() const
{
    QStringList out;
    out.reserve(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        out << line(i);
    return out;
}

namespace {
// How a number's field of width w (four blanks and the digits, cut to the
// last w characters) sorts against another's: below 0, 0 or above 0.
// Right-aligned digits of numbers that fit compare as the numbers do;
// others are written out.
int fieldOrder(qint32 x, qint32 y, int w, qint32 fits)
{
    if (x >= 0 && y >= 0 && x < fits && y < fits)
        return x < y ? -1 : x > y ? 1 : 0;
    return rightAlignedIn(QString::number(x), w).compare(rightAlignedIn(QString::number(y), w));
}

// Of two lines with the same rank, whether a's comes first: by mark and
// name, then by the text after the name.  A time line goes on with the
// time (the same within a rank) and the tail; a points line with today's
// points, "/" and the total.
bool restBefore(const RankingSheet& sheet, const RankingSheet::Row& a, const RankingSheet::Row& b)
{
    if (const int c = sheet.viewer->sortText(a.learner).compare(sheet.viewer->sortText(b.learner)))
        return c < 0;
    if (sheet.kind == RankingKind::Times)
        return sheet.viewer->tail(a.learner) < sheet.viewer->tail(b.learner);
    if (const int c = fieldOrder(a.today, b.today, 3, 1000))
        return c < 0;
    return fieldOrder(a.total, b.total, 5, 100000) < 0;
}
}

namespace {
// Orders the rows of each rank.  With a finished viewer the rows are dealt
// into their ranks in the viewer's ordinal order, which sorts every rank at
// once; only rows of equal ordinal are compared further.
void placeWithinRanks(RankingSheet& sheet)
{
    using Row = RankingSheet::Row;
    auto& rows = sheet.rows;
    const RankingViewer& v = *sheet.viewer;
    const size_t n = rows.size();
    auto tieOrder = [&](std::vector<Row>& out, std::vector<int>& origin, size_t a, size_t b) {
        std::vector<int> perm(b - a);
        for (size_t j = 0; j < perm.size(); ++j)
            perm[j] = int(j);
        std::sort(perm.begin(), perm.end(), [&](int x, int y) {
            const Row& rx = out[a + size_t(x)];
            const Row& ry = out[a + size_t(y)];
            if (restBefore(sheet, rx, ry))
                return true;
            if (restBefore(sheet, ry, rx))
                return false;
            return origin[a + size_t(x)] < origin[a + size_t(y)];
        });
        std::vector<Row> r;
        std::vector<int> o;
        for (int p : perm) {
            r.push_back(out[a + size_t(p)]);
            o.push_back(origin[a + size_t(p)]);
        }
        std::copy(r.begin(), r.end(), out.begin() + qsizetype(a));
        std::copy(o.begin(), o.end(), origin.begin() + qsizetype(a));
    };

    // Where each learner's row is; a learner listed twice takes the slower
    // way below.
    thread_local std::vector<int> rowOf;
    if (rowOf.size() != size_t(kLearnerSlots))
        rowOf.assign(size_t(kLearnerSlots), -1);
    bool dealt = !v.inOrdinalOrder().empty();
    size_t marked = 0;
    for (; dealt && marked < n; ++marked) {
        int& at = rowOf[size_t(rows[marked].learner)];
        if (at >= 0)
            dealt = false;
        else
            at = int(marked);
    }
    if (dealt) {
        std::vector<int> runStart(n), fill(n, 0);
        for (size_t i = 0; i < n; ++i)
            runStart[i] = i > 0 && rows[i].rank == rows[i - 1].rank ? runStart[i - 1] : int(i);
        std::vector<Row> out(n);
        std::vector<int> origin(n);
        size_t placed = 0;
        for (int learner : v.inOrdinalOrder()) {
            const int i = rowOf[size_t(learner)];
            if (i < 0)
                continue;
            const int at = runStart[size_t(i)] + fill[size_t(runStart[size_t(i)])]++;
            out[size_t(at)] = rows[size_t(i)];
            origin[size_t(at)] = i;
            ++placed;
        }
        if (placed == n) {
            for (size_t a = 0; a < n;) {
                size_t b = a + 1;
                while (b < n && out[b].rank == out[a].rank && v.ordinal(out[b].learner) == v.ordinal(out[a].learner))
                    ++b;
                if (b - a > 1)
                    tieOrder(out, origin, a, b);
                a = b;
            }
            rows.swap(out);
        } else {
            dealt = false;
        }
    }
    for (size_t i = 0; i < marked; ++i)
        rowOf[size_t(rows[i].learner)] = -1;
    if (dealt)
        return;
    // Without ordinals to deal by: each rank sorted on its own.
    for (size_t first = 0; first < n;) {
        size_t last = first + 1;
        while (last < n && rows[last].rank == rows[first].rank)
            ++last;
        std::stable_sort(rows.begin() + qsizetype(first), rows.begin() + qsizetype(last),
                         [&](const Row& a, const Row& b) {
                             if (v.ordinal(a.learner) != v.ordinal(b.learner))
                                 return v.ordinal(a.learner) < v.ordinal(b.learner);
                             return restBefore(sheet, a, b);
                         });
        first = last;
    }
}
}

RankingSheet rankingSheet(const RankingOrder& order, RankingKind kind, PointsPeriod period,
                          std::shared_ptr<const RankingViewer> viewer, RankingFormat format)
{
    RankingSheet sheet;
    sheet.kind = kind;
    sheet.period = period;
    sheet.format = format;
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
    // only the lines of one rank change places: by mark and name (the
    // viewer's ordinals), then by the rest of the line, else as they came.
    placeWithinRanks(sheet);
    // Slower results than "no record" (hand-edited files) still list above
    // the learners without a record.
    if (kind == RankingKind::Times)
        std::stable_partition(sheet.rows.begin(), sheet.rows.end(), [](const RankingSheet::Row& r) { return r.key != 99999; });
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

RankingOrder rankStepFromState(int step, RankingKind kind, PointsPeriod period)
{
    std::vector<RankingEntry> entries = rankingEntriesFromState(step);
    G.rankingCount = qint16(std::min<size_t>(entries.size(), size_t(std::numeric_limits<qint16>::max())));
    for (size_t i = 0; i < entries.size() && i + 1 <= size_t(kMaxRankingKeys); ++i)
        G.rankingKeys[i + 1] = entries[i].bestTime;
    RankingOrder order = rankingOrder(std::move(entries), kind, period);
    for (size_t i = 0; i < order.entries.size(); ++i) {
        G.rankingLearners[i + 1] = Var(order.entries[i].learner);
        if (kind == RankingKind::Times && i + 1 <= size_t(kMaxRankingKeys))
            G.rankingKeys[i + 1] = qint32(order.keys[i]);   // a best time
    }
    return order;
}

GraphRankFigures graphRankFigures(const RankingSheet& times, const RankingSheet& points, int learner)
{
    GraphRankFigures f;
    const int width = 3;
    for (size_t i = 0; i < times.size(); ++i) {
        const RankingSheet::Row& r = times.rows[i];
        if (r.learner == learner) {
            f.timeRank = times.noRecord(i) ? QString(width, u'-') : rankText(r.rank, width);
            break;
        }
    }
    for (const RankingSheet::Row& r : points.rows) {
        if (r.total > 0) {
            ++f.schoolPointsCount;
            f.schoolPointsSum += r.total;
        }
        if (r.learner == learner && f.pointsRank == QStringLiteral("---")) {
            f.pointsRank = rankText(r.rank, width);
            f.learnerPoints = r.total;
        }
    }
    return f;
}
