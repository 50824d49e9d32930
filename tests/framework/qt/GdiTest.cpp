// Drawing into a memory device context.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/Afxwin.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 40, 30));
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 30, kWhite);
    }
    // The pixels of that colour, as the smallest box holding them.
    CRect Bounds(COLORREF colour) const
    {
        CRect box { 1000, 1000, -1, -1 };
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (dc.GetPixel(x, y) == colour)
                    box = CRect { std::min<int>(box.left, x), std::min<int>(box.top, y),
                        std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1) };
        return box;
    }

    CDC dc;
    CBitmap bitmap;
};

TEST_F(GdiTest, NewContextHoldsAOneByOneMonochromeBitmapAndTheStockObjects)
{
    CDC fresh;
    ASSERT_TRUE(fresh.CreateCompatibleDC(nullptr));
    CBitmap mono;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&fresh, 8, 8));
    EXPECT_NE(fresh.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(fresh.GetPixel(1, 0), CLR_INVALID);

    CPen red(PS_SOLID, 1, kRed);
    CPen* stockPen = fresh.SelectObject(&red);
    ASSERT_NE(stockPen, nullptr);
    EXPECT_EQ(stockPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(fresh.SelectObject(stockPen), &red);
    CBrush brush(kRed);
    EXPECT_EQ(fresh.SelectObject(&brush)->GetSafeHandle(), GetStockObject(WHITE_BRUSH));
    // The first bitmap comes back out when another goes in.
    CBitmap* first = fresh.SelectObject(&bitmap);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fresh.SelectObject(first), &bitmap);
}

