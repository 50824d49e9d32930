#pragma once

// Inside the framework only: drawing a memory context's shapes straight into the
// scan lines of its 32-bit bitmap, pixel for pixel what a painter of its own per
// shape draws, without the painter.

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace afx {

__extension__ using Int128 = __int128;

inline Int128 FloorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

// Visits the pixels of the line from p0, included, to p1, excluded, that lie
// inside the bounds, in drawing order, without visiting the ones outside: the
// ends may lie anywhere in the 32-bit range. At step i along the major axis the
// minor coordinate is the exact line's value rounded half up,
//     minor(i) = minor0 + floor(N(i) / D),  N(i) = 2 dMinor i + steps,  D = 2 steps.
// Only finding the first visited step and its q divides, in 128 bits (2 dMinor i
// reaches 2^65). From there q = floor(N / D) and r = N - q D, 0 <= r < D, follow
// the line exactly in 64 bits: N grows by 2 dMinor per step and |2 dMinor| <= D
// because the major axis is the longer one, so r leaves [0, D) by less than D
// and one correction of q by one brings it back; every value stays below 2^34.
// The tests hold the result to dividing at every step.
template <class Visit> void ForEachLinePixel(const QRect& bounds, QPoint p0, QPoint p1, Visit&& visit)
{
    const std::int64_t dx = std::int64_t { p1.x() } - p0.x();
    const std::int64_t dy = std::int64_t { p1.y() } - p0.y();
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major0 = xMajor ? p0.x() : p0.y();
    const std::int64_t minor0 = xMajor ? p0.y() : p0.x();
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t steps = dMajor < 0 ? -dMajor : dMajor;
    if (steps == 0)
        return;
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
        return;

    const Int128 d = Int128 { 2 } * steps;
    const auto n = [&](std::int64_t i) { return Int128 { 2 } * dMinor * i + steps; };
    // The minor coordinate is monotone in i, so the steps where it is inside
    // form one run. Its first step: lo, unless the minor coordinate is not yet
    // inside there; then the first i whose N reaches the edge's multiple of D.
    std::int64_t first = lo;
    if (dMinor >= 0) {
        const Int128 k = minorLo - minor0;
        if (n(lo) < k * d) {
            if (dMinor == 0)
                return;
            // N(i) >= k D  <=>  2 dMinor i >= k D - steps, and k D > N(lo) >= steps.
            const Int128 need = k * d - steps;
            first = static_cast<std::int64_t>(std::min<Int128>((need + 2 * dMinor - 1) / (2 * dMinor), hi + 1));
        }
    } else {
        const Int128 k = minorHi - minor0;
        if (n(lo) >= k * d) {
            // N(i) < k D  <=>  2 |dMinor| i > steps - k D, and steps >= N(lo) >= k D.
            const Int128 over = steps - k * d;
            first = static_cast<std::int64_t>(std::min<Int128>(over / (-2 * dMinor) + 1, hi + 1));
        }
    }
    if (first > hi)
        return;

    const Int128 n0 = n(first);
    std::int64_t q = static_cast<std::int64_t>(FloorDiv(n0, d));
    std::int64_t r = static_cast<std::int64_t>(n0 - Int128 { q } * d);
    const auto d64 = static_cast<std::int64_t>(d);
    const std::int64_t step = 2 * dMinor;
    std::int64_t major = major0 + sign * first;
    for (std::int64_t i = first; i <= hi; ++i) {
        const std::int64_t minor = minor0 + q;
        if (minor < minorLo || minor >= minorHi)
            return;
        if (xMajor)
            visit(static_cast<int>(major), static_cast<int>(minor));
        else
            visit(static_cast<int>(minor), static_cast<int>(major));
        major += sign;
        r += step;
        if (r >= d64) {
            r -= d64;
            ++q;
        } else if (r < 0) {
            r += d64;
            --q;
        }
    }
}

inline QPolygon LinePixels(const QRect& bounds, QPoint p0, QPoint p1)
{
    QPolygon pixels;
    ForEachLinePixel(bounds, p0, p1, [&](int x, int y) { pixels.append(QPoint { x, y }); });
    return pixels;
}

using LinePixelsFunction = QPolygon (*)(const QRect& bounds, QPoint from, QPoint to);

// A 32-bit bitmap being drawn into; every shape is cut off at its border.
class Raster {
public:
    // The display's format, whose pixels are one 32-bit word each, written as
    // they stand; the scratch images that shapes are taken from have it too.
    static bool Takes(const QImage& image) { return image.format() == QImage::Format_RGB32; }

    explicit Raster(QImage& image);

    // The outline of box (its outermost pixels) in pen, the rest in brush;
    // drawInside false leaves it all pen.
    void Box(const QRect& box, bool drawInside, QRgb pen, QRgb brush);
    // The ellipse a painter draws in QRect { l, t, w - 1, h - 1 } with a cosmetic
    // pen: false when it is not one of the sizes held as spans.
    bool Ellipse(int l, int t, int w, int h, QRgb pen, QRgb brush);
    void Line(QPoint from, QPoint to, QRgb pen);

    // The opaque cell and the ink of a text as drawText puts it with its top-left
    // corner at the origin, measured and shaped once per text.
    struct TextShape;
    // The text in the stock system font, the only font whose shapes are held;
    // nullptr when the text is not one whose shape is held.
    static const TextShape* ShapeOf(const QFont& systemFont, std::string_view utf8);
    static QSize CellOf(const TextShape& shape);
    void Text(const TextShape& shape, int x, int y, QRgb ink, QRgb back, bool opaque);

private:
    void Span(std::int64_t y, std::int64_t x0, std::int64_t x1, QRgb colour); // [x0, x1)

    QRgb* m_bits;
    std::int64_t m_stride; // in pixels
    std::int64_t m_width;
    std::int64_t m_height;
};

} // namespace afx

// Test hook, never called by the program: while set, memory contexts draw every
// primitive with a painter of its own and lines through linePixels, as the
// framework drew before it wrote into bitmaps straight; nullptr switches back.
// Tests compare the two pictures.
void AfxTestHookPaintEachPrimitive(afx::LinePixelsFunction linePixels);
