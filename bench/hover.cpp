// The learning step's hover step on Talvora's drill picture: restore the
// picture, fill the area under the pointer, read the colour at every anchor.
// Measured against a plain copy of the picture, in one run.
#include "drill/mapwork.h"
#include "drill/regionfile.h"

#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
using Clock = std::chrono::steady_clock;

// Calls f once untimed, then rounds more times, and returns the mean nanoseconds of those timed
// calls; rounds must be above zero.
template <class F>
double nsPerCall(int rounds, F&& f)
{
    f();   // warm up
    const auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / rounds;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The region file is found relative to this source file's directory at build time, so the
    // benchmark needs the source tree beside it.
    const QString source = QFileInfo(QStringLiteral(__FILE__)).absolutePath()
        + QStringLiteral("/../src/editions/Talvora/regions.txt");
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
        return 1;
    }
    const RegionTable t = parseRegionText(QString::fromUtf8(f.readAll()), source);
    DrillMap map;
    map.setPicture(QImage(QStringLiteral(":/maps/Talvora/drill.png")));
    if (map.pristine().isNull()) {
        std::fprintf(stderr, "no picture\n");
        return 1;
    }

    // The pointer visits every region's area in turn.
    std::vector<QPoint> points;
    for (int i = 5; i <= t.count; ++i)
        points.emplace_back(int(t.x[i].toDouble()), int(t.y[i].toDouble()));
    const int rounds = 2000;
    size_t k = 0;
    volatile int sink = 0;
    const double hover = nsPerCall(rounds, [&] {
        // k wraps with the modulo, so the 2000 calls cycle through the points however many regions
        // there are.
        const QPoint p = points[k++ % points.size()];
        const HoverDisplay h = hoverAt(map, t, p.x(), p.y());
        sink = sink + int(h.name.size());
    });

    // The destination is made once, so the timed loop is only a memcpy into an existing buffer of
    // the same size, with no allocation.
    QImage copy = map.pristine().copy();
    const double plainCopy = nsPerCall(rounds, [&] {
        std::memcpy(copy.bits(), map.pristine().constBits(), size_t(map.pristine().sizeInBytes()));
        // Reading a byte of the copy into the volatile sink keeps the copy from being dropped as
        // unused.
        sink = sink + copy.constBits()[k++ % 64];
    });

    // The largest area alone, the worst case of one step.
    int largest = 5;
    qsizetype largestSize = 0;
    // Each region is filled on a cleared copy of the map, and the pixels that differ from the
    // unfilled image are counted; the region with the most changed pixels wins.
    for (int i = 5; i <= t.count; ++i) {
        DrillMap m = map;
        m.clear();
        QImage img = m.work();
        const qint64 before = m.colourAtAnchor(t, i);
        m.fill(t.x[i].toDouble(), t.y[i].toDouble(), 0x000000FF);
        qsizetype n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (m.work().pixel(x, y) != img.pixel(x, y));
        // Regions whose anchor colour reads negative are never picked.
        if (n > largestSize && before >= 0) {
            largestSize = n;
            largest = i;
        }
    }
    const double worst = nsPerCall(rounds, [&] {
        hoverAt(map, t, t.x[largest].toDouble(), t.y[largest].toDouble());
    });

    std::printf("picture: %dx%d, %d regions\n", map.width(), map.height(), t.count);
    std::printf("plain copy of the picture: %.1f us\n", plainCopy / 1000);
    std::printf("hover step, mean over the regions: %.1f us\n", hover / 1000);
    std::printf("hover step, largest area (%lld pixels): %.1f us\n", static_cast<long long>(largestSize), worst / 1000);
    std::printf("ratio: %.2f\n", hover / plainCopy);
    // Exit status is 0 unless sink is -1, which keeps every timed result in use.
    return sink == -1;
}
