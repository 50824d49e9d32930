// What a device context keeps and answers, whichever backend draws: what a
// selection returns, what a drawing object deleted early does, the current
// position and text colours, and a context with nothing to draw into.

#include <gtest/gtest.h>

#include <memory>

#include "framework/Afxwin.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory context holding a white 20 x 20 bitmap in the display's format.
class Drawing : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 20, 20));
        ASSERT_NE(dc.SelectObject(&bitmap), nullptr);
        dc.FillSolidRect(0, 0, 20, 20, kWhite);
    }

    CDC dc;
    CBitmap bitmap;
};

TEST_F(Drawing, ASelectionReturnsWhatWasSelectedBeforeTheStockObjectsAndTheFirstBitmapIncluded)
{
    CDC fresh;
    ASSERT_TRUE(fresh.CreateCompatibleDC(&dc));
    CPen red(PS_SOLID, 1, kRed);
    CPen* stockPen = fresh.SelectObject(&red);
    ASSERT_NE(stockPen, nullptr);
    EXPECT_EQ(stockPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(fresh.SelectObject(stockPen), &red);
    CBrush brush(kRed);
    CBrush* stockBrush = fresh.SelectObject(&brush);
    ASSERT_NE(stockBrush, nullptr);
    EXPECT_EQ(stockBrush->GetSafeHandle(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(fresh.SelectStockObject(WHITE_BRUSH), &brush);

    CBitmap other;
    ASSERT_TRUE(other.CreateCompatibleBitmap(&dc, 4, 4));
    CBitmap* first = fresh.SelectObject(&other);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &other);
    EXPECT_EQ(fresh.SelectObject(first), &other);
}

TEST_F(Drawing, AnObjectDeletedWhileSelectedDrawsOnAndGoesWhenSelectedOut)
{
    auto pen = std::make_unique<CPen>(PS_SOLID, 1, kRed);
    const HGDIOBJ handle = pen->GetSafeHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(handle), pen.get());
    ASSERT_NE(dc.SelectObject(pen.get()), nullptr);
    pen.reset();

    dc.MoveTo(2, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(dc.GetPixel(3, 5), kRed);
    // A stand-in names the object but cannot delete it.
    CGdiObject* standIn = CGdiObject::FromHandle(handle);
    ASSERT_NE(standIn, nullptr);
    EXPECT_FALSE(standIn->DeleteObject());
    EXPECT_EQ(standIn->GetSafeHandle(), handle);
    EXPECT_EQ(dc.SelectStockObject(BLACK_PEN), nullptr) << "the deleted pen went as it was selected out";

    // Stock objects are nobody's to delete.
    CGdiObject* stock = CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(stock->DeleteObject());
    EXPECT_EQ(stock->GetSafeHandle(), GetStockObject(WHITE_BRUSH));

    CBrush owned(kRed);
    EXPECT_TRUE(owned.DeleteObject());
    EXPECT_FALSE(owned.DeleteObject());
    EXPECT_EQ(owned.GetSafeHandle(), nullptr);
}

TEST_F(Drawing, AContextKeepsItsPositionAndTextColoursAndRefusesAnUnknownBackgroundMode)
{
    EXPECT_EQ(dc.MoveTo(3, 4), CPoint(0, 0));
    EXPECT_EQ(dc.MoveTo(5, 6), CPoint(3, 4));
    EXPECT_TRUE(dc.LineTo(9, 6));
    EXPECT_EQ(dc.MoveTo(0, 0), CPoint(9, 6)) << "a line ends where it stops";

    EXPECT_EQ(dc.SetTextColor(kRed), kBlack);
    EXPECT_EQ(dc.SetTextColor(kBlack), kRed);
    EXPECT_EQ(dc.SetBkColor(kRed), kWhite);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT + OPAQUE + 1), 0);
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);

    EXPECT_FALSE(dc.TextOut(0, 0, nullptr, 1));
    EXPECT_FALSE(dc.TextOut(0, 0, "1", -1));
    EXPECT_EQ(dc.GetTextExtent("1", -1), CSize());
    EXPECT_EQ(dc.DrawText(nullptr, -1, nullptr, DT_LEFT), 0);
}

TEST_F(Drawing, AContextWithNothingToDrawIntoDrawsNothingAndSaysSo)
{
    CDC empty;
    CPen red(PS_SOLID, 1, kRed);
    EXPECT_EQ(empty.SelectObject(&red), nullptr);
    EXPECT_EQ(empty.SelectStockObject(BLACK_PEN), nullptr);
    EXPECT_FALSE(empty.Rectangle(0, 0, 4, 4));
    EXPECT_FALSE(empty.LineTo(4, 4));
    EXPECT_EQ(empty.MoveTo(1, 1), CPoint());
    EXPECT_FALSE(empty.TextOut(0, 0, "1", 1));
    EXPECT_EQ(empty.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(empty.SetTextColor(kRed), CLR_INVALID);
    EXPECT_EQ(empty.SetBkMode(OPAQUE), 0);
    EXPECT_FALSE(empty.DeleteDC());
    // The canvas before its first drawing copies nothing.
    EXPECT_FALSE(dc.BitBlt(0, 0, 20, 20, &empty, 0, 0, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
}

TEST_F(Drawing, AWindowsOwnContextHoldsNoBitmapReadsNoPixelAndGoesBackToItsWindow)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 100, 100 }, nullptr, 0));
    CDC* windowDC = wnd.GetDC();
    ASSERT_NE(windowDC, nullptr);
    EXPECT_EQ(windowDC->GetPixel(0, 0), CLR_INVALID);
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(windowDC, 4, 4));
    EXPECT_EQ(windowDC->SelectObject(&canvas), nullptr);

    // A bitmap compatible with the window takes colour.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(windowDC));
    ASSERT_NE(mem.SelectObject(&canvas), nullptr);
    mem.FillSolidRect(0, 0, 4, 4, kRed);
    EXPECT_EQ(mem.GetPixel(1, 1), kRed);
    EXPECT_EQ(wnd.ReleaseDC(windowDC), 1);
    EXPECT_TRUE(wnd.DestroyWindow());
}

} // namespace
