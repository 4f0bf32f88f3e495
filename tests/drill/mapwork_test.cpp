#include "drill/mapwork.h"
#include "editions/editions.h"
#include "fixturemap.h"
#include "platform/colour.h"
#include "platform/floodfill.h"

#include <gtest/gtest.h>
#include <queue>
#include <random>

using namespace fixture;

namespace {
QRgb rgbOf(quint32 colorRefValue) { return colorRef(colorRefValue).rgb() & 0xFFFFFF; }

// The reference: a plain breadth-first 4-connected fill.
qsizetype referenceFill(QImage& img, int x, int y, QRgb to)
{
    const QRgb seed = img.pixel(x, y);
    const QRgb fill = 0xFF000000 | to;
    if (seed == fill)
        return 0;
    qsizetype n = 0;
    std::queue<QPoint> q;
    q.push({x, y});
    img.setPixel(x, y, fill);
    while (!q.empty()) {
        const QPoint p = q.front();
        q.pop();
        ++n;
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint r = p + d;
            if (img.rect().contains(r) && img.pixel(r) == seed) {
                img.setPixel(r, fill);
                q.push(r);
            }
        }
    }
    return n;
}
}

TEST(FloodFill, MatchesAPlainFillOnRandomPictures)
{
    // Noise of three colours makes every shape of area: spirals, holes,
    // spans that leak back above their parent.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 40);
        QImage img(w, h, QImage::Format_RGB32);
        const QRgb palette[3] = {0x000000, 0x808080, 0xFFFFFF};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, 0xFF000000 | palette[rng() % (round % 2 ? 2 : 3)]);
        QImage ours = img, ref = img;
        const int sx = int(rng() % w), sy = int(rng() % h);
        const qsizetype n = floodFillSurface(ours, sx, sy, 0x00FF00);
        const qsizetype m = referenceFill(ref, sx, sy, 0x00FF00);
        ASSERT_EQ(n, m) << round;
        ASSERT_EQ(ours, ref) << round;
    }
}

TEST(FloodFill, NeverLeaksThroughADiagonalOrOnePixelLine)
{
    QImage img(5, 5, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int i = 0; i < 5; ++i)
        img.setPixel(i, i, 0xFF000000);   // a diagonal line, one pixel wide
    QImage filled = img;
    EXPECT_EQ(floodFillSurface(filled, 4, 0, 0xFF0000), 10);
    EXPECT_EQ(filled.pixel(0, 4) & 0xFFFFFF, 0xFFFFFFu);
    // Outside the picture, or the area already in the fill colour: nothing.
    EXPECT_EQ(floodFillSurface(filled, -1, 0, 0x00FF00), 0);
    EXPECT_EQ(floodFillSurface(filled, 5, 0, 0x00FF00), 0);
    EXPECT_EQ(floodFillSurface(filled, 4, 0, 0xFF0000), 0);
    // Coordinates round to the nearest pixel, halves to even.
    EXPECT_EQ(pixelColour(img, 0.5, 0.5), 0);           // (0, 0): black
    EXPECT_EQ(pixelColour(img, 1.5, 0.5), 0xFFFFFF);   // (2, 0)
    EXPECT_EQ(pixelColour(img, 4.6, 0), -1);
}

class MapWork : public ::testing::Test {
protected:
    void SetUp() override { map.setPicture(fixture::map()); }
    DrillMap map;
    RegionTable t = regions();
};

TEST_F(MapWork, ClicksOnBlackLinesAndAreasThatAreNoRegionsAreIgnored)
{
    const QImage before = map.work();
    const QPoint ignored[] = {{20, 15}, {39, 20}, {5, 5}, {10, 30}, {30, 5}, {50, 5}, {79, 0}};
    for (QPoint p : ignored) {
        const ClickJudgement j = judgeClick(map, t, 5, p.x(), p.y());
        EXPECT_TRUE(j.ignored) << p.x() << "," << p.y();
        EXPECT_EQ(j.verdict, 0);
    }
    EXPECT_EQ(map.work(), before);
}

