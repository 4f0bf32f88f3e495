// mapgen: draws the drill and learning maps of the four editions and writes
// each edition's region file.
//
//   mapgen OUTDIR
//
// writes OUTDIR/<Edition>/drill.png, learn.png and regions.txt (UTF-8, CR LF;
// the build converts it to CP932 under its final name). The maps in
// src/editions/ come from running it with OUTDIR = src/editions.
//
// The program the maps are for finds an area by flood-filling the clicked
// colour, so the pictures are flat colours only: no anti-aliasing, areas
// separated by pure black lines, and no two areas touching even diagonally.
// Everything is computed in integer arithmetic from fixed seeds so that a
// rerun reproduces the same pixels on any machine; the tool checks its own
// saved pictures before it reports success.
//
// The work is split by stage: layout.cpp lays out the areas, painting.cpp
// colours them and verification.cpp checks the saved pictures; this file
// holds the editions' shapes, places the anchors and writes the files.

#include "layout.h"
#include "painting.h"
#include "verification.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace mapgen {

const std::vector<Edition>& editions()
{
    // One block per edition, laid out by hand so that its parts (size and
    // seed, land, neighbours, lake, group starts, groups) keep lines of
    // their own.
    // clang-format off
    static const std::vector<Edition> list = {
        {"Talvora", 591, 356, 0x7A1F0001u,
         {{250, 175, 180, 115}, {125, 160, 85, 95}, {330, 250, 120, 75}, {215, 95, 120, 60}, {430, 160, 130, 110}},
         {{"オルデ国", {{600, 180, 130, 270}}}},
         Blob{285, 165, 17, 12},
         {{120, 170}, {280, 150}, {410, 190}},
         {{{"ミルデン州", "セラン市"}, {"ロッカ州", nullptr}, {"ガルト州", "ガルト市"}, {"ソルヴァ高原", nullptr}},
          {{"エルム州", "エルム市"}, {"カレス州", nullptr}, {"ベルナ谷", "ベルナ町"}, {"オルム平野", nullptr}},
          {{"リオラ州", "リオラ市"}, {"リーネ州", nullptr}, {"フェンダ州", "フェンダ市"}, {"グラン丘陵", nullptr},
           {"トーヴァ州", nullptr}}},
         false},
        {"Sembrin", 440, 480, 0x5E3B0002u,
         {{220, 285, 135, 145}, {160, 235, 90, 100}, {290, 345, 100, 105}, {230, 160, 110, 70}, {220, 110, 90, 70}},
         {{"ホルン国", {{50, -10, 200, 130}}}, {"ケルス国", {{390, 10, 170, 120}}}},
         std::nullopt,
         {{220, 160}, {160, 320}, {300, 340}},
         {{{"アルセ県", "アルセ市"}, {"ブリム県", nullptr}, {"コルネ県", "コルネ市"}, {"ダヴェル県", nullptr}},
          {{"エスタ県", nullptr}, {"フィオル県", "フィオル市"}, {"ゲルダ県", nullptr}, {"ハルネ県", "ハルネ町"}},
          {{"イルマ県", "イルマ市"}, {"ユーベル県", nullptr}, {"カノア県", nullptr}, {"レムス県", "レムス市"}}},
         true},
        {"Quellan", 336, 452, 0x0E11A003u,
         {{170, 140, 120, 90}, {160, 260, 100, 110}, {180, 360, 80, 70}},
         {{"マルカ国", {{168, -40, 270, 110}}}},
         Blob{150, 235, 14, 10},
         {{170, 120}, {160, 240}, {175, 360}},
         {{{"ノルン地方", "ノルン市"}, {"サヴィ地方", nullptr}, {"トルガ地方", "トルガ市"}, {"ミラ高地", nullptr}},
          {{"ペルス地方", "ペルス市"}, {"オーデ地方", nullptr}, {"ヴィント地方", nullptr}, {"ラウム盆地", "ラウム町"}},
          {{"シエル地方", "シエル市"}, {"ネリア地方", nullptr}, {"カスタ地方", nullptr}, {"ボーレ地方", "ボーレ町"},
           {"エナ地方", nullptr}}},
         false},
        {"Dravik", 304, 480, 0xD4A70004u,
         {{140, 120, 90, 110}, {150, 250, 85, 110}, {130, 380, 85, 100}},
         {{"ヴェルク国", {{330, 100, 130, 200}}}, {"ロザン国", {{320, 420, 120, 160}}}},
         std::nullopt,
         {{140, 100}, {150, 250}, {130, 390}},
         {{{"ドラン州", "ドラン市"}, {"ヘルグ州", nullptr}, {"スカー州", nullptr}, {"ウルテ州", "ウルテ市"}},
          {{"ボルカ州", "ボルカ市"}, {"ザルテ州", nullptr}, {"キルン州", nullptr}},
          {{"モーヴ州", "モーヴ市"}, {"ラスカ州", nullptr}, {"テイル州", "テイル町"}, {"アゼン州", nullptr}}},
         false},
    };
    // clang-format on
    return list;
}

