/*
 * Keeps a pristine picture and a working copy in the fill format, and converts between COLORREF
 * values and picture RGB. Click judging and hover display both clear the working copy, flood-fill
 * from the pointer and then compare colours at region anchors. Because of that clear, only the
 * latest fills show. Placement and scrolling are plain arithmetic on the map's top-left position,
 * kept within the viewport's range when the map is larger than the viewport.
 */
#include "mapwork.h"

#include "foundation/edition.h"
#include "platform/colour.h"
#include "platform/floodfill.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {
// COLORREF 0x00BBGGRR <-> 0xRRGGBB of a picture.
QRgb toRgb(quint32 bgr) { return colorRef(bgr).rgb() & 0xFFFFFFu; }
// Swaps the low and high bytes, so 0x123456 becomes 0x563412. A negative value, meaning a point
// outside the picture, stays -1.
qint64 toColorRefValue(qint64 rgb)
{
    if (rgb < 0)
        return -1;
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
}

void DrillMap::setPicture(const QImage& picture)
{
    pristine_ = toFillFormat(picture);
    work_ = pristine_.copy();
}

quint32 DrillMap::edgeColour() const
{
    const int w = pristine_.width(), h = pristine_.height();
    if (w == 0 || h == 0)
        return 0x00FFFFFF;
    // Counts the top and bottom rows in full and the side columns without their corners, so a 4×3
    // picture counts 8 + 2 = 10 pixels.
    std::map<QRgb, int> counts;
    for (int x = 0; x < w; ++x) {
        ++counts[pristine_.pixel(x, 0) & 0xFFFFFFu];
        ++counts[pristine_.pixel(x, h - 1) & 0xFFFFFFu];
    }
    for (int y = 1; y < h - 1; ++y) {
        ++counts[pristine_.pixel(0, y) & 0xFFFFFFu];
        ++counts[pristine_.pixel(w - 1, y) & 0xFFFFFFu];
    }
    // On a tie the smallest RGB value wins, since std::map iterates keys in ascending order and
    // max_element keeps the first maximum.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return quint32(toColorRefValue(most->first));
}

void DrillMap::clear()
{
    // A raw byte copy is only valid when both images share size, format and stride; otherwise the
    // working copy is rebuilt from the pristine one.
    if (work_.size() != pristine_.size() || work_.format() != pristine_.format()
        || work_.bytesPerLine() != pristine_.bytesPerLine()) {
        work_ = pristine_.copy();
        return;
    }
    std::memcpy(work_.bits(), pristine_.constBits(), size_t(pristine_.sizeInBytes()));
}

void DrillMap::fill(double x, double y, quint32 colorRef)
{
    floodFillSurface(work_, x, y, toRgb(colorRef));
}

qint64 DrillMap::colourAt(double x, double y) const
{
    return toColorRefValue(pixelColour(work_, x, y));
}

qint64 DrillMap::colourAtAnchor(const RegionTable& t, int region) const
{
    // Numbers outside 1..count, such as 0, give -1, the same value as a point outside the picture.
    if (region < 1 || region > t.count)
        return -1;
    return colourAt(t.x[region].toDouble(), t.y[region].toDouble());
}

bool DrillMap::isBackgroundColour(const RegionTable& t, qint64 c) const
{
    // Only regions 1 to 4, or fewer when the table is shorter, are compared.
    for (int i = 1; i <= 4 && i <= t.count; ++i)
        if (c == colourAtAnchor(t, i))
            return true;
    return false;
}

ClickJudgement judgeClick(DrillMap& map, const RegionTable& t, int asked, double x, double y)
{
    ClickJudgement j;
    const qint64 c = map.colourAt(x, y);
    // Black (0) and background colours leave the judgement ignored and the working map unchanged.
    if (c == 0 || map.isBackgroundColour(t, c))
        return j;
    j.ignored = false;
    // Clearing first removes earlier fills, so the anchor colours compared below come from this
    // click alone.
    map.clear();
    map.fill(x, y, kFillClicked);
    j.clickedName = j.clickedSecondName = QStringLiteral("---");
    // The loop does not stop at a match: when several anchors lie in the pink area, the last in
    // file order names it.
    for (int i = 1; i <= t.count; ++i)
        if (map.colourAtAnchor(t, i) == kFillClicked) {
            j.clickedName = t.names[i].toText();
            j.clickedSecondName = t.secondNames[i].toText();
        }
    // If the asked anchor lies in the clicked area it is pink now, so the click is correct; the
    // asked area is then filled again over the pink.
    if (map.colourAtAnchor(t, asked) == kFillClicked) {
        j.verdict = 1;
        map.fill(t.x[asked].toDouble(), t.y[asked].toDouble(), kFillCorrect);
    } else {
        j.verdict = 2;
        map.fill(t.x[asked].toDouble(), t.y[asked].toDouble(), kFillAsked);
    }
    return j;
}

