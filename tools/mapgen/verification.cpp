/*
 * Checks a saved picture as the drill program will read it: its size and RGB format, no two
 * colours touching even at a corner, black only as thin border lines, each colour one 4-connected
 * piece, and the anchors. The first four anchors name the non-region areas, whose colours become
 * the fixed set. Every other anchor must sit in its own region colour, and each region piece must
 * hold exactly one anchor. Any breach ends the program through fail.
 */
#include "verification.h"

#include <QImage>

#include <algorithm>

namespace mapgen {

namespace {

// Colours the program gives a meaning of its own, plus white.
const std::array<Rgb, 5> Reserved = {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{128, 128, 255}, Rgb{255, 128, 128},
                                     Rgb{255, 255, 255}};

}   // namespace

// Reads the pixel through QRgb and keeps only its red, green and blue.
Rgb pixel(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

void verifyPicture(const Edition& e, const char* which, const QImage& img, const std::vector<Anchor>& anchors)
{
    const std::string what = std::string(which) + ".png: ";
    // A null image means the file could not be loaded.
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
            // Only the forward half of the eight neighbours is needed, because each pair of pixels
            // is checked once from the earlier pixel in scan order. For the same reason ny never
            // goes below zero.
            const int nbs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
            for (const auto& d : nbs) {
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
            // A black pixel passes only if a non-black pixel lies in its 3x3 box and at least two
            // colours lie in its 5x5 box. A black blob three wide fails at its centre, and a speck
            // inside one area sees a single colour.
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
    // Packs each colour into one int, with every channel below 256. Pieces are 4-connected, and
    // different colours cannot touch diagonally. So two same-coloured pixels touching only at a
    // corner form two pieces, and the check below rejects them.
    const int n = components(
        w, h, [&](int i) { return !isBlack(size_t(i)); },
        [&](int i) { return px[size_t(i)].r * 65536 + px[i].g * 256 + px[i].b; }, comp, sizes);

    // Every area one piece, and no two areas of one colour: then a colour
    // names exactly one area.
    {
        std::vector<Rgb> seen;
        for (int c = 0; c < n; ++c) {
            size_t i = 0;
            // Component ids are assigned in scan order, so this finds the first pixel of piece c.
            while (comp[i] != c)
                ++i;
            if (std::find(seen.begin(), seen.end(), px[i]) != seen.end())
                fail(e.id,
                     what + "colour used by two separate pieces, one at " + std::to_string(i % w) + ","
                         + std::to_string(i / w));
            seen.push_back(px[i]);
        }
    }

    std::vector<Rgb> fixed;
    // makeEdition puts the sea, neighbours, lake and open-sea anchors first. These may repeat a
    // colour, as when the open-sea point falls back to the sea point.
    for (size_t a = 0; a < 4; ++a) {
        const Anchor& an = anchors[a];
        if (an.x < 0 || an.y < 0 || an.x >= w || an.y >= h || isBlack(size_t(an.y) * w + an.x))
            fail(e.id, what + "anchor of " + an.name + " not inside an area");
        fixed.push_back(px[size_t(an.y) * w + an.x]);
    }
    auto isFixed = [&](const Rgb& c) { return std::find(fixed.begin(), fixed.end(), c) != fixed.end(); };

    std::vector<int> anchorsIn(n, 0);
    std::vector<Rgb> regionColours;
    for (size_t a = 4; a < anchors.size(); ++a) {
        const Anchor& an = anchors[a];
        if (an.x < 0 || an.y < 0 || an.x >= w || an.y >= h || isBlack(size_t(an.y) * w + an.x))
            fail(e.id, what + "anchor of " + an.name + " not inside an area");
        const size_t i = size_t(an.y) * w + an.x;
        const Rgb c = px[i];
        // Also catches a region anchor that landed in the sea or another fixed area.
        if (isFixed(c))
            fail(e.id, what + an.name + " has the colour of a non-region area");
        for (const Rgb& r : Reserved)
            if (c == r)
                fail(e.id, what + an.name + " has a reserved colour");
        if (std::find(regionColours.begin(), regionColours.end(), c) != regionColours.end())
            fail(e.id, what + an.name + " shares its colour with another region");
        regionColours.push_back(c);
        // Counts anchors per piece. Because region colours are distinct and each colour is one
        // piece, a piece can hold two anchors only if their colours match, which fails earlier.
        ++anchorsIn[comp[i]];
    }
    for (int c = 0; c < n; ++c) {
        // Find a pixel of the component to learn its colour.
        size_t i = 0;
        while (comp[i] != c)
            ++i;
        // Non-region areas may hold any number of anchors. A region piece with no anchor could not
        // be named in the region file.
        if (isFixed(px[i]))
            continue;
        if (anchorsIn[c] != 1)
            fail(e.id,
                 what + "a region area at " + std::to_string(i % w) + "," + std::to_string(i / w) + " holds "
                     + std::to_string(anchorsIn[c]) + " anchors");
    }
    // The fixed colours are checked only after the region loop, so a reserved sea colour is
    // reported after any region errors.
    for (const Rgb& c : fixed)
        for (const Rgb& r : Reserved)
            if (c == r)
                fail(e.id, what + "a non-region area has a reserved colour");
}

}   // namespace mapgen
