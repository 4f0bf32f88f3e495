#pragma once
// Layout: where the land, the neighbours, the lake and each region lie, as
// a grid of labels with the black border pixels between them.

#include "mapgen.h"

namespace mapgen {

struct Map {
    Grid labels;
    std::vector<char> black;
};

Map layout(const Edition& e);

// Chamfer (3-4) distance to the nearest pixel outside `inside`, the picture's
// edge counting as outside.
std::vector<int> distanceInside(int w, int h, const std::vector<char>& inside);

i64 dist2(i64 ax, i64 ay, i64 bx, i64 by);

}   // namespace mapgen