[[noreturn]] void fail(const std::string& edition, const std::string& what)
{
    std::fprintf(stderr, "mapgen: %s: %s\n", edition.c_str(), what.c_str());
    std::exit(1);
}

namespace {

struct Area {
    int label;
    std::vector<char> inside;
    std::vector<int> dist;
};

Area areaOf(const Map& map, int label)
{
    Area a{label, std::vector<char>(map.labels.v.size(), 0), {}};
    for (size_t i = 0; i < a.inside.size(); ++i)
        a.inside[i] = !map.black[i] && map.labels.v[i] == label;
    a.dist = distanceInside(map.labels.w, map.labels.h, a.inside);
    return a;
}

// The point of the area farthest from its border; with `awayFrom`, only
// points at least `minApart` from it count (a second anchor in the same area).
std::optional<Point> deepestPoint(const Area& a, int w, std::optional<Point> awayFrom = {}, int minApart = 0)
{
    int best = -1;
    for (size_t i = 0; i < a.dist.size(); ++i) {
        if (!a.inside[i])
            continue;
        if (awayFrom) {
            const int x = int(i) % w, y = int(i) / w;
            if (dist2(x, y, awayFrom->x, awayFrom->y) < i64(minApart) * minApart)
                continue;
        }
        if (best < 0 || a.dist[i] > a.dist[best])
            best = int(i);
    }
    if (best < 0)
        return std::nullopt;
    return Point{best % w, best / w};
}

std::string csvLine(const Anchor& a)
{
    const std::string second = a.second.empty() ? "*" : a.second;
    return std::to_string(a.group) + ",\"" + a.name + "\",\"" + second + "\"," + std::to_string(a.x) + ","
        + std::to_string(a.y) + ",0\r\n";
}

void makeEdition(const Edition& e, const QString& outDir)
{
    const Map map = layout(e);
    const int w = e.w;
    int regions = 0;
    for (const auto& g : e.groups)
        regions += int(g.size());

    // Non-region anchors: sea, neighbours, lake; then a second sea point
    // (open water) to fill the four lines when areas run short.
    std::vector<Anchor> anchors;
    const Area sea = areaOf(map, LabelSea);
    const auto seaPoint = deepestPoint(sea, w);
    if (!seaPoint)
        fail(e.id, "no sea");
    anchors.push_back({0, "海", "", seaPoint->x, seaPoint->y});
    for (int n = 0; n < int(e.neighbours.size()); ++n) {
        const auto p = deepestPoint(areaOf(map, LabelNeighbour1 + n), w);
        if (!p)
            fail(e.id, "neighbour land vanished");
        anchors.push_back({0, e.neighbours[n].name, "", p->x, p->y});
    }
    if (e.lake) {
        const auto p = deepestPoint(areaOf(map, LabelLake), w);
        if (!p)
            fail(e.id, "lake vanished");
        anchors.push_back({0, "湖", "", p->x, p->y});
    }
    while (anchors.size() < 4) {
        const auto p = deepestPoint(sea, w, seaPoint, std::max(e.w, e.h) / 3);
        anchors.push_back({0, "外洋", "", p ? p->x : seaPoint->x, p ? p->y : seaPoint->y});
    }
    if (anchors.size() > 4)
        fail(e.id, "more than four non-region areas");

    int r = 0;
    for (size_t g = 0; g < e.groups.size(); ++g)
        for (const RegionName& n : e.groups[g]) {
            const Area a = areaOf(map, LabelFirstRegion + r);
            const auto p = deepestPoint(a, w);
            if (!p)
                fail(e.id, std::string(n.name) + " vanished");
            if (a.dist[size_t(p->y) * w + p->x] < 3 * 6)
                fail(e.id, std::string(n.name) + " too thin for its anchor");
            anchors.push_back({int(g) + 1, n.name, n.second ? n.second : "", p->x, p->y});
            ++r;
        }

    // Colours: the non-region areas keep theirs in both pictures.
    std::vector<Rgb> drill(LabelFirstRegion + regions), learn(LabelFirstRegion + regions);
    drill[LabelSea] = learn[LabelSea] = SeaColour;
    drill[LabelNeighbour1] = learn[LabelNeighbour1] = NeighbourColours[0];
    drill[LabelNeighbour2] = learn[LabelNeighbour2] = NeighbourColours[1];
    drill[LabelLake] = learn[LabelLake] = LakeColour;
    const auto adj = regionNeighbours(map, regions);
    {
        std::vector<Rgb> chosen(regions);
        std::vector<char> done(regions, 0);
        std::vector<int> all;
        for (int i = 0; i < regions; ++i)
            all.push_back(i);
        pickColours(all, DrillPalette, adj, chosen, done);
        for (int i = 0; i < regions; ++i)
            drill[LabelFirstRegion + i] = chosen[i];
    }
    {
        std::vector<Rgb> chosen(regions);
        std::vector<char> done(regions, 0);
        int first = 0;
        for (size_t g = 0; g < e.groups.size(); ++g) {
            std::vector<int> members;
            for (size_t i = 0; i < e.groups[g].size(); ++i)
                members.push_back(first + int(i));
            pickColours(members, LearnPalettes[g], adj, chosen, done);
            first += int(e.groups[g].size());
        }
        for (int i = 0; i < regions; ++i)
            learn[LabelFirstRegion + i] = chosen[i];
    }

    const QString dir = outDir + "/" + e.id;
    if (!QDir().mkpath(dir))
        fail(e.id, "cannot create " + dir.toStdString());
    const QImage drillImg = paint(map, drill);
    const QImage learnImg = e.learnSameAsDrill ? drillImg : paint(map, learn);
    if (!drillImg.save(dir + "/drill.png", "PNG") || !learnImg.save(dir + "/learn.png", "PNG"))
        fail(e.id, "cannot write the pictures");

    std::string text;
    for (const Anchor& a : anchors)
        text += csvLine(a);
    {
        std::ofstream out((dir + "/regions.txt").toStdString(), std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            fail(e.id, "cannot write regions.txt");
    }

    // Read back what was written and check it as the drill program sees it.
    const QImage drillBack(dir + "/drill.png");
    const QImage learnBack(dir + "/learn.png");
    verifyPicture(e, "drill", drillBack, anchors);
    verifyPicture(e, "learn", learnBack, anchors);
    for (int y = 0; y < e.h; ++y)
        for (int x = 0; x < e.w; ++x) {
            const Rgb d = pixel(drillBack, x, y), l = pixel(learnBack, x, y);
            const bool dBlack = d == Rgb{0, 0, 0}, lBlack = l == Rgb{0, 0, 0};
            if (dBlack != lBlack)
                fail(e.id, "drill and learn borders differ");
            const size_t i = size_t(y) * e.w + x;
            if (!dBlack && map.labels.v[i] < LabelFirstRegion && !(d == l))
                fail(e.id, "drill and learn differ outside the regions");
        }

    std::printf("%s: %dx%d, %d regions\n", e.id, e.w, e.h, regions);
    for (const Anchor& a : anchors)
        std::printf("  %s", csvLine(a).c_str());
}

}   // namespace

}   // namespace mapgen

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mapgen OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (const mapgen::Edition& e : mapgen::editions())
        mapgen::makeEdition(e, outDir);
    return 0;
}
