/*
 * Builds one graph block for a learner's step, for the printer or a surface. graphPlays scans the
 * grade records twice: once for the learner's counted plays, and once for the school's figures,
 * the dots and the run of best times. graphColumn turns those figures and the ranks into numbered
 * text lines. graphBlockOps lays everything out as text, line and dot operations, and drawGraphOps
 * plays them onto a surface. Chart positions are fractions of u = width / 2 and v = height / 3,
 * with y measured down from the block's top.
 */
#include "graphblock.h"

#include "linetext.h"
#include "listings.h"
#include "platform/dates.h"
#include "platform/surface.h"

#include <algorithm>
#include <cmath>

namespace {
// Colours of the block (0x00BBGGRR).
constexpr quint32 kFrameColour = 0x00000001;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kBlue = 0x00FF0000;

// The date must be strictly newer than since, so a record exactly periodDays old is left out.
bool accepted(const GradeRecord& r, const GraphPassInput& in, double since)
{
    return r.date > since && r.step <= in.stepCount;
}

QString dateText(double oa)
{
    return shortDateText(oaToDate(oa));
}

// a ÷ b rounded down (b > 0): −5 ÷ 2 gives −3, where C++ gives −2.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    // Only a negative quotient with a remainder is truncated upwards, so only then is one taken
    // off.
    return q * b > a ? q - 1 : q;
}
}

int graphAxisTop(qint32 maxTime)
{
    // This is the next multiple of ten strictly above maxTime: 37 gives 40, 40 gives 50 and a
    // negative maximum gives 10. The result is then capped at kGraphAxisLimit.
    const qint64 top = 10 * (qint64(std::max<qint32>(maxTime, 0)) / 10 + 1);
    return int(std::min<qint64>(top, kGraphAxisLimit));
}

GraphPlays graphPlays(const std::vector<GradeRecord>& records, const GraphPassInput& in)
{
    GraphPlays p;
    const double since = in.nowOa - in.periodDays;
    const size_t n = records.size();

    // The learner's counts, from the newest 20000 records.
    int count = 0;
    for (size_t i = n > size_t(kMaxRecordsRead) ? n - size_t(kMaxRecordsRead) : 0; i < n; ++i) {
        const GradeRecord& r = records[i];
        // Results at kGraphCountLimit or above are left out of the count, the sum and the maximum,
        // so they never stretch the axis.
        if (!accepted(r, in, since) || r.learner != in.learner || r.step != in.step || r.result >= kGraphCountLimit)
            continue;
        ++count;
        p.timeSum += r.result;
        p.maxTime = std::max(p.maxTime, r.result);
    }
    p.playCount = count;
    p.timeAxisMax = graphAxisTop(p.maxTime);

    // The school's figures and the learner's dots, from every record.
    int c = 0;
    double lastBestY = 0;
    for (size_t i = 0; i < n; ++i) {
        const GradeRecord& r = records[i];
        if (!accepted(r, in, since))
            continue;
        // These are kept for every accepted record, whatever its step or learner, before the step
        // test below.
        p.lastAccepted = qsizetype(i);
        p.lastAcceptedDate = r.date;
        if (r.step != in.step)
            continue;
        if (r.result < kGraphCountLimit) {
            p.schoolSum += r.result;
            ++p.schoolCount;
        }
        // The school best takes every result of the step, including those at or above the count
        // limit.
        p.schoolBest = std::min(p.schoolBest, r.result);
        if (r.learner != in.learner)
            continue;
        // c counts only counted plays, so a play over the limit is drawn at the x of the counted
        // play before it.
        if (r.result < kGraphCountLimit)
            ++c;
        if (!in.learnerShown)
            continue;
        // Without a counted play there is no scale along the plays: the
        // dots stand on the seconds axis.
        const double along = p.playCount > 0 ? 0.7 * c / p.playCount : 0.0;
        const double x = (0.2 + along) * in.u;
        // A result of 0 lands on the axis at 0.8v, and timeAxisMax lands at 0.1v. For example, 20
        // seconds on an axis of 40 gives 0.45v.
        const double y = (0.8 - 0.7 * double(r.result) / p.timeAxisMax) * in.v;
        // The first real play is always a best, however far above the
        // chart a very slow one lies.  An aborted or failed play never is,
        // nor a negative result, which no drill records: the best line
        // would run from the chart far out of its block.
        const bool real = r.result >= 0 && r.result < kAbortedResult;
        // A larger y is a shorter time, so each new best is strictly faster than the one before;
        // an equal time is not a best.
        const bool best = real && (p.bests.empty() || y > lastBestY);
        if (best) {
            p.bests.push_back({y, x, secondsText(r.result), r.date});
            lastBestY = y;
        }
        p.dots.push_back({x, y, best});
        p.lastPlottedX = x;
    }
    return p;
}

