// A memory context writes its shapes straight into its bitmap; the pictures are
// held to those of a painter per shape, with lines through the plain 128-bit
// pixel computation.

#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/Afxwin.h"
#include "framework/qt/Raster.h"
#include "tests/framework/qt/ReferenceLine.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Endpoints from a few pixels off the bitmap out to the ends of the 32-bit range,
// and lines through the bitmap whose ends lie far outside it.
class LineEnds {
public:
    explicit LineEnds(std::uint64_t seed)
        : m_rng { seed }
    {
    }

    std::pair<QPoint, QPoint> Next()
    {
        switch (m_rng() % 4) {
        case 0:
            return { Near(), Near() };
        case 1:
            return { Any(), Any() };
        case 2:
            return { Near(), Any() };
        default:
            return Through();
        }
    }

private:
    int Coordinate(std::int64_t lo, std::int64_t hi)
    {
        return static_cast<int>(lo + std::int64_t(m_rng() % std::uint64_t(hi - lo + 1)));
    }
    QPoint Near() { return { Coordinate(-60, 100), Coordinate(-60, 90) }; }
    int Huge()
    {
        static constexpr int kEnds[] = { INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX };
        return m_rng() % 5 == 0 ? kEnds[m_rng() % 4] : Coordinate(INT32_MIN, INT32_MAX);
    }
    QPoint Any() { return m_rng() % 2 == 0 ? QPoint { Huge(), Huge() } : QPoint { Coordinate(-5000, 5000), Huge() }; }
    // A point inside and a direction, stretched out to both sides.
    std::pair<QPoint, QPoint> Through()
    {
        const std::int64_t cx = Coordinate(0, kWidth - 1), cy = Coordinate(0, kHeight - 1);
        const std::int64_t dx = Coordinate(-1000, 1000), dy = Coordinate(-1000, 1000);
        const std::int64_t back = Coordinate(0, 2000000), ahead = Coordinate(0, 2000000);
        const auto clamp
            = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
        return { { clamp(cx - back * dx), clamp(cy - back * dy) }, { clamp(cx + ahead * dx), clamp(cy + ahead * dy) } };
    }

    std::mt19937_64 m_rng;
};

TEST(LinePixels, AreThePlainComputationsPixelsInItsOrderForEveryKindOfEnd)
{
    const QRect boundsList[] = { { 0, 0, kWidth, kHeight }, { -7, 11, 25, 1 }, { 3, -4, 1, 19 }, { 0, 0, 1024, 768 } };
    LineEnds ends { 20261224 };
    for (int k = 0; k < 200000; ++k) {
        const auto [from, to] = ends.Next();
        const QRect& bounds = boundsList[k % 4];
        ASSERT_EQ(afx::LinePixels(bounds, from, to), ReferenceLinePixels(bounds, from, to))
            << "(" << from.x() << ", " << from.y() << ") to (" << to.x() << ", " << to.y() << ") in (" << bounds.x()
            << ", " << bounds.y() << ", " << bounds.width() << ", " << bounds.height() << ")";
    }
}

// One small bitmap drawn twice, straight and by a painter per shape.
class StraightDrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight));
        dc.SelectObject(&bitmap);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
    }
    void TearDown() override { AfxTestHookPaintEachPrimitive(nullptr); }

    QImage Picture() const
    {
        QImage image { kWidth, kHeight, QImage::Format_RGB32 };
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixel(x, y, dc.GetPixel(x, y));
        return image;
    }
    // The pictures that draw leaves on grey, straight and by painters.
    template <class Draw> std::pair<QImage, QImage> Both(Draw&& draw)
    {
        std::pair<QImage, QImage> pictures;
        for (const bool straight : { true, false }) {
            AfxTestHookPaintEachPrimitive(straight ? nullptr : ReferenceLinePixels);
            dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(90, 90, 90));
            draw();
            (straight ? pictures.first : pictures.second) = Picture();
        }
        AfxTestHookPaintEachPrimitive(nullptr);
        return pictures;
    }

    CDC dc;
    CBitmap bitmap;
    CPen pen { PS_SOLID, 1, RGB(255, 0, 0) };
    CBrush brush { RGB(0, 0, 255) };
};