HoverDisplay hoverAt(DrillMap& map, const RegionTable& t, double x, double y)
{
    HoverDisplay h;
    if (x < 0 || y < 0)
        return h;
    const qint64 c = map.colourAt(x, y);
    // Background is tested before black here, the reverse of judgeClick, so a background colour of
    // 0 empties the labels rather than doing nothing.
    if (map.isBackgroundColour(t, c)) {
        h.action = HoverDisplay::EmptyLabels;
        return h;
    }
    if (c == 0)
        return h;
    map.clear();
    map.fill(x, y, kFillHighlight);
    h.action = HoverDisplay::Show;
    for (int i = 1; i <= t.count; ++i)
        if (map.colourAtAnchor(t, i) == kFillHighlight) {
            h.name = t.names[i].toText();
            h.secondName = t.secondNames[i].toText();
            h.groupText = QStringLiteral("地域") + QString::number(t.group[i]);
        }
    return h;
}

QPointF placeMap(const Edition& e, int step, int stepCount, double wv, double hv, double wm, double hm)
{
    const QPointF centred((wv - wm) / 2, (hv - hm) / 2);
    // Without step-pair placement, and for step 1 and the final pair, the map is centred: a
    // viewport 500 wide and a map 800 wide give left -150.
    if (!e.placedByStepPair || step == 1 || step == stepCount - 1 || step == stepCount)
        return centred;
    switch (step) {
    // Steps 2–3 sit at the bottom, centred across. Steps 4–5 sit at the left edge. Steps 6–7 take
    // the edition's own left offset and sit 50 pixels above the vertical centre.
    case 2: case 3: return {(wv - wm) / 2, hv - hm};
    case 4: case 5: return {0, (hv - hm) / 2};
    case 6: case 7: return {double(e.step6Left), (hv - hm) / 2 - 50};
    default: return centred;
    }
}

QPointF centreOn(double x, double y, double wv, double hv, double wm, double hm)
{
    // With a viewport 400 wide and a map 1000 wide, x 100 gives 100, clamped to 0; x 900 gives
    // -700, clamped to -600.
    double left = wv / 2 - x;
    if (left < wv - wm)
        left = wv - wm;
    if (left > 0)
        left = 0;
    double top = hv / 2 - y;
    if (top < hv - hm)
        top = hv - hm;
    if (top > 0)
        top = 0;
    return {left, top};
}

QPointF scrollStrip(int strip, QPointF pos, double wv, double hv, double wm, double hm)
{
    double left = pos.x(), top = pos.y();
    switch (strip) {
    // With a map 1000 wide, left -100 plus a fifth (200) would pass the edge, so left becomes 0.
    case 0: left = left + wm / 5 < 0 ? left + wm / 5 : 0; break;
    case 1: left = left - wm / 5 > wv - wm ? left - wm / 5 : wv - wm; break;
    case 2: top = top + hm / 5 < 0 ? top + hm / 5 : 0; break;
    case 3: top = top - hm / 5 > hv - hm ? top - hm / 5 : hv - hm; break;
    default: break;
    }
    return {left, top};
}

QPointF scrollCorner(int corner, QPointF pos, double wv, double hv, double wm, double hm)
{
    // Each corner pairs one horizontal strip (0 left, 1 right) with one vertical strip (2 top, 3
    // bottom). Other corner numbers leave the position unchanged.
    static const int moves[4][2] = {{0, 2}, {0, 3}, {1, 2}, {1, 3}};
    if (corner < 0 || corner > 3)
        return pos;
    pos = scrollStrip(moves[corner][0], pos, wv, hv, wm, hm);
    return scrollStrip(moves[corner][1], pos, wv, hv, wm, hm);
}