TEST_F(GdiTest, RectangleOutlinesInThePenAndFillsInTheBrushWithoutRightAndBottom)
{
    CPen red(PS_SOLID, 1, kRed);
    CBrush black(kBlack);
    CPen* oldPen = dc.SelectObject(&red);
    CBrush* oldBrush = dc.SelectObject(&black);
    dc.Rectangle(2, 3, 10, 8);
    EXPECT_EQ(Bounds(kRed), (CRect { 2, 3, 10, 8 }));
    EXPECT_EQ(Bounds(kBlack), (CRect { 3, 4, 9, 7 }));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

TEST_F(GdiTest, EllipseStaysInsideItsBoxLessRightAndBottomAndTouchesAllFourSides)
{
    struct Case {
        CRect box;
    } cases[] = { { { 5, 5, 9, 9 } }, { { 10, 4, 18, 12 } }, { { 1, 1, 30, 20 } } };
    for (const Case& c : cases) {
        dc.FillSolidRect(0, 0, 40, 30, kWhite);
        dc.Ellipse(c.box.left, c.box.top, c.box.right, c.box.bottom);
        EXPECT_EQ(Bounds(kBlack), c.box) << c.box.left << "," << c.box.top;
        // White inside.
        EXPECT_EQ(dc.GetPixel((c.box.left + c.box.right) / 2, (c.box.top + c.box.bottom) / 2), kWhite);
    }
}

TEST_F(GdiTest, EllipseWiderThanTheIntRangeIsDrawnWithinItsRows)
{
    CBrush red(kRed);
    dc.SelectObject(&red);
    // Its sides do not fit in an int: the part in the bitmap is the flat middle,
    // outlined on its first row and on its last or the one above.
    dc.Ellipse(INT32_MIN, 5, INT32_MAX, 15);
    const CRect outline = Bounds(kBlack);
    EXPECT_EQ(outline.left, 0);
    EXPECT_EQ(outline.top, 5);
    EXPECT_EQ(outline.right, 40);
    EXPECT_GE(outline.bottom, 14);
    EXPECT_LE(outline.bottom, 15);
    EXPECT_EQ(Bounds(kRed), (CRect { 0, 6, 40, outline.bottom - 1 }));
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(GdiTest, LineIncludesItsFirstPixelAndExcludesItsLast)
{
    struct Case {
        CPoint from, to;
        CRect bounds;
        int pixels;
    } cases[] = {
        { { 2, 5 }, { 12, 5 }, { 2, 5, 12, 6 }, 10 },
        { { 12, 5 }, { 2, 5 }, { 3, 5, 13, 6 }, 10 },
        { { 4, 2 }, { 4, 20 }, { 4, 2, 5, 20 }, 18 },
        { { 1, 1 }, { 11, 21 }, { 1, 1, 12, 21 }, 20 }, // x rounds half up: 11 at the last row
        { { 7, 7 }, { 7, 7 }, { 1000, 1000, -1, -1 }, 0 },
    };
    CPen red(PS_SOLID, 1, kRed);
    dc.SelectObject(&red);
    for (const Case& c : cases) {
        dc.FillSolidRect(0, 0, 40, 30, kWhite);
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(Bounds(kRed), c.bounds) << c.from.x << "," << c.from.y;
        int count = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                count += dc.GetPixel(x, y) == kRed;
        EXPECT_EQ(count, c.pixels);
    }
}

TEST_F(GdiTest, LineWithEndsFarOutsideDrawsWhatTheSameLineDrawsInside)
{
    CPen red(PS_SOLID, 1, kRed);
    dc.SelectObject(&red);
    // y = x / 2 + 3, rounded half up, through the bitmap from far left to far right.
    dc.MoveTo(-2000000000, -1000000000 + 3);
    dc.LineTo(2000000000, 1000000000 + 3);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(dc.GetPixel(x, (x + 1) / 2 + 3), kRed) << x;
    dc.FillSolidRect(0, 0, 40, 30, kWhite);
    dc.MoveTo(INT32_MIN, INT32_MIN);
    dc.LineTo(INT32_MAX, INT32_MIN);
    dc.LineTo(INT32_MAX, INT32_MAX);
    EXPECT_EQ(Bounds(kRed), (CRect { 1000, 1000, -1, -1 }));
}

TEST_F(GdiTest, TextCellIsOpaqueWithItsTopLeftAtThePoint)
{
    CBrush black(kBlack);
    dc.SelectObject(&black);
    dc.Rectangle(0, 0, 40, 30);
    const CSize extent = dc.GetTextExtent("1", 1);
    ASSERT_GT(extent.cx, 0);
    dc.TextOut(5, 4, "1", 1);
    // The cell is white where no ink is, and the ink is black, inside the cell.
    EXPECT_EQ(Bounds(kWhite), (CRect { 5, 4, 5 + extent.cx, std::min(30, 4 + extent.cy) }));
}

TEST_F(GdiTest, BlockTransferFromAnEmptyContextCopiesNothing)
{
    CDC empty;
    EXPECT_FALSE(dc.BitBlt(0, 0, 40, 30, &empty, 0, 0, SRCCOPY));
    EXPECT_EQ(Bounds(kWhite), (CRect { 0, 0, 40, 30 }));

    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap red;
    red.CreateCompatibleBitmap(nullptr, 10, 10);
    source.SelectObject(&red);
    source.FillSolidRect(0, 0, 10, 10, kRed);
    EXPECT_TRUE(dc.BitBlt(35, 25, 10, 10, &source, 0, 0, SRCCOPY));
    EXPECT_EQ(Bounds(kRed), (CRect { 35, 25, 40, 30 }));
}

TEST_F(GdiTest, ObjectDeletedWhileSelectedKeepsDrawingAndOnlyItsOwnerDeletesIt)
{
    auto pen = std::make_unique<CPen>(PS_SOLID, 1, kRed);
    const HGDIOBJ handle = pen->GetSafeHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(handle), pen.get());
    dc.SelectObject(pen.get());
    pen.reset();

    // The context still holds the object; a stand-in names it but cannot delete it.
    dc.MoveTo(2, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(dc.GetPixel(2, 5), kRed);
    CGdiObject* standIn = CGdiObject::FromHandle(handle);
    ASSERT_NE(standIn, nullptr);
    EXPECT_FALSE(standIn->DeleteObject());
    EXPECT_EQ(standIn->GetSafeHandle(), handle);
    dc.LineTo(10, 12);
    EXPECT_EQ(dc.GetPixel(10, 8), kRed);

    // Stock objects are nobody's to delete.
    EXPECT_FALSE(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH))->DeleteObject());
    EXPECT_NE(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH))->GetSafeHandle(), nullptr);

    CBrush owned(kRed);
    EXPECT_TRUE(owned.DeleteObject());
    EXPECT_FALSE(owned.DeleteObject());
    EXPECT_EQ(owned.GetSafeHandle(), nullptr);
}

TEST(TruncateToInt32, TruncatesTowardZeroAndGivesIntMinOutsideTheRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::int32_t expected;
    } cases[] = {
        { 12.9, 12 },
        { -0.7, 0 },
        { -12.9, -12 },
        { 2147483647.9, 2147483647 },
        { -2147483648.9, INT32_MIN },
        { 2147483648.0, INT32_MIN },
        { -2147483649.0, INT32_MIN },
        { nan, INT32_MIN },
        { inf, INT32_MIN },
        { -inf, INT32_MIN },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
}

} // namespace
