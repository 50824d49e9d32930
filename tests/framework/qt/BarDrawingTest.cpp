// What bars and dialogs draw with: frames, text in a rectangle, text colours
// and background modes, on a memory device context.

#include <gtest/gtest.h>

#include <string>

#include "framework/Afxwin.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class BarDrawingTest : public testing::Test {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 40;

    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight));
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
    }
    // The smallest box holding every pixel that is not white.
    CRect Inked() const
    {
        CRect box { kWidth, kHeight, 0, 0 };
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (dc.GetPixel(x, y) != kWhite)
                    box = CRect { std::min<int>(box.left, x), std::min<int>(box.top, y),
                        std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1) };
        return box;
    }
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }

    CDC dc;
    CBitmap bitmap;
};

} // namespace

TEST_F(BarDrawingTest, A3dFrameGivesTheCornersItEndsInToTheSecondColour)
{
    dc.Draw3dRect(10, 5, 6, 4, kRed, kBlue);
    struct Case {
        int x, y;
        COLORREF expected;
    } cases[] = {
        { 10, 5, kRed }, { 14, 5, kRed }, { 10, 7, kRed }, // top and left
        { 15, 5, kBlue }, { 10, 8, kBlue }, { 15, 8, kBlue }, // the corners of right and bottom
        { 12, 8, kBlue }, { 15, 6, kBlue }, // right and bottom
        { 11, 6, kWhite }, { 14, 7, kWhite }, // inside
        { 16, 5, kWhite }, { 10, 9, kWhite }, { 9, 5, kWhite }, { 10, 4, kWhite }, // outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc.GetPixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(Count(kRed) + Count(kBlue), 2 * 6 + 2 * 4 - 4);
}

TEST_F(BarDrawingTest, TextIsPlacedInItsRectangleAndClippedToIt)
{
    const std::string text = "Ready";
    const CSize extent = dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
    ASSERT_GT(extent.cx, 0);
    const CRect box { 4, 2, 116, 38 };
    struct Case {
        UINT format;
        bool atLeft, atRight, atTop, atBottom;
    } cases[] = {
        { DT_LEFT | DT_TOP | DT_SINGLELINE, true, false, true, false },
        { DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, false, true, false, true },
        { DT_CENTER | DT_VCENTER | DT_SINGLELINE, false, false, false, false },
    };
    for (const Case& c : cases) {
        dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
        EXPECT_EQ(dc.DrawText(text.c_str(), -1, &box, c.format), extent.cy);
        const CRect ink = Inked();
        ASSERT_FALSE(ink.IsRectEmpty()) << c.format;
        EXPECT_TRUE(box.PtInRect(ink.TopLeft())
            && box.PtInRect({ static_cast<int>(ink.right) - 1, static_cast<int>(ink.bottom) - 1 }))
            << c.format;
        // Glyphs keep a little side bearing: "near" an edge is within a few pixels.
        EXPECT_EQ(ink.left - box.left < 4, c.atLeft) << c.format;
        EXPECT_EQ(box.right - ink.right < 4, c.atRight) << c.format;
        EXPECT_EQ(ink.top - box.top < extent.cy / 2, c.atTop) << c.format;
        EXPECT_EQ(box.bottom - ink.bottom < extent.cy / 2, c.atBottom) << c.format;
    }

    // A rectangle smaller than the text cuts it off.
    dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
    const CRect narrow { 10, 10, 14, 30 };
    dc.DrawText(text.c_str(), -1, &narrow, DT_LEFT | DT_TOP | DT_SINGLELINE);
    const CRect ink = Inked();
    EXPECT_GE(ink.left, narrow.left);
    EXPECT_LE(ink.right, narrow.right);
}

TEST_F(BarDrawingTest, TheBackgroundModeDecidesWhetherTextFillsBehindItself)
{
    const CRect box { 0, 0, kWidth, kHeight };
    EXPECT_EQ(dc.SetTextColor(kBlue), kBlack);
    EXPECT_EQ(dc.SetBkColor(kRed), kWhite);

    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    dc.DrawText("Ready", -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_EQ(Count(kRed), 0);
    EXPECT_GT(Count(kBlue), 0);

    dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);
    dc.DrawText("Ready", -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_GT(Count(kRed), 0);
    EXPECT_EQ(dc.GetPixel(kWidth - 1, kHeight - 1), kWhite);

    EXPECT_EQ(dc.SetBkMode(7), 0);
}
