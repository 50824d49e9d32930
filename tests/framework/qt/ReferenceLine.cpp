#include "tests/framework/qt/ReferenceLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

__extension__ using Int128 = __int128;

Int128 FloorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

} // namespace

// The minor coordinate at step i is the exact line's value rounded half up.
QPolygon ReferenceLinePixels(const QRect& bounds, QPoint p0, QPoint p1)
{
    const std::int64_t dx = std::int64_t { p1.x() } - p0.x();
    const std::int64_t dy = std::int64_t { p1.y() } - p0.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major0 = xMajor ? p0.x() : p0.y();
    const std::int64_t minor0 = xMajor ? p0.y() : p0.x();
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t steps = std::llabs(dMajor);
    if (steps == 0)
        return {};
    const std::int64_t majorLo = xMajor ? bounds.left() : bounds.top();
    const std::int64_t majorHi = majorLo + (xMajor ? bounds.width() : bounds.height()); // excluded
    const std::int64_t minorLo = xMajor ? bounds.top() : bounds.left();
    const std::int64_t minorHi = minorLo + (xMajor ? bounds.height() : bounds.width()); // excluded
    const std::int64_t sign = dMajor > 0 ? 1 : -1;

    // Steps whose major coordinate is inside.
    std::int64_t lo = 0;
    std::int64_t hi = steps - 1;
    if (sign > 0) {
        lo = std::max(lo, majorLo - major0);
        hi = std::min(hi, majorHi - 1 - major0);
    } else {
        lo = std::max(lo, major0 - (majorHi - 1));
        hi = std::min(hi, major0 - majorLo);
    }
    if (lo > hi)
        return {};

    const auto minorAt = [&](std::int64_t i) {
        return static_cast<std::int64_t>(minor0 + FloorDiv(Int128 { 2 } * dMinor * i + steps, Int128 { 2 } * steps));
    };
    // The minor coordinate is monotone in i, so the steps where it is inside
    // form one run: find its first and last step by bisection.
    const bool rising = dMinor >= 0;
    const auto notYet = [&](std::int64_t i) { return rising ? minorAt(i) < minorLo : minorAt(i) >= minorHi; };
    const auto stillIn = [&](std::int64_t i) { return rising ? minorAt(i) < minorHi : minorAt(i) >= minorLo; };
    std::int64_t a = lo;
    std::int64_t b = hi + 1;
    while (a < b) {
        const std::int64_t m = a + (b - a) / 2;
        if (notYet(m))
            a = m + 1;
        else
            b = m;
    }
    const std::int64_t first = a;
    a = first;
    b = hi + 1;
    while (a < b) {
        const std::int64_t m = a + (b - a) / 2;
        if (stillIn(m))
            a = m + 1;
        else
            b = m;
    }
    const std::int64_t last = a - 1;

    QPolygon pixels;
    for (std::int64_t i = first; i <= last; ++i) {
        const auto major = static_cast<int>(major0 + sign * i);
        const auto minor = static_cast<int>(minorAt(i));
        pixels.append(xMajor ? QPoint { major, minor } : QPoint { minor, major });
    }
    return pixels;
}
