// Layout: land and sea from noisy blobs, then groups and regions by warped
// k-means, smoothed and cut apart by one-pixel black borders until every
// area is a single piece.

#include "layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mapgen {

namespace {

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

// Sub-pixel unit of the land fields below.
constexpr i64 Px = 256;

// Roughly the distance into the ellipse (negative outside) in Px units, so
// that noise of a given size frays every coast alike, big blob or small.
i64 blobValue(const Blob& b, int x, int y)
{
    const i64 dx = x - b.cx;
    const i64 dy = y - b.cy;
    const i64 q = dx * dx * One * One / (i64(b.rx) * b.rx) + dy * dy * One * One / (i64(b.ry) * b.ry);
    return (One - isqrt(q)) * std::min(b.rx, b.ry) * Px / One;
}

// Gives every piece of a label but its largest to the label it borders most,
// so each label ends up one 4-connected piece (stray islets and lakes vanish).
// `member` restricts which pixels count as the label's (e.g. non-border ones).
// Returns whether anything changed.
template <typename Member>
bool mergeStrayPieces(Grid& labels, Member member)
{
    const int w = labels.w, h = labels.h;
    std::vector<int> comp, sizes;
    const int n = components(
        w, h, member, [&](int i) { return labels.v[i]; }, comp, sizes);
    // Largest piece of each label.
    std::vector<int> best(LabelCount, -1);
    for (int i = 0; i < w * h; ++i) {
        if (comp[i] < 0)
            continue;
        int& b = best[labels.v[i]];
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
void openAreas(Grid& labels, int r)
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
            for (const auto& o : {std::array{-1, 0}, std::array{-1, -1}, std::array{0, -1}, std::array{1, -1}})
                relax(x, y, o[0], o[1]);
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
            for (const auto& o : {std::array{1, 0}, std::array{1, 1}, std::array{0, 1}, std::array{-1, 1}})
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
            break;   // nothing settled anywhere: leave the rest as it is
        settled = std::move(next);
    }
}

// Black pixels: one pixel of every 4-adjacent pair of different labels, and
// one of every diagonal pair, so that areas never touch, not even corner to
// corner.
std::vector<char> borders(const Grid& labels)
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

}   // namespace

std::vector<int> distanceInside(int w, int h, const std::vector<char>& inside)
{
    const int Far = 1 << 28;
    std::vector<int> d(size_t(w) * h);
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = inside[i] ? Far : 0;
    auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : d[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = d[size_t(y) * w + x];
            if (!v)
                continue;
            v = std::min({v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = d[size_t(y) * w + x];
            if (!v)
                continue;
            v = std::min({v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    return d;
}

i64 dist2(i64 ax, i64 ay, i64 bx, i64 by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

namespace {

// Lloyd's iterations over the given pixels; returns the final centres.
std::vector<Point> kmeans(const std::vector<Point>& pixels, std::vector<Point> centres)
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
std::vector<Point> spreadStarts(const std::vector<Point>& pixels, int count)
{
    i64 sx = 0, sy = 0;
    for (const Point& p : pixels) {
        sx += p.x;
        sy += p.y;
    }
    const Point mean{int(sx / i64(pixels.size())), int(sy / i64(pixels.size()))};
    std::vector<Point> picked;
    std::vector<i64> nearest(pixels.size(), -1);
    Point next = pixels[0];
    for (const Point& p : pixels)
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
int nearestWarped(int x, int y, const std::vector<Point>& centres, u32 seed, int warp)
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

}   // namespace

Map layout(const Edition& e)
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
            auto field = [&](const std::vector<Blob>& blobs) {
                i64 v = -Px * 100000;
                for (const Blob& b : blobs)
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
    for (const auto& g : e.groupStarts)
        groupStarts.push_back({g[0], g[1]});
    const std::vector<Point> groupCentres = kmeans(country, groupStarts);
    std::vector<std::vector<Point>> groupPixels(e.groups.size());
    for (const Point& p : country) {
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
        for (const Point& p : groupPixels[g])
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

}   // namespace mapgen