TEST_F(MapWork, WrongClickFillsPinkAndLightBlueAndNamesTheClickedRegion)
{
    // Asked アルタ (5), clicked ベルナ (6).
    ClickJudgement j = judgeClick(map, t, 5, 45, 15);
    EXPECT_FALSE(j.ignored);
    EXPECT_EQ(j.verdict, 2);
    EXPECT_EQ(j.clickedName, QStringLiteral("ベルナ"));
    EXPECT_EQ(j.clickedSecondName, QStringLiteral("*"));
    EXPECT_EQ(at(map.work(), 55, 25), rgbOf(kFillClicked));
    EXPECT_EQ(at(map.work(), 25, 25), rgbOf(kFillAsked));
    EXPECT_EQ(at(map.work(), 30, 40), kC);

    // A click on an area without an anchor: "---" in both.
    j = judgeClick(map, t, 5, 50, 40);
    EXPECT_EQ(j.verdict, 2);
    EXPECT_EQ(j.clickedName, QStringLiteral("---"));
    EXPECT_EQ(j.clickedSecondName, QStringLiteral("---"));
    // The earlier fills were cleared first.
    EXPECT_EQ(at(map.work(), 55, 25), kB);
    EXPECT_EQ(at(map.work(), 45, 45), rgbOf(kFillClicked));
}

TEST_F(MapWork, RightClickTurnsTheAreaRed)
{
    const ClickJudgement j = judgeClick(map, t, 7, 22, 48);
    EXPECT_EQ(j.verdict, 1);
    EXPECT_EQ(j.clickedName, QStringLiteral("セロ"));
    EXPECT_EQ(j.clickedSecondName, QStringLiteral("セロ山"));
    EXPECT_EQ(at(map.work(), 30, 40), rgbOf(kFillCorrect));
    EXPECT_EQ(at(map.work(), 30, 20), kA);
}

TEST_F(MapWork, TwoAnchorsInOneAreaAreBothAnsweredAndTheLaterNamesIt)
{
    for (int asked : {8, 9}) {
        const ClickJudgement j = judgeClick(map, t, asked, 65, 12);
        EXPECT_EQ(j.verdict, 1) << asked;
        EXPECT_EQ(j.clickedName, QStringLiteral("エンド北"));
    }
}

TEST_F(MapWork, HoverShowsTheAreaUnderThePointer)
{
    HoverDisplay h = hoverAt(map, t, 25, 15);
    EXPECT_EQ(h.action, HoverDisplay::Show);
    EXPECT_EQ(h.name, QStringLiteral("アルタ"));
    EXPECT_EQ(h.secondName, QStringLiteral("アルタ川"));
    EXPECT_EQ(h.groupText, QStringLiteral("地域1"));
    EXPECT_EQ(at(map.work(), 30, 20), rgbOf(kFillHighlight));

    // Moving on within the red area keeps it; a black line changes nothing.
    EXPECT_EQ(hoverAt(map, t, 26, 16).name, QStringLiteral("アルタ"));
    const QImage before = map.work();
    EXPECT_EQ(hoverAt(map, t, 40, 20).action, HoverDisplay::Nothing);
    EXPECT_EQ(hoverAt(map, t, -1, 20).action, HoverDisplay::Nothing);
    EXPECT_EQ(map.work(), before);
    // The sea empties the labels and leaves the map.
    EXPECT_EQ(hoverAt(map, t, 5, 5).action, HoverDisplay::EmptyLabels);
    EXPECT_EQ(map.work(), before);
    // The next area: the red moves, and an area without anchor shows no name.
    h = hoverAt(map, t, 45, 45);
    EXPECT_EQ(h.action, HoverDisplay::Show);
    EXPECT_TRUE(h.name.isEmpty());
    EXPECT_EQ(at(map.work(), 30, 20), kA);
    EXPECT_EQ(at(map.work(), 45, 45), rgbOf(kFillHighlight));
}

