/*
 * Supplies the fixed sea, lake and neighbour colours and turns a layout into a picture.
 * regionNeighbours builds the adjacency that pickColours reads, and pickColours writes into
 * `chosen` and `done`, which the caller keeps across calls. paint looks up each pixel's label in a
 * per-label colour table and draws border pixels black.
 */
#include "painting.h"

#include <QImage>

#include <algorithm>

namespace mapgen {

const Rgb SeaColour{150, 198, 238};
const Rgb LakeColour{124, 178, 228};
const std::array<Rgb, 2> NeighbourColours = {Rgb{214, 206, 186}, Rgb{192, 190, 184}};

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

namespace {

int colourDistance(const Rgb& a, const Rgb& b)
{
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

}   // namespace

std::vector<std::vector<char>> regionNeighbours(const Map& map, int regions)
{
    // Symmetric matrix indexed by region number (label minus LabelFirstRegion); non-region labels
    // give negative numbers and are skipped below.
    std::vector<std::vector<char>> adj(regions, std::vector<char>(regions, 0));
    const Grid& l = map.labels;
    // Any two region labels within two pixels in x and y count as neighbours, so regions split by
    // a one-pixel black line are still found.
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

std::vector<Rgb> pickColours(const std::vector<int>& regions, const std::vector<Rgb>& palette,
                             const std::vector<std::vector<char>>& adj, std::vector<Rgb>& chosen,
                             std::vector<char>& done)
{
    // Reset on each call, so regions coloured in one call never share a colour. Earlier calls'
    // choices still count through `done`.
    std::vector<char> used(palette.size(), 0);
    std::vector<Rgb> out;
    for (int r : regions) {
        int best = -1, bestScore = -1;
        for (size_t c = 0; c < palette.size(); ++c) {
            if (used[c])
                continue;
            // With no coloured neighbour every unused colour keeps this ceiling, and the strict
            // comparison keeps the first one in palette order.
            int score = 1 << 30;
            // The score is the squared distance to the nearest coloured neighbour: {246,206,120}
            // against {178,218,140} gives 68²+12²+20² = 5168. The largest score wins.
            for (size_t o = 0; o < adj.size(); ++o)
                if (adj[r][o] && done[o])
                    score = std::min(score, colourDistance(palette[c], chosen[o]));
            if (score > bestScore) {
                bestScore = score;
                best = int(c);
            }
        }
        // Reached when the call has more regions than the palette has colours.
        if (best < 0)
            fail("colours", "palette too small");
        used[best] = 1;
        chosen[r] = palette[best];
        done[r] = 1;
        out.push_back(palette[best]);
    }
    return out;
}

QImage paint(const Map& map, const std::vector<Rgb>& labelColours)
{
    const Grid& l = map.labels;
    QImage img(l.w, l.h, QImage::Format_RGB888);
    for (int y = 0; y < l.h; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < l.w; ++x) {
            const size_t i = size_t(y) * l.w + x;
            // labelColours needs an entry for every label on the grid.
            const Rgb c = map.black[i] ? Rgb{0, 0, 0} : labelColours[l.v[i]];
            line[3 * x] = uchar(c.r);
            line[3 * x + 1] = uchar(c.g);
            line[3 * x + 2] = uchar(c.b);
        }
    }
    return img;
}

}   // namespace mapgen
