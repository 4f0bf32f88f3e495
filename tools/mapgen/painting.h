#pragma once
// Painting: a colour for every area, each region's chosen to stand out from
// its neighbours', and the picture made from the layout in those colours.

#include "layout.h"

class QImage;

namespace mapgen {

extern const Rgb SeaColour;
extern const Rgb LakeColour;
extern const std::array<Rgb, 2> NeighbourColours;
extern const std::vector<Rgb> DrillPalette;
extern const std::array<std::vector<Rgb>, 3> LearnPalettes;

// Adjacency of regions across one border pixel, for picking colours.
std::vector<std::vector<char>> regionNeighbours(const Map& map, int regions);

// Each region gets its own colour from `palette`, chosen to differ as much
// as possible from the colours of regions it borders.
std::vector<Rgb> pickColours(const std::vector<int>& regions, const std::vector<Rgb>& palette,
                             const std::vector<std::vector<char>>& adj, std::vector<Rgb>& chosen,
                             std::vector<char>& done);

QImage paint(const Map& map, const std::vector<Rgb>& labelColours);

}   // namespace mapgen