QString graphFigure(double x)
{
    // Rounds to the nearest whole number; a figure that rounds to 0 gives an empty text, so 0.4
    // shows as a blank.
    const double r = std::round(x);
    if (r == 0)
        return QString();
    return QString::number(qint64(r));
}

QString graphFigure(const QString& t)
{
    bool ok = false;
    const double x = t.trimmed().toDouble(&ok);
    // Text that does not read as a number is returned as it stands.
    return ok ? graphFigure(x) : t;
}

QString graphPad(const QString& t, int n)
{
    return rightChars(QString(n, u' ') + t, n);
}

std::vector<GraphColumnLine> graphColumn(const GraphPlays& p, const GraphColumnInput& in)
{
    const QString two = wideSpaces(2);
    const QString four = wideSpaces(4);
    std::vector<GraphColumnLine> out;
    out.push_back({1, QStringLiteral("回数") + wideSpaces(7) + graphPad(graphFigure(p.playCount), 3)
                          + QStringLiteral("回")});
    out.push_back({2, QStringLiteral("タイム  ") + two + u' ' + wideSpaces(1) + QStringLiteral("    本人 / 塾全体")});
    out.push_back({3, two + QStringLiteral("順位") + four + graphPad(graphFigure(in.timeRank), 5)
                          + QStringLiteral("位")});
    // The bests get faster one by one, so the last is the learner's best time.
    const QString best = p.bests.empty() ? QString() : p.bests.back().seconds;
    out.push_back({4, two + QStringLiteral("最高") + four + graphPad(best, 6) + QStringLiteral(" /")
                          + graphPad(graphFigure(p.schoolBest), 5) + QStringLiteral("秒")});
    // With no counted play the average line is left out. The learner's average is floored, so 95
    // seconds over 4 plays gives 23.
    if (p.playCount != 0) {
        const double school = p.schoolCount > 0 ? double(p.schoolSum) / double(p.schoolCount) : 0.0;
        out.push_back({5, two + QStringLiteral("平均") + four
                              + graphPad(graphFigure(double(floorDiv(p.timeSum, p.playCount))), 5) + QStringLiteral("秒")
                              + QStringLiteral(" /") + graphPad(graphFigure(school), 5) + QStringLiteral("秒")});
    }
    out.push_back({6, QStringLiteral("ポイント  ") + wideSpaces(3)});
    out.push_back({7, two + QStringLiteral("順位") + four + graphPad(graphFigure(in.pointsRank), 5)
                          + QStringLiteral("位")});
    out.push_back({8, two + QStringLiteral("獲得ポイント") + graphPad(graphFigure(double(in.learnerPoints)), 5)
                          + QStringLiteral("点")});
    if (in.schoolPointsCount != 0)
        out.push_back({9, wideSpaces(12) + u'/'
                              + graphPad(graphFigure(double(in.schoolPointsSum) / double(in.schoolPointsCount)), 5)
                              + QStringLiteral("点")});
    out.push_back({9.5, wideSpaces(12) + QStringLiteral(" (塾平均)")});
    return out;
}

