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

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using i64 = std::int64_t;
using u32 = std::uint32_t;

// Fixed-point one: shape values and noise are scaled by this.
constexpr i64 One = 65536;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

// ---------------------------------------------------------------- noise

u32 hash32(int x, int y, u32 seed)
{
    u32 h = seed ^ 0x9E3779B9u;
    h ^= static_cast<u32>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<u32>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Value noise on a lattice of `cell` pixels, smoothstep-interpolated;
// result in [-One/2, One/2).
i64 valueNoise(int x, int y, int cell, u32 seed)
{
    const int ix = floorDiv(x, cell);
    const int iy = floorDiv(y, cell);
    const i64 tx = i64(x - ix * cell) * One / cell;
    const i64 ty = i64(y - iy * cell) * One / cell;
    const i64 sx = (tx * tx / One) * (3 * One - 2 * tx) / One;
    const i64 sy = (ty * ty / One) * (3 * One - 2 * ty) / One;
    auto v = [&](int dx, int dy) { return i64(hash32(ix + dx, iy + dy, seed) >> 16) - One / 2; };
    const i64 top = v(0, 0) + (v(1, 0) - v(0, 0)) * sx / One;
    const i64 bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * sx / One;
    return top + (bottom - top) * sy / One;
}

// Fractal noise: octaves from `cell` down to `finest` px, each half as
// strong. Result roughly in [-One, One].
i64 fbm(int x, int y, int cell, u32 seed, int finest = 4)
{
    i64 sum = 0;
    i64 amp = One;
    i64 norm = 0;
    for (int c = cell, o = 0; c >= finest; c /= 2, ++o) {
        sum += valueNoise(x, y, c, seed + 0x51ED27u * u32(o + 1)) * amp / One;
        norm += amp;
        amp /= 2;
    }
    return sum * 2 * One / norm;
}

// Exact integer square root; the floating-point guess is only a start, so
// the result does not hang on the platform's rounding.
i64 isqrt(i64 v)
{
    if (v <= 0)
        return 0;
    i64 r = i64(std::sqrt(double(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// ---------------------------------------------------------------- editions

struct Blob {
    int cx, cy, rx, ry;
};

// Sub-pixel unit of the land fields below.
constexpr i64 Px = 256;

// Roughly the distance into the ellipse (negative outside) in Px units, so
// that noise of a given size frays every coast alike, big blob or small.
i64 blobValue(const Blob &b, int x, int y)
{
    const i64 dx = x - b.cx;
    const i64 dy = y - b.cy;
    const i64 q = dx * dx * One * One / (i64(b.rx) * b.rx) + dy * dy * One * One / (i64(b.ry) * b.ry);
    return (One - isqrt(q)) * std::min(b.rx, b.ry) * Px / One;
}

struct RegionName {
    const char *name;
    const char *second; // nullptr: none
};

struct Neighbour {
    const char *name;
    std::vector<Blob> blobs;
};

struct Edition {
    const char *id;
    int w, h;
    u32 seed;
    std::vector<Blob> country;
    std::vector<Neighbour> neighbours; // one or two
    std::optional<Blob> lake;
    // Where each group's territory starts out; k-means moves it from there.
    std::vector<std::array<int, 2>> groupStarts;
    std::vector<std::vector<RegionName>> groups;
    bool learnSameAsDrill;
};

const std::vector<Edition> &editions()
{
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
    return list;
}

// ---------------------------------------------------------------- colours

const Rgb SeaColour{150, 198, 238};
const Rgb LakeColour{124, 178, 228};
const std::array<Rgb, 2> NeighbourColours = {Rgb{214, 206, 186}, Rgb{192, 190, 184}};

// Colours the program gives a meaning of its own, plus white.
const std::array<Rgb, 5> Reserved = {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{128, 128, 255}, Rgb{255, 128, 128},
                                     Rgb{255, 255, 255}};

// Drill: one pastel per region, every region its own.
const std::vector<Rgb> DrillPalette = {
    {246, 206, 120}, {178, 218, 140}, {238, 168, 184}, {214, 186, 236}, {250, 234, 140}, {196, 232, 196},
    {234, 178, 132}, {196, 214, 118}, {252, 204, 176}, {206, 160, 206}, {150, 214, 196}, {236, 220, 104},
    {212, 232, 150}, {244, 190, 216}, {188, 206, 168}, {220, 236, 120},
};

// Learning: each group in shades of its own hue so the groups stand out.
const std::array<std::vector<Rgb>, 3> LearnPalettes = {
    std::vector<Rgb>{{168, 214, 140}, {200, 232, 170}, {140, 196, 118}, {214, 238, 190}, {120, 182, 104}},
    std::vector<Rgb>{{246, 196, 130}, {252, 218, 168}, {234, 174, 104}, {252, 230, 192}, {224, 158, 90}},
    std::vector<Rgb>{{196, 170, 224}, {216, 196, 238}, {176, 148, 212}, {230, 212, 244}, {160, 132, 198}},
};

int colourDistance(const Rgb &a, const Rgb &b)
{
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// ---------------------------------------------------------------- labels

// Label values of the pixel map: non-region areas first, then regions.
enum : int { LabelSea = 0, LabelNeighbour1 = 1, LabelNeighbour2 = 2, LabelLake = 3, LabelFirstRegion = 4 };
constexpr int LabelCount = LabelFirstRegion + 64;

struct Grid {
    int w = 0, h = 0;
    std::vector<int> v;
    Grid(int w_, int h_, int init) : w(w_), h(h_), v(size_t(w_) * h_, init) {}
    int &at(int x, int y) { return v[size_t(y) * w + x]; }
    int at(int x, int y) const { return v[size_t(y) * w + x]; }
};

[[noreturn]] void fail(const std::string &edition, const std::string &what)
{
    std::fprintf(stderr, "mapgen: %s: %s\n", edition.c_str(), what.c_str());
    std::exit(1);
}

// 4-connected components of the pixels for which `member(i)` holds and that
// share `key(i)`. Returns the component id per pixel (-1 elsewhere) and sizes.
template <typename Member, typename Key>
int components(int w, int h, Member member, Key key, std::vector<int> &comp, std::vector<int> &sizes)
{
    comp.assign(size_t(w) * h, -1);
    sizes.clear();
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (comp[start] >= 0 || !member(start))
            continue;
        const int id = int(sizes.size());
        const auto k = key(start);
        int count = 0;
        comp[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++count;
            const int x = i % w, y = i / w;
            const int nb[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1};
            for (int j : nb) {
                if (j >= 0 && comp[j] < 0 && member(j) && key(j) == k) {
                    comp[j] = id;
                    stack.push_back(j);
                }
            }
        }
        sizes.push_back(count);
    }
    return int(sizes.size());
}

// Gives every piece of a label but its largest to the label it borders most,
// so each label ends up one 4-connected piece (stray islets and lakes vanish).
// `member` restricts which pixels count as the label's (e.g. non-border ones).
// Returns whether anything changed.
template <typename Member>
bool mergeStrayPieces(Grid &labels, Member member)
{
    const int w = labels.w, h = labels.h;
    std::vector<int> comp, sizes;
    const int n = components(w, h, member, [&](int i) { return labels.v[i]; }, comp, sizes);
    // Largest piece of each label.
    std::vector<int> best(LabelCount, -1);
    for (int i = 0; i < w * h; ++i) {
        if (comp[i] < 0)
            continue;
        int &b = best[labels.v[i]];
        if (b < 0 || sizes[comp[i]] > sizes[b] || (sizes[comp[i]] == sizes[b] && comp[i] < b))
            b = comp[i];
    }
    std::vector<char> stray(n, 0);
    bool any = false;
    for (int i = 0; i < w * h; ++i) {
        if (comp[i] >= 0 && best[labels.v[i]] != comp[i]) {
            stray[comp[i]] = 1;
            any = true;
        }
    }
    if (!any)
        return false;
    // Count, per stray piece, the labels it touches.
    std::vector<std::vector<int>> votes(n);
    for (int i = 0; i < w * h; ++i) {
        const int c = comp[i];
        if (c < 0 || !stray[c])
            continue;
        if (votes[c].empty())
            votes[c].assign(best.size(), 0);
        const int x = i % w, y = i / w;
        const int nb[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1};
        for (int j : nb) {
            if (j >= 0 && labels.v[j] != labels.v[i] && comp[j] != c)
                ++votes[c][labels.v[j]];
        }
    }
    std::vector<int> target(n, -1);
    for (int c = 0; c < n; ++c) {
        if (!stray[c])
            continue;
        int t = -1;
        for (int l = 0; l < int(votes[c].size()); ++l)
            if (votes[c][l] > 0 && (t < 0 || votes[c][l] > votes[c][t]))
                t = l;
        if (t < 0) {
            // Walled in by border pixels of its own label: the nearest other
            // label across them takes it.
            std::vector<int> queue;
            std::vector<char> seen(size_t(w) * h, 0);
            for (int i = 0; i < w * h; ++i)
                if (comp[i] == c) {
                    queue.push_back(i);
                    seen[i] = 1;
                }
            const int own = labels.v[queue.front()];
            for (size_t q = 0; q < queue.size() && t < 0; ++q) {
                const int i = queue[q];
                const int x = i % w, y = i / w;
                const int nb[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                                   y + 1 < h ? i + w : -1};
                for (int j : nb) {
                    if (j < 0 || seen[j])
                        continue;
                    if (labels.v[j] != own) {
                        t = labels.v[j];
                        break;
                    }
                    seen[j] = 1;
                    queue.push_back(j);
                }
            }
        }
        target[c] = t;
    }
    // The piece goes, and with it the pixels of its label right around it
    // that `member` left out (its drawn rim), lest they stay behind as a
    // blot of border.
    std::vector<int> moveTo(size_t(w) * h, -1);
    for (int i = 0; i < w * h; ++i) {
        const int c = comp[i];
        if (c < 0 || !stray[c] || target[c] < 0)
            continue;
        moveTo[i] = target[c];
        const int x = i % w, y = i / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const int j = ny * w + nx;
                if (comp[j] < 0 && labels.v[j] == labels.v[i])
                    moveTo[j] = target[c];
            }
    }
    bool changed = false;
    for (int i = 0; i < w * h; ++i)
        if (moveTo[i] >= 0) {
            labels.v[i] = moveTo[i];
            changed = true;
        }
    return changed;
}

// Morphological opening of every label at once: a pixel keeps its label
// only if some (2r+1)-square of that label covers it. Whatever is thinner
// (slivers, hair-thin capes and channels, lone pixels, which the drawn
// borders would turn into black smudges) goes to the surrounding labels.
void openAreas(Grid &labels, int r)
{
    const int w = labels.w, h = labels.h;
    const size_t n = size_t(w) * h;
    // Chessboard distance to a different label; the picture's edge does not
    // count, so areas running off the edge keep their width there.
    const int Far = 1 << 28;
    std::vector<int> d(n, Far);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int l = labels.at(x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && labels.at(nx, ny) != l)
                        d[size_t(y) * w + x] = 1;
                }
        }
    auto relax = [&](int x, int y, int dx, int dy) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h)
            d[size_t(y) * w + x] = std::min(d[size_t(y) * w + x], d[size_t(ny) * w + nx] + 1);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (const auto &o : {std::array{-1, 0}, std::array{-1, -1}, std::array{0, -1}, std::array{1, -1}})
                relax(x, y, o[0], o[1]);
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
            for (const auto &o : {std::array{1, 0}, std::array{1, 1}, std::array{0, 1}, std::array{-1, 1}})
                relax(x, y, o[0], o[1]);

    std::vector<char> settled(n, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (d[size_t(y) * w + x] <= r)
                continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                        settled[size_t(ny) * w + nx] = 1;
                }
        }
    // Unsettled pixels take the commonest label among settled neighbours,
    // growing inwards from the settled ones.
    for (bool left = true; left;) {
        left = false;
        std::vector<char> next = settled;
        std::vector<int> count(LabelCount);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                if (settled[i])
                    continue;
                std::fill(count.begin(), count.end(), 0);
                int best = -1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !settled[size_t(ny) * w + nx])
                            continue;
                        const int l = labels.at(nx, ny);
                        if (++count[l] > (best < 0 ? 0 : count[best]) || (count[l] == count[best] && l < best))
                            best = l;
                    }
                if (best < 0) {
                    left = true;
                    continue;
                }
                labels.v[i] = best;
                next[i] = 1;
            }
        if (left && next == settled)
            break; // nothing settled anywhere: leave the rest as it is
        settled = std::move(next);
    }
}

