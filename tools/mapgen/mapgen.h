#pragma once
// What the parts of the map generator share: fixed-point numbers and
// colours, the editions' shapes, the label grid every picture is drawn
// from, and the anchors that the region file lists.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mapgen {

using i64 = std::int64_t;
using u32 = std::uint32_t;

// Fixed-point one: shape values and noise are scaled by this.
constexpr i64 One = 65536;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Blob {
    int cx, cy, rx, ry;
};

struct RegionName {
    const char* name;
    const char* second;   // nullptr: none
};

struct Neighbour {
    const char* name;
    std::vector<Blob> blobs;
};

struct Edition {
    const char* id;
    int w, h;
    u32 seed;
    std::vector<Blob> country;
    std::vector<Neighbour> neighbours;   // one or two
    std::optional<Blob> lake;
    // Where each group's territory starts out; k-means moves it from there.
    std::vector<std::array<int, 2>> groupStarts;
    std::vector<std::vector<RegionName>> groups;
    bool learnSameAsDrill;
};

// The four editions, in the order they are made.
const std::vector<Edition>& editions();

// Label values of the pixel map: non-region areas first, then regions.
enum : int { LabelSea = 0, LabelNeighbour1 = 1, LabelNeighbour2 = 2, LabelLake = 3, LabelFirstRegion = 4 };
constexpr int LabelCount = LabelFirstRegion + 64;

struct Grid {
    int w = 0, h = 0;
    std::vector<int> v;
    Grid(int w_, int h_, int init) : w(w_), h(h_), v(size_t(w_) * h_, init) {}
    int& at(int x, int y) { return v[size_t(y) * w + x]; }
    int at(int x, int y) const { return v[size_t(y) * w + x]; }
};

// Says what went wrong with the edition and ends the program.
[[noreturn]] void fail(const std::string& edition, const std::string& what);

// 4-connected components of the pixels for which `member(i)` holds and that
// share `key(i)`. Returns the component id per pixel (-1 elsewhere) and sizes.
template <typename Member, typename Key>
int components(int w, int h, Member member, Key key, std::vector<int>& comp, std::vector<int>& sizes)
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

struct Point {
    int x, y;
};

struct Anchor {
    int group;
    std::string name;
    std::string second;   // empty: none
    int x, y;
};

}   // namespace mapgen