GraphBlockOps graphBlockOps(const GraphBlockLayout& L, const GraphPlays& p, const std::vector<GraphColumnLine>& column)
{
    GraphBlockOps ops;
    const double W = L.width, H = L.height;
    const double u = W / 2, v = H / 3;
    const double y0 = L.drawY;
    // The chart reaches down to the next block, or to the bottom when the
    // next block would start a new page.
    const double next = y0 + kGraphBlockPitch * H;
    ops.area = QRectF(QPointF(0, y0 + kGraphTitleBand * v), QPointF(W, next > kGraphLastBlockTop * H ? H : next));
    const double base = L.baseFontSize;
    const double fontSize = L.printer ? 6 : base;
    const int width = L.printer ? 30 : 5;
    auto text = [](std::vector<GraphOp>& to, double x, double y, double size, const QString& t) {
        GraphOp o;
        o.kind = GraphOp::Text;
        o.x1 = x;
        o.y1 = y;
        o.fontSize = size;
        o.text = t;
        to.push_back(o);
    };
    auto line = [](std::vector<GraphOp>& to, double x1, double y1, double x2, double y2, quint32 colour, int w) {
        GraphOp o;
        o.kind = GraphOp::Line;
        o.x1 = x1;
        o.y1 = y1;
        o.x2 = x2;
        o.y2 = y2;
        o.colour = colour;
        o.width = w;
        to.push_back(o);
    };

    // The learner's name heads the first block of a page.
    if (y0 < 0.08 * H)
        text(ops.head, 0.01 * u, 0.02 * v, 3 * base, L.heading);
    line(ops.head, 0, y0, W, y0, kFrameColour, 2);
    line(ops.head, 0, y0 + kGraphTitleBand * v, W, y0 + kGraphTitleBand * v, kFrameColour, 2);
    text(ops.head, 0.7 * u, y0 + 0.01 * v, L.printer ? 3 * base : 2 * base, L.title);

    std::vector<GraphOp>& b = ops.body;
    // Axes: along the plays, and the seconds upwards.
    line(b, 0.2 * u, y0 + 0.8 * v, 0.9 * u, y0 + 0.8 * v, kFrameColour, width);
    // This axis spans 0.8v to 0.1v, the y values graphPlays gives to 0 seconds and to timeAxisMax.
    line(b, 0.2 * u, y0 + 0.8 * v, 0.2 * u, y0 + 0.1 * v, kBlack, width);
    for (const GraphPlays::Dot& d : p.dots) {
        GraphOp o;
        o.kind = GraphOp::Dot;
        o.x1 = d.x;
        // A dot's y is relative to the block and is moved down by y0 here; its x needs no offset.
        o.y1 = y0 + d.y;
        o.colour = d.best ? kRed : kBlue;
        o.width = width;
        b.push_back(o);
    }

    const double step = (L.printer ? 0.06 : 0.08) * v;
    for (const GraphColumnLine& c : column)
        text(b, 1.05 * u, y0 + 0.05 * v + c.n * step, fontSize * 1.5, c.text);

    // Without a best there are no dates, best line or axis labels; the axes, dots and column text
    // still stay.
    if (p.bests.empty())
        return ops;
    const double dateY = y0 + 0.815 * v;
    // This date belongs to the last accepted record of any step or learner, and is written under
    // the learner's last plotted dot.
    text(b, p.lastPlottedX - 0.025 * u, dateY, fontSize, dateText(p.lastAcceptedDate));
    const size_t k = p.bests.size();
    for (size_t j = 1; j < k; ++j)
        line(b, p.bests[j - 1].x, y0 + p.bests[j - 1].y, p.bests[j].x, y0 + p.bests[j].y, kBlack, 3);
    text(b, 0.12 * u, y0 + 0.79 * v, fontSize, QStringLiteral("0秒"));
    text(b, 0.12 * u, y0 + 0.1 * v, fontSize, QString::number(p.timeAxisMax) + QStringLiteral("秒"));
    const GraphPlays::Best& first = p.bests.front();
    text(b, 0.12 * u, y0 + first.y - 0.01 * v, fontSize, first.seconds);
    text(b, first.x - 0.025 * u, dateY, fontSize, dateText(first.date));
    // A date whose year is that of the best before it drops the year.
    auto shortened = [&](size_t j /* from 1 */) {
        const QString d = dateText(p.bests[j - 1].date);
        const QString before = j >= 2 ? dateText(p.bests[j - 2].date) : QString();
        // shortened(1) has no best before it, so it keeps the full date.
        return d.left(5) == before.left(5) ? d.right(5) : d;
    };
    if (k > 5) {
        // Every third best from the third onward is labelled, stopping two before the end: with 8
        // bests, the third and sixth are labelled, and the last is labelled on its own below.
        for (size_t j = 3; j + 2 <= k; j += 3) {
            const GraphPlays::Best& e = p.bests[j - 1];
            text(b, e.x - 0.025 * u, y0 + e.y + 0.01 * v, fontSize, e.seconds);
            text(b, e.x - 0.025 * u, y0 + e.y + 0.03 * v, fontSize, shortened(j));
        }
    }
    const GraphPlays::Best& last = p.bests.back();
    text(b, last.x - 0.025 * u, y0 + last.y + 0.04 * v, fontSize, last.seconds);
    text(b, last.x - 0.025 * u, y0 + last.y + 0.07 * v, fontSize, shortened(k));
    return ops;
}

void drawGraphOps(DrawSurface& s, const std::vector<GraphOp>& ops, const std::optional<QRectF>& clip)
{
    // These are saved first so that the surface gets back the font size and draw width that each
    // op changed.
    const double fontSize = s.fontSize();
    const int width = s.drawWidth();
    if (clip)
        s.setClip(*clip);
    for (const GraphOp& o : ops) {
        switch (o.kind) {
        case GraphOp::Text:
            s.setFontSize(o.fontSize);
            s.printAt(o.x1, o.y1, o.text);
            break;
        case GraphOp::Line:
            s.setDrawWidth(o.width);
            s.line(o.x1, o.y1, o.x2, o.y2, o.colour);
            break;
        case GraphOp::Dot:
            s.setDrawWidth(o.width);
            s.pset(o.x1, o.y1, o.colour);
            break;
        }
    }
    // The clip is cleared only when one was set, so later drawing is not clipped.
    if (clip)
        s.clearClip();
    s.setFontSize(fontSize);
    s.setDrawWidth(width);
}