// Black pixels: one pixel of every 4-adjacent pair of different labels, and
// one of every diagonal pair, so that areas never touch, not even corner to
// corner.
std::vector<char> borders(const Grid &labels)
{
    const int w = labels.w, h = labels.h;
    std::vector<char> black(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int l = labels.at(x, y);
            if ((x + 1 < w && labels.at(x + 1, y) != l) || (y + 1 < h && labels.at(x, y + 1) != l))
                black[size_t(y) * w + x] = 1;
        }
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const size_t i = size_t(y) * w + x;
            if (!black[i] && !black[i + w + 1] && labels.v[i] != labels.v[i + w + 1])
                black[i] = 1;
            if (!black[i + 1] && !black[i + w] && labels.v[i + 1] != labels.v[i + w])
                black[i + 1] = 1;
        }
    return black;
}

// Chamfer (3-4) distance to the nearest pixel outside `inside`, the picture's
// edge counting as outside.
std::vector<int> distanceInside(int w, int h, const std::vector<char> &inside)
{
    const int Far = 1 << 28;
    std::vector<int> d(size_t(w) * h);
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = inside[i] ? Far : 0;
    auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : d[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int &v = d[size_t(y) * w + x];
            if (!v)
                continue;
            v = std::min({v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int &v = d[size_t(y) * w + x];
            if (!v)
                continue;
            v = std::min({v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    return d;
}

// ---------------------------------------------------------------- layout

struct Point {
    int x, y;
};

i64 dist2(i64 ax, i64 ay, i64 bx, i64 by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// Lloyd's iterations over the given pixels; returns the final centres.
std::vector<Point> kmeans(const std::vector<Point> &pixels, std::vector<Point> centres)
{
    std::vector<int> owner(pixels.size(), -1);
    for (int iter = 0; iter < 60; ++iter) {
        bool moved = false;
        for (size_t p = 0; p < pixels.size(); ++p) {
            int best = 0;
            i64 bestD = -1;
            for (int c = 0; c < int(centres.size()); ++c) {
                const i64 d = dist2(pixels[p].x, pixels[p].y, centres[c].x, centres[c].y);
                if (bestD < 0 || d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
            if (owner[p] != best) {
                owner[p] = best;
                moved = true;
            }
        }
        if (!moved)
            break;
        std::vector<i64> sx(centres.size(), 0), sy(centres.size(), 0), n(centres.size(), 0);
        for (size_t p = 0; p < pixels.size(); ++p) {
            sx[owner[p]] += pixels[p].x;
            sy[owner[p]] += pixels[p].y;
            ++n[owner[p]];
        }
        for (size_t c = 0; c < centres.size(); ++c)
            if (n[c])
                centres[c] = {int(sx[c] / n[c]), int(sy[c] / n[c])};
    }
    return centres;
}

// Spread starting centres by picking, one after another, the pixel farthest
// from those already picked, beginning nearest the pixels' mean.
std::vector<Point> spreadStarts(const std::vector<Point> &pixels, int count)
{
    i64 sx = 0, sy = 0;
    for (const Point &p : pixels) {
        sx += p.x;
        sy += p.y;
    }
    const Point mean{int(sx / i64(pixels.size())), int(sy / i64(pixels.size()))};
    std::vector<Point> picked;
    std::vector<i64> nearest(pixels.size(), -1);
    Point next = pixels[0];
    for (const Point &p : pixels)
        if (dist2(p.x, p.y, mean.x, mean.y) < dist2(next.x, next.y, mean.x, mean.y))
            next = p;
    while (int(picked.size()) < count) {
        picked.push_back(next);
        i64 bestD = -1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const i64 d = dist2(pixels[i].x, pixels[i].y, next.x, next.y);
            if (nearest[i] < 0 || d < nearest[i])
                nearest[i] = d;
        }
        for (size_t i = 0; i < pixels.size(); ++i)
            if (nearest[i] > bestD) {
                bestD = nearest[i];
                next = pixels[i];
            }
    }
    return picked;
}

// Nearest centre after pushing the pixel around by noise, which turns the
// straight Voronoi edges into wandering borders.
int nearestWarped(int x, int y, const std::vector<Point> &centres, u32 seed, int warp)
{
    // No octave finer than 8 px: finer wobble only leaves 1-px spurs.
    const i64 wx = x + fbm(x, y, 64, seed, 8) * warp / One;
    const i64 wy = y + fbm(x, y, 64, seed + 77, 8) * warp / One;
    int best = 0;
    i64 bestD = -1;
    for (int c = 0; c < int(centres.size()); ++c) {
        const i64 d = dist2(wx, wy, centres[c].x, centres[c].y);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best;
}

struct Map {
    Grid labels;
    std::vector<char> black;
};

Map layout(const Edition &e)
{
    const int w = e.w, h = e.h;
    Grid labels(w, h, LabelSea);
    // Sizes of the fraying, in pixels.
    const i64 coastFray = 44, frontierFray = 50, lakeFray = 6;

    // Land: the strongest owner's field plus noise. Who owns it is decided
    // with noise of each owner's own, which makes the frontiers between them
    // wander like the coast does.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto field = [&](const std::vector<Blob> &blobs) {
                i64 v = -Px * 100000;
                for (const Blob &b : blobs)
                    v = std::max(v, blobValue(b, x, y));
                return v;
            };
            auto fray = [&](u32 seed) { return fbm(x, y, 64, seed) * frontierFray * Px / One; };
            i64 strongest = field(e.country);
            i64 claim = strongest + fray(e.seed + 11);
            int owner = -1;
            for (int n = 0; n < int(e.neighbours.size()); ++n) {
                const i64 v = field(e.neighbours[n].blobs);
                strongest = std::max(strongest, v);
                if (v + fray(e.seed + 12 + u32(n)) > claim) {
                    claim = v + fray(e.seed + 12 + u32(n));
                    owner = n;
                }
            }
            const i64 land = strongest + fbm(x, y, 96, e.seed) * coastFray * Px / One;
            if (land <= 0)
                continue;
            labels.at(x, y) = owner < 0 ? LabelFirstRegion : LabelNeighbour1 + owner;
            if (owner < 0 && e.lake) {
                const i64 lake = blobValue(*e.lake, x, y) + fbm(x, y, 16, e.seed + 5) * lakeFray * Px / One;
                if (lake > 0)
                    labels.at(x, y) = LabelLake;
            }
        }
    openAreas(labels, 2);
    // One piece each for sea, each neighbour, the lake and the home country.
    for (int guard = 0; mergeStrayPieces(labels, [](int) { return true; }); ++guard)
        if (guard > 20)
            fail(e.id, "land and sea pieces do not settle");

    std::vector<Point> country;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (labels.at(x, y) == LabelFirstRegion)
                country.push_back({x, y});

    // Groups first, so that each group is a stretch of neighbouring regions,
    // then the regions inside each group.
    std::vector<Point> groupStarts;
    for (const auto &g : e.groupStarts)
        groupStarts.push_back({g[0], g[1]});
    const std::vector<Point> groupCentres = kmeans(country, groupStarts);
    std::vector<std::vector<Point>> groupPixels(e.groups.size());
    for (const Point &p : country) {
        const int g = nearestWarped(p.x, p.y, groupCentres, e.seed + 1000, 22);
        groupPixels[g].push_back(p);
    }
    Map map{labels, {}};
    int firstOfGroup = LabelFirstRegion;
    for (size_t g = 0; g < e.groups.size(); ++g) {
        const int count = int(e.groups[g].size());
        if (int(groupPixels[g].size()) < count * 200)
            fail(e.id, "group " + std::to_string(g + 1) + " has too little land");
        const std::vector<Point> centres = kmeans(groupPixels[g], spreadStarts(groupPixels[g], count));
        for (const Point &p : groupPixels[g])
            map.labels.at(p.x, p.y) = firstOfGroup + nearestWarped(p.x, p.y, centres, e.seed + 2000 + u32(g), 14);
        firstOfGroup += count;
    }

    openAreas(map.labels, 3);

    // Borders can cut a thin neck of an area off; hand such bits to a
    // neighbour and draw again until every area is one piece.
    for (int guard = 0;; ++guard) {
        for (int again = 0; mergeStrayPieces(map.labels, [](int) { return true; }); ++again)
            if (again > 20)
                fail(e.id, "region pieces do not settle");
        map.black = borders(map.labels);
        const bool changed = mergeStrayPieces(map.labels, [&](int i) { return !map.black[i]; });
        if (!changed)
            break;
        if (guard > 50)
            fail(e.id, "borders do not settle");
    }
    return map;
}

// ---------------------------------------------------------------- output

struct Anchor {
    int group;
    std::string name;
    std::string second; // empty: none
    int x, y;
};

struct Area {
    int label;
    std::vector<char> inside;
    std::vector<int> dist;
};

Area areaOf(const Map &map, int label)
{
    Area a{label, std::vector<char>(map.labels.v.size(), 0), {}};
    for (size_t i = 0; i < a.inside.size(); ++i)
        a.inside[i] = !map.black[i] && map.labels.v[i] == label;
    a.dist = distanceInside(map.labels.w, map.labels.h, a.inside);
    return a;
}

// The point of the area farthest from its border; with `awayFrom`, only
// points at least `minApart` from it count (a second anchor in the same area).
std::optional<Point> deepestPoint(const Area &a, int w, std::optional<Point> awayFrom = {}, int minApart = 0)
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

// Adjacency of regions across one border pixel, for picking colours.
std::vector<std::vector<char>> regionNeighbours(const Map &map, int regions)
{
    std::vector<std::vector<char>> adj(regions, std::vector<char>(regions, 0));
    const Grid &l = map.labels;
    for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x)
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= l.w || ny >= l.h)
                        continue;
                    const int a = l.at(x, y) - LabelFirstRegion, b = l.at(nx, ny) - LabelFirstRegion;
                    if (a >= 0 && b >= 0 && a != b)
                        adj[a][b] = adj[b][a] = 1;
                }
    return adj;
}

// Each region gets its own colour from `palette`, chosen to differ as much
// as possible from the colours of regions it borders.
std::vector<Rgb> pickColours(const std::vector<int> &regions, const std::vector<Rgb> &palette,
                             const std::vector<std::vector<char>> &adj, std::vector<Rgb> &chosen,
                             std::vector<char> &done)
{
    std::vector<char> used(palette.size(), 0);
    std::vector<Rgb> out;
    for (int r : regions) {
        int best = -1, bestScore = -1;
        for (size_t c = 0; c < palette.size(); ++c) {
            if (used[c])
                continue;
            int score = 1 << 30;
            for (size_t o = 0; o < adj.size(); ++o)
                if (adj[r][o] && done[o])
                    score = std::min(score, colourDistance(palette[c], chosen[o]));
            if (score > bestScore) {
                bestScore = score;
                best = int(c);
            }
        }
        if (best < 0)
            fail("colours", "palette too small");
        used[best] = 1;
        chosen[r] = palette[best];
        done[r] = 1;
        out.push_back(palette[best]);
    }
    return out;
}

QImage paint(const Map &map, const std::vector<Rgb> &labelColours)
{
    const Grid &l = map.labels;
    QImage img(l.w, l.h, QImage::Format_RGB888);
    for (int y = 0; y < l.h; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < l.w; ++x) {
            const size_t i = size_t(y) * l.w + x;
            const Rgb c = map.black[i] ? Rgb{0, 0, 0} : labelColours[l.v[i]];
            line[3 * x] = uchar(c.r);
            line[3 * x + 1] = uchar(c.g);
            line[3 * x + 2] = uchar(c.b);
        }
    }
    return img;
}

Rgb pixel(const QImage &img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// Checks a saved picture the way the drill program will use it: areas are
// 4-connected runs of one non-black colour.
void verifyPicture(const Edition &e, const char *which, const QImage &img, const std::vector<Anchor> &anchors)
{
    const std::string what = std::string(which) + ".png: ";
    if (img.isNull())
        fail(e.id, what + "cannot be read back");
    if (img.width() != e.w || img.height() != e.h)
        fail(e.id, what + "wrong size");
    if (img.hasAlphaChannel() || img.isGrayscale())
        fail(e.id, what + "not plain RGB");
    const int w = e.w, h = e.h;
    std::vector<Rgb> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = pixel(img, x, y);
    const Rgb black{0, 0, 0};
    auto isBlack = [&](size_t i) { return px[i] == black; };

    // No two different colours may touch, side by side or corner to corner.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            if (isBlack(i))
                continue;
            const int nbs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
            for (const auto &d : nbs) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || nx >= w || ny >= h)
                    continue;
                const size_t j = size_t(ny) * w + nx;
                if (!isBlack(j) && !(px[j] == px[i]))
                    fail(e.id, what + "two colours touch at " + std::to_string(x) + "," + std::to_string(y));
            }
        }

    // Black only as thin lines between areas: no blots, no stray specks.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!isBlack(size_t(y) * w + x))
                continue;
            bool nextToArea = false;
            std::vector<Rgb> around;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || isBlack(size_t(ny) * w + nx))
                        continue;
                    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)
                        nextToArea = true;
                    const Rgb c = px[size_t(ny) * w + nx];
                    if (std::find(around.begin(), around.end(), c) == around.end())
                        around.push_back(c);
                }
            if (!nextToArea || around.size() < 2)
                fail(e.id, what + "stray black at " + std::to_string(x) + "," + std::to_string(y));
        }

    std::vector<int> comp, sizes;
    const int n = components(
        w, h, [&](int i) { return !isBlack(size_t(i)); }, [&](int i) { return px[size_t(i)].r * 65536 + px[i].g * 256 + px[i].b; },
        comp, sizes);

    // Every area one piece, and no two areas of one colour: then a colour
    // names exactly one area.
    {
        std::vector<Rgb> seen;
        for (int c = 0; c < n; ++c) {
            size_t i = 0;
            while (comp[i] != c)
                ++i;
            if (std::find(seen.begin(), seen.end(), px[i]) != seen.end())
                fail(e.id, what + "colour used by two separate pieces, one at " + std::to_string(i % w) + "," +
                               std::to_string(i / w));
            seen.push_back(px[i]);
        }
    }

    std::vector<Rgb> fixed;
    for (size_t a = 0; a < 4; ++a) {
        const Anchor &an = anchors[a];
        if (an.x < 0 || an.y < 0 || an.x >= w || an.y >= h || isBlack(size_t(an.y) * w + an.x))
            fail(e.id, what + "anchor of " + an.name + " not inside an area");
        fixed.push_back(px[size_t(an.y) * w + an.x]);
    }
    auto isFixed = [&](const Rgb &c) { return std::find(fixed.begin(), fixed.end(), c) != fixed.end(); };

    std::vector<int> anchorsIn(n, 0);
    std::vector<Rgb> regionColours;
    for (size_t a = 4; a < anchors.size(); ++a) {
        const Anchor &an = anchors[a];
        if (an.x < 0 || an.y < 0 || an.x >= w || an.y >= h || isBlack(size_t(an.y) * w + an.x))
            fail(e.id, what + "anchor of " + an.name + " not inside an area");
        const size_t i = size_t(an.y) * w + an.x;
        const Rgb c = px[i];
        if (isFixed(c))
            fail(e.id, what + an.name + " has the colour of a non-region area");
        for (const Rgb &r : Reserved)
            if (c == r)
                fail(e.id, what + an.name + " has a reserved colour");
        if (std::find(regionColours.begin(), regionColours.end(), c) != regionColours.end())
            fail(e.id, what + an.name + " shares its colour with another region");
        regionColours.push_back(c);
        ++anchorsIn[comp[i]];
    }
    for (int c = 0; c < n; ++c) {
        // Find a pixel of the component to learn its colour.
        size_t i = 0;
        while (comp[i] != c)
            ++i;
        if (isFixed(px[i]))
            continue;
        if (anchorsIn[c] != 1)
            fail(e.id, what + "a region area at " + std::to_string(i % w) + "," + std::to_string(i / w) + " holds " +
                           std::to_string(anchorsIn[c]) + " anchors");
    }
    for (const Rgb &c : fixed)
        for (const Rgb &r : Reserved)
            if (c == r)
                fail(e.id, what + "a non-region area has a reserved colour");
}

std::string csvLine(const Anchor &a)
{
    const std::string second = a.second.empty() ? "*" : a.second;
    return std::to_string(a.group) + ",\"" + a.name + "\",\"" + second + "\"," + std::to_string(a.x) + "," +
           std::to_string(a.y) + ",0\r\n";
}

void makeEdition(const Edition &e, const QString &outDir)
{
    const Map map = layout(e);
    const int w = e.w;
    int regions = 0;
    for (const auto &g : e.groups)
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
        for (const RegionName &n : e.groups[g]) {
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
    for (const Anchor &a : anchors)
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
    for (const Anchor &a : anchors)
        std::printf("  %s", csvLine(a).c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mapgen OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (const Edition &e : editions())
        makeEdition(e, outDir);
    return 0;
}