TEST(MapPlacement, EachEditionPlacesTheMapByItsRule)
{
    struct Case { const char* edition; int step; double left, top; };
    // Talvora 591×356 in 574×356; Sembrin 440×480 in 437×449;
    // Quellan 336×452 in 343×453; Dravik 304×480 in 310×468.
    const Case cases[] = {
        {"Talvora", 1, -8.5, 0}, {"Talvora", 2, -8.5, 0}, {"Talvora", 7, -8.5, 0},
        {"Sembrin", 1, -1.5, -15.5}, {"Sembrin", 2, -1.5, -31}, {"Sembrin", 5, 0, -15.5},
        {"Sembrin", 6, -80, -65.5}, {"Sembrin", 8, -1.5, -15.5}, {"Sembrin", 9, -1.5, -15.5},
        {"Quellan", 3, 3.5, 1}, {"Quellan", 4, 0, 0.5}, {"Quellan", 7, 0, -49.5}, {"Quellan", 9, 3.5, 0.5},
        {"Dravik", 1, 3, -6}, {"Dravik", 2, 3, -6}, {"Dravik", 3, 3, -6},
    };
    const QSize maps[] = {{591, 356}, {440, 480}, {336, 452}, {304, 480}};
    for (const Case& c : cases) {
        const Edition* e = findEdition(QString::fromUtf8(c.edition));
        ASSERT_NE(e, nullptr);
        const QSize m = maps[editionNames().indexOf(e->name)];
        const QPointF p = placeMap(*e, c.step, e->stepCount, e->viewportWidth, e->viewportHeight, m.width(), m.height());
        EXPECT_DOUBLE_EQ(p.x(), c.left) << c.edition << " step " << c.step;
        EXPECT_DOUBLE_EQ(p.y(), c.top) << c.edition << " step " << c.step;
    }
}

TEST(MapPlacement, CentringAndScrollingStopAtTheEdges)
{
    // Talvora's map is wider than its viewport: centring follows the anchor
    // until an edge; Quellan's is narrower: always pinned at 0.
    EXPECT_EQ(centreOn(300, 178, 574, 356, 591, 356), QPointF(-13, 0));
    EXPECT_EQ(centreOn(5, 5, 574, 356, 591, 356), QPointF(0, 0));
    EXPECT_EQ(centreOn(590, 355, 574, 356, 591, 356), QPointF(-17, 0));
    EXPECT_EQ(centreOn(330, 10, 343, 453, 336, 452).x(), 0);
    EXPECT_EQ(centreOn(0, 440, 343, 453, 336, 452).y(), 0);

    // Sembrin (440×480 in 437×449): the left strip moves 88 at a time and
    // ends at 0; the right strip ends at -3; the bottom at -31.
    QPointF p(-80, -65.5);
    p = scrollStrip(0, p, 437, 449, 440, 480);
    EXPECT_EQ(p, QPointF(0, -65.5));
    p = scrollStrip(0, p, 437, 449, 440, 480);
    EXPECT_EQ(p.x(), 0);
    p = scrollStrip(1, p, 437, 449, 440, 480);
    EXPECT_EQ(p.x(), -3);
    p = scrollStrip(3, p, 437, 449, 440, 480);
    EXPECT_EQ(p.y(), -31);
    p = scrollStrip(2, p, 437, 449, 440, 480);
    EXPECT_EQ(p.y(), 0);
    // A corner square makes two strip moves.
    EXPECT_EQ(scrollCorner(3, QPointF(0, 0), 437, 449, 440, 480), QPointF(-3, -31));
    EXPECT_EQ(scrollCorner(0, QPointF(-3, -31), 437, 449, 440, 480), QPointF(0, 0));
}
