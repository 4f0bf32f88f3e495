#include "floodfill.h"

#include <cmath>
#include <vector>

namespace {
bool toPixel(const QImage& img, double x, double y, int& px, int& py)
{
    const double rx = std::nearbyint(x), ry = std::nearbyint(y);
    if (!(rx >= 0 && ry >= 0 && rx < img.width() && ry < img.height()))
        return false;
    px = int(rx);
    py = int(ry);
    return true;
}
}

QImage toFillFormat(const QImage& img)
{
    return img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
}

qint64 pixelColour(const QImage& img, double x, double y)
{
    int px, py;
    if (!toPixel(img, x, y, px, py))
        return -1;
    return qint64(img.pixel(px, py) & 0xFFFFFFu);
}

qsizetype floodFillSurface(QImage& img, double x, double y, QRgb fill)
{
    Q_ASSERT(img.format() == QImage::Format_RGB32);
    int px, py;
    if (!toPixel(img, x, y, px, py))
        return 0;
    const int w = img.width(), h = img.height();
    const qsizetype stride = img.bytesPerLine() / 4;
    quint32* bits = reinterpret_cast<quint32*>(img.bits());
    const quint32 seed = bits[py * stride + px];
    const quint32 to = 0xFF000000u | (fill & 0xFFFFFFu);
    if (seed == to)
        return 0;

    // Scan-line fill: each span of the seed colour is filled whole, and the
    // rows above and below are searched once for spans that still need it.
    struct Span { int x1, x2, y, dy; };
    std::vector<Span> stack;
    stack.reserve(256);
    qsizetype count = 0;

    auto fillRowFrom = [&](int sx, int row, int& left, int& right) {
        quint32* line = bits + row * stride;
        left = sx;
        while (left > 0 && line[left - 1] == seed)
            --left;
        right = sx;
        while (right + 1 < w && line[right + 1] == seed)
            ++right;
        for (int i = left; i <= right; ++i)
            line[i] = to;
        count += right - left + 1;
    };
    // Looks along row `row` between x1 and x2 for pixels of the seed colour;
    // each run found is filled and pushed for further search.
    auto scan = [&](int x1, int x2, int row, int dy, int parentLeft, int parentRight) {
        if (row < 0 || row >= h)
            return;
        const quint32* line = bits + row * stride;
        int i = x1;
        while (i <= x2) {
            if (line[i] != seed) {
                ++i;
                continue;
            }
            int l, r;
            fillRowFrom(i, row, l, r);
            stack.push_back({l, r, row, dy});
            // A span wider than its parent also leaks back the other way.
            if (l < parentLeft - 1)
                stack.push_back({l, parentLeft - 2, row, -dy});
            if (r > parentRight + 1)
                stack.push_back({parentRight + 2, r, row, -dy});
            i = r + 2;
        }
    };

    int l, r;
    fillRowFrom(px, py, l, r);
    stack.push_back({l, r, py, 1});
    stack.push_back({l, r, py, -1});
    while (!stack.empty()) {
        const Span s = stack.back();
        stack.pop_back();
        scan(s.x1, s.x2, s.y + s.dy, s.dy, s.x1, s.x2);
    }
    return count;
}
