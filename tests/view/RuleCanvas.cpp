#include "tests/view/RuleCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Never drawn: what the scratch bitmap holds where a shape left nothing.
constexpr COLORREF kUntouched = RGB(0, 255, 0);

constexpr int kScratchWidth = 200;
constexpr int kScratchHeight = 80;
constexpr int kScratchAt = 20;
constexpr int kMargin = 6;

// Truncation toward zero into 32 bits; what lies outside (NaN included) is the
// most negative value.
std::int64_t Truncate(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int64_t>(std::trunc(v));
}

std::int64_t PixelX(const Vec2& p) { return Truncate(p.x); }
std::int64_t PixelY(const Vec2& p) { return Truncate(768.0 - p.y); }

__extension__ using Int128 = __int128;

Int128 FloorDiv(Int128 a, Int128 b)
{
    const Int128 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

RuleCanvas::RuleCanvas(CDC* like)
{
    m_scratch.CreateCompatibleDC(like);
    m_scratchBitmap.CreateCompatibleBitmap(like, kScratchWidth, kScratchHeight);
    m_scratch.SelectObject(&m_scratchBitmap);
    // The device context's defaults are the ones every draw of the view starts
    // from: black pen, white brush, black text on opaque white, stock font.
    m_site = Learn([](CDC& dc, int x, int y) { dc.Ellipse(x, y, x + 4, y + 4); }, 4, 4);
    m_vertex = Learn([](CDC& dc, int x, int y) { dc.Ellipse(x, y, x + 8, y + 8); }, 8, 8);
    m_pixels.resize(std::size_t { kWidth } * kHeight);
}

std::string RuleCanvas::LabelOf(double area)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(Truncate(area)) / 100);
    return text;
}

template <class Draw> RuleCanvas::Stamp RuleCanvas::Learn(Draw&& draw, int cellWidth, int cellHeight)
{
    m_scratch.FillSolidRect(0, 0, kScratchWidth, kScratchHeight, kUntouched);
    draw(m_scratch, kScratchAt, kScratchAt);
    Stamp stamp;
    for (int y = 0; y < kScratchHeight; ++y) {
        for (int x = 0; x < kScratchWidth; ++x) {
            const COLORREF c = m_scratch.GetPixel(x, y);
            if (c == kUntouched)
                continue;
            const int dx = x - kScratchAt;
            const int dy = y - kScratchAt;
            // Outside its box a shape would depend on what lies under it.
            EXPECT_TRUE(dx >= 0 && dx < cellWidth && dy >= 0 && dy < cellHeight)
                << "a shape of box " << cellWidth << " x " << cellHeight << " drew at " << dx << "," << dy;
            stamp.push_back({ dx, dy, c });
        }
    }
    return stamp;
}

const RuleCanvas::Stamp& RuleCanvas::Label(const std::string& text)
{
    auto found = m_labels.find(text);
    if (found != m_labels.end())
        return found->second;
    const CSize cell = m_scratch.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
    EXPECT_LT(cell.cx + kScratchAt + kMargin, kScratchWidth);
    Stamp stamp = Learn([&](CDC& dc, int x, int y) { dc.TextOut(x, y, text.c_str(), static_cast<int>(text.size())); },
        static_cast<int>(cell.cx), static_cast<int>(cell.cy));
    return m_labels.emplace(text, std::move(stamp)).first->second;
}

void RuleCanvas::Put(std::int64_t x, std::int64_t y, COLORREF colour)
{
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
        return;
    m_pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = colour;
}

void RuleCanvas::Place(const Stamp& stamp, std::int64_t x, std::int64_t y)
{
    for (const Pixel& p : stamp)
        Put(x + p.dx, y + p.dy, p.colour);
}

// The minor coordinate at step i of n is the exact line's value there, rounded
// half up (or half down); only the steps whose major coordinate falls on the canvas are
// visited, as the ends may lie anywhere in 32 bits.
void RuleCanvas::Line(
    std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, COLORREF colour, bool tiesBack)
{
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return;
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t minor0 = xMajor ? y0 : x0;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t extent = xMajor ? kWidth : kHeight;
    const std::int64_t step = dMajor > 0 ? 1 : -1;
    for (std::int64_t major = 0; major < extent; ++major) {
        const std::int64_t i = (major - major0) * step;
        if (i < 0 || i >= n)
            continue;
        const Int128 twice = Int128 { 2 } * i * dMinor;
        const Int128 rounded
            = tiesBack ? -FloorDiv(n - twice, Int128 { 2 } * n) : FloorDiv(twice + n, Int128 { 2 } * n);
        const auto minor = static_cast<std::int64_t>(minor0 + rounded);
        if (xMajor)
            Put(major, minor, colour);
        else
            Put(minor, major, colour);
    }
}

const std::vector<COLORREF>& RuleCanvas::Render(const Diagram& d, bool tiesBack)
{
    // Background: black frame, white inside.
    std::fill(m_pixels.begin(), m_pixels.end(), kBlack);
    for (int y = 1; y < kHeight - 1; ++y)
        std::fill_n(m_pixels.begin() + std::ptrdiff_t { y } * kWidth + 1, kWidth - 2, kWhite);
    // Each site's circle, then its label over it and over earlier sites.
    for (std::size_t i = 0; i < d.sites.size(); ++i) {
        const std::int64_t px = PixelX(d.sites[i]);
        const std::int64_t py = PixelY(d.sites[i]);
        Place(m_site, px - 2, py - 2);
        Place(Label(LabelOf(d.areas[i])), px - 10, py + 20);
    }
    for (const EdgeRec& e : d.edges) {
        if (e.kept != 0)
            Line(PixelX(e.a), PixelY(e.a), PixelX(e.b), PixelY(e.b), kRed, tiesBack);
    }
    for (const Vec2& v : d.vertices)
        Place(m_vertex, PixelX(v) - 4, PixelY(v) - 4);
    return m_pixels;
}

std::string RuleCanvas::Compare(const Diagram& diagram, const CDC& canvas)
{
    std::vector<COLORREF> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y) * kWidth + x] = canvas.GetPixel(x, y);
    }
    return Compare(diagram, pixels);
}

std::string RuleCanvas::Compare(const Diagram& diagram, const std::vector<COLORREF>& canvas, bool eitherTie)
{
    const std::vector<COLORREF> want = Render(diagram);
    const std::vector<COLORREF> none;
    const std::vector<COLORREF>& other = eitherTie ? Render(diagram, true) : none;
    int differing = 0;
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    std::ostringstream first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * kWidth + x;
            const COLORREF got = canvas[k];
            if (got == want[k] || (eitherTie && got == other[k]))
                continue;
            if (differing++ == 0)
                first << "first at (" << x << "," << y << "): " << std::hex << got << " where the rules give "
                      << want[k] << std::dec;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (differing == 0)
        return {};
    std::ostringstream out;
    out << differing << " pixels differ from the rules' picture, within (" << left << "," << top << ")-(" << right
        << "," << bottom << "); " << first.str();
    return out.str();
}
