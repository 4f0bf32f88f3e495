// Every edition's pictures and region file fit together: each anchor lies
// well inside a flat area of its own, the areas that are not regions can be
// told apart from the regions, and the data fills every step's drill.
#include "drill/questioncycle.h"
#include "drill/mapwork.h"
#include "editionmaps.h"
#include "editions/editions.h"
#include "platform/colour.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {
// Labels the 4-connected areas of equal colour; returns the label per pixel
// and the size of each label.
struct Areas {
    std::vector<int> label;
    std::vector<int> size;
    int w = 0;
    int at(int x, int y) const { return label[y * w + x]; }
};

Areas labelAreas(const QImage& img)
{
    Areas a;
    a.w = img.width();
    const int h = img.height();
    a.label.assign(size_t(a.w) * h, -1);
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (a.label[y * a.w + x] >= 0)
                continue;
            const int id = int(a.size.size());
            const QRgb c = img.pixel(x, y);
            int n = 0;
            stack.push_back({x, y});
            a.label[y * a.w + x] = id;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++n;
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= a.w || q.y() >= h)
                        continue;
                    int& l = a.label[q.y() * a.w + q.x()];
                    if (l < 0 && img.pixel(q) == c) {
                        l = id;
                        stack.push_back(q);
                    }
                }
            }
            a.size.push_back(n);
        }
    return a;
}

QRgb rgb(quint32 bgr) { return colorRef(bgr).rgb() | 0xFF000000; }
}

class EditionMaps : public ::testing::TestWithParam<QString> {};

TEST_P(EditionMaps, PicturesHaveTheEditionsSizeAndFlatColours)
{
    const QString ed = GetParam();
    const QSize sizes[] = {{591, 356}, {440, 480}, {336, 452}, {304, 480}};
    const QSize expected = sizes[editionNames().indexOf(ed)];
    const QImage drill = editionPicture(ed, "drill"), learn = editionPicture(ed, "learn");
    ASSERT_FALSE(drill.isNull());
    ASSERT_FALSE(learn.isNull());
    EXPECT_EQ(drill.size(), expected);
    EXPECT_EQ(learn.size(), expected);
    for (const QImage* img : {&drill, &learn}) {
        EXPECT_FALSE(img->hasAlphaChannel());
        std::set<QRgb> colours;
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x)
                colours.insert(img->pixel(x, y));
        // Flat areas, no anti-aliased edges: a handful of colours.
        EXPECT_LT(colours.size(), 40u) << ed.toStdString();
        // No area has one of the fill colours: the judging looks for them.
        for (quint32 fill : {kFillCorrect, kFillAsked, kFillClicked})
            EXPECT_EQ(colours.count(rgb(fill)), 0u) << std::hex << fill;
    }
    // Both pictures share their black lines; Sembrin's are one image.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ((drill.pixel(x, y) & 0xFFFFFF) == 0,
                      (learn.pixel(x, y) & 0xFFFFFF) == 0) << x << "," << y;
    if (ed == QStringLiteral("Sembrin"))
        EXPECT_EQ(drill.convertToFormat(QImage::Format_RGB32), learn.convertToFormat(QImage::Format_RGB32));
    else
        EXPECT_NE(drill.convertToFormat(QImage::Format_RGB32), learn.convertToFormat(QImage::Format_RGB32));
}

TEST_P(EditionMaps, RegionFileFillsEveryStep)
{
    const QString ed = GetParam();
    const QString text = editionRegionSource(ed);
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(cp932::encode(text).has_value()) << "the installation holds it as CP932";
    const RegionTable t = parseRegionText(text, QStringLiteral("開発.txt"));
    ASSERT_GE(t.count, 4);
    ASSERT_LE(t.count, kRegionFileMaxRegions);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(t.group[i], 0) << "region " << i << " is an area that is not a region";
    for (int g = 1; g <= 3; ++g)
        EXPECT_GE(t.groupCount[g], 1) << "group " << g;
    const int steps = findEdition(ed)->stepCount;
    EXPECT_GE(askableRegionCount(t, steps, steps), 10);
    for (int step = 2; step <= steps; ++step)
        EXPECT_TRUE(drillFillProblem(t, step, steps, questionCountFor(t, step, steps)).isEmpty()) << step;
    bool someSecondNames = false, someWithout = false;
    for (int i = 5; i <= t.count; ++i) {
        EXPECT_FALSE(t.names[i].toText().isEmpty());
        (t.hasSecondName(i) ? someSecondNames : someWithout) = true;
    }
    EXPECT_TRUE(someSecondNames && someWithout);
}

TEST_P(EditionMaps, EveryAnchorLiesInsideAFlatAreaOfItsOwn)
{
    const QString ed = GetParam();
    const RegionTable t = parseRegionText(editionRegionSource(ed), QStringLiteral("開発.txt"));
    for (const char* which : {"drill", "learn"}) {
        SCOPED_TRACE(which);
        const QImage img = editionPicture(ed, which).convertToFormat(QImage::Format_RGB32);
        const Areas areas = labelAreas(img);
        std::vector<int> areaOf(t.count + 1, -1);
        std::set<QRgb> backgroundColours;
        for (int i = 1; i <= t.count; ++i) {
            SCOPED_TRACE(t.names[i].toText().toStdString());
            const double fx = t.x[i].toDouble(), fy = t.y[i].toDouble();
            ASSERT_EQ(fx, std::floor(fx));
            ASSERT_EQ(fy, std::floor(fy));
            const int x = int(fx), y = int(fy);
            ASSERT_TRUE(x >= 1 && y >= 1 && x < img.width() - 1 && y < img.height() - 1) << x << "," << y;
            const QRgb c = img.pixel(x, y);
            EXPECT_NE(c & 0xFFFFFF, 0u) << "on a black line";
            // Not at an edge: the 3×3 block around it is one colour.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_EQ(img.pixel(x + dx, y + dy), c) << x + dx << "," << y + dy;
            areaOf[i] = areas.at(x, y);
            EXPECT_GE(areas.size[areaOf[i]], 100) << "area too small to click";
            if (i <= 4)
                backgroundColours.insert(c);
        }
        // Distinct regions lie in distinct areas; only the areas that are
        // not regions (1..4) may share one.
        for (int i = 1; i <= t.count; ++i)
            for (int j = std::max(i + 1, 5); j <= t.count; ++j)
                EXPECT_NE(areaOf[i], areaOf[j]) << t.names[i].toText().toStdString() << " / "
                                                << t.names[j].toText().toStdString();
        // A region in a colour of the non-region areas could never be
        // clicked or hovered.
        for (int i = 5; i <= t.count; ++i)
            EXPECT_EQ(backgroundColours.count(img.pixel(int(t.x[i].toDouble()), int(t.y[i].toDouble()))), 0u)
                << t.names[i].toText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllEditions, EditionMaps,
                         ::testing::Values(QStringLiteral("Talvora"), QStringLiteral("Sembrin"),
                                           QStringLiteral("Quellan"), QStringLiteral("Dravik")),
                         TextParamName());
