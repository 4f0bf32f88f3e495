#include "points.h"

#include <cmath>
#include <limits>

namespace {
constexpr qint32 kNoPointsFrom = 99998;

qint32 clampToInt32(double v)
{
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

// floor(50 × n³ / p³) for n ≥ 0, p > 0.  The value is a fraction with a
// denominator dividing p³, which lies at least 1 / p³ from the next whole
// number unless it is whole; for p below 30000 that distance is far above
// the rounding error of the floating-point form, so the fast form is exact.
// Larger pass times take the exact integer form.
qint64 cubicPart(qint64 n, qint64 p)
{
    if (p < 30000 && n <= 4 * p) {
        const double q = double(n) / double(p);
        return qint64(std::floor(q * q * q * 50.0));
    }
    const __int128 num = __int128(50) * n * n * n;
    const __int128 den = __int128(p) * p * p;
    const __int128 v = num / den;
    return v > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : qint64(v);
}
}

qint32 leadingThreeDigits(qint32 t)
{
    // The first three characters of the decimal text: the sign takes one.
    qint64 v = t;
    if (v >= 0) {
        while (v >= 1000)
            v /= 10;
        return qint32(v);
    }
    v = -v;
    while (v >= 100)
        v /= 10;
    return qint32(-v);
}

qint32 pointsRule(qint32 t, qint32 p, PointsForm form)
{
    if (t >= kNoPointsFrom)
        return 0;
    const qint64 tt = t, pp = p;
    if (tt <= pp) {
        if (pp <= 0)
            return 5;   // a pass time of 0 (or less) met: the points of the pass time
        const qint64 x = form == PointsForm::ResultScreen ? tt : leadingThreeDigits(t);
        const qint64 n = pp - x;   // ≥ 0: x never exceeds t, and t ≤ p
        return clampToInt32(double(cubicPart(n, pp)) + 5.0);
    }
    if (tt < 2 * pp)
        return 4;
    if (tt >= 2 * pp && tt < 10 * pp)
        return 1;
    return 0;
}

qint32 ratedPoints(qint32 base, float rate)
{
    // The float's exact value times the base: exact in a double.
    return clampToInt32(std::floor(double(base) * double(rate)));
}