TEST_F(StraightDrawingTest, EllipsesOfEverySizeHeldAsSpansMatchAtEveryPlaceAcrossTheBorder)
{
    const CSize sizes[] = { { 2, 2 }, { 3, 5 }, { 4, 4 }, { 7, 6 }, { 8, 8 }, { 13, 9 }, { 64, 20 }, { 70, 70 } };
    for (const CSize size : sizes) {
        for (int t = -size.cy - 1; t <= kHeight + 1; ++t) {
            for (int l = -size.cx - 1; l <= kWidth + 1; l += 3) {
                const auto [straight, painted] = Both([&] { dc.Ellipse(l, t, l + size.cx, t + size.cy); });
                ASSERT_EQ(straight, painted) << size.cx << "x" << size.cy << " at " << l << "," << t;
            }
        }
    }
}

// Shapes are held per box: a box of the same width, or the same height, as one
// drawn before is still a shape of its own.
TEST_F(StraightDrawingTest, NonSquareEllipsesMatchAfterSquaresOfTheSameWidth)
{
    const CSize boxes[] = { { 2, 5 }, { 5, 2 }, { 6, 11 }, { 9, 4 }, { 16, 40 }, { 33, 8 }, { 64, 63 }, { 3, 64 } };
    for (const CSize box : boxes) {
        const CSize drawn[] = { { box.cx, box.cx }, box, { box.cy, box.cx } };
        for (const CSize size : drawn) {
            const auto [straight, painted] = Both([&] { dc.Ellipse(1, 1, 1 + size.cx, 1 + size.cy); });
            ASSERT_EQ(straight, painted) << size.cx << "x" << size.cy << " after a " << box.cx << "x" << box.cx
                                         << " circle";
        }
    }
}

TEST_F(StraightDrawingTest, RectanglesMatchFromThinToFarBeyondTheBorder)
{
    const CRect boxes[] = { { 2, 3, 10, 8 }, { 5, 5, 6, 6 }, { 5, 5, 7, 9 }, { 5, 5, 8, 8 }, { -3, -3, 2, 2 },
        { 38, 28, 45, 33 }, { 10, 10, 2, 3 }, { -100, 4, 200, 9 }, { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX },
        { 0, 0, kWidth, kHeight }, { -1, -1, kWidth + 1, kHeight + 1 }, { 39, -50, 42, 50 } };
    for (const CRect& box : boxes) {
        const auto [straight, painted] = Both([&] { dc.Rectangle(box.left, box.top, box.right, box.bottom); });
        ASSERT_EQ(straight, painted) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST_F(StraightDrawingTest, TextsMatchAtEveryPlaceAcrossTheBorderOpaqueOrNot)
{
    const char* texts[] = { "0", "7", "123", "-21474836", "-2", "", "éあ" };
    dc.SetTextColor(RGB(0, 128, 0));
    dc.SetBkColor(RGB(255, 255, 0));
    for (const int mode : { OPAQUE, TRANSPARENT }) {
        dc.SetBkMode(mode);
        for (const char* text : texts) {
            for (int y = -20; y <= kHeight + 1; y += 3) {
                for (int x = -40; x <= kWidth + 1; x += 5) {
                    const auto [straight, painted] = Both([&] { dc.TextOut(x, y, text, lstrlen(text)); });
                    ASSERT_EQ(straight, painted) << text << " at " << x << "," << y << " in mode " << mode;
                }
            }
        }
    }
}

TEST_F(StraightDrawingTest, TextsStillMatchOnceMoreTextsWereDrawnThanAreHeld)
{
    for (int k = 0; k < 10000; ++k) {
        const std::string text = std::to_string(k * 7919 - 3000000);
        if (k % 250 != 0) {
            dc.TextOut(3, 4, text.c_str(), int(text.size()));
            continue;
        }
        const auto [straight, painted] = Both([&] { dc.TextOut(3, 4, text.c_str(), int(text.size())); });
        ASSERT_EQ(straight, painted) << text;
    }
}

TEST_F(StraightDrawingTest, LinesMatchTheirPlainPixels)
{
    LineEnds ends { 7 };
    for (int k = 0; k < 3000; ++k) {
        const auto [from, to] = ends.Next();
        const auto [straight, painted] = Both([&] {
            dc.MoveTo(from.x(), from.y());
            dc.LineTo(to.x(), to.y());
        });
        ASSERT_EQ(straight, painted) << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
    }
}

} // namespace
