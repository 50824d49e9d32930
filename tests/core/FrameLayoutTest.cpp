// The frame's docking and layout decisions, apart from any window.

#include <gtest/gtest.h>

#include "framework/core/FrameLayout.h"

namespace {

constexpr DWORD kTop = CBRS_ALIGN_TOP;
constexpr DWORD kBottom = CBRS_ALIGN_BOTTOM;
constexpr DWORD kLeft = CBRS_ALIGN_LEFT;
constexpr DWORD kRight = CBRS_ALIGN_RIGHT;
constexpr DWORD kAny = CBRS_ALIGN_ANY;

} // namespace

TEST(FrameLayout, DockSideFollowsTheRequestAndWhatBothAllow)
{
    struct Case {
        UINT dockBarId;
        DWORD barStyle;
        DWORD barDockStyle;
        DWORD frameDockStyle;
        DWORD expected;
    } cases[] = {
        // No side named: the first the bar's style names, top before bottom before left.
        { 0, kLeft | kBottom, kAny, kAny, kBottom },
        { 0, kRight | kLeft, kAny, kAny, kLeft },
        { 0, 0, kAny, kAny, 0 },
        // A dock bar's id names its side.
        { AFX_IDW_DOCKBAR_TOP, kBottom, kAny, kAny, kTop },
        { AFX_IDW_DOCKBAR_BOTTOM, kTop, kAny, kAny, kBottom },
        { AFX_IDW_DOCKBAR_LEFT, kTop, kAny, kAny, kLeft },
        { AFX_IDW_DOCKBAR_RIGHT, kTop, kAny, kAny, kRight },
        // The frame and the bar must both allow the side.
        { AFX_IDW_DOCKBAR_LEFT, kTop, kAny, kTop | kBottom, 0 },
        { AFX_IDW_DOCKBAR_LEFT, kTop, kTop, kAny, 0 },
        { 0, kTop, kAny, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(afx::ChooseDockSide(c.dockBarId, c.barStyle, c.barDockStyle, c.frameDockStyle), c.expected)
            << c.dockBarId << " " << c.barStyle;
}

TEST(FrameLayout, BarsTakeTheirSidesOutermostFirstAndThePaneGetsTheRest)
{
    // A status bar that does not dock, then bars at each side, given out of order.
    struct Bar {
        DWORD dockStyle;
        DWORD side;
        CSize size;
        CRect expected;
    } bars[] = {
        { kAny, kRight, { 30, 0 }, { 970, 28, 1000, 520 } },
        { kAny, kTop, { 0, 28 }, { 0, 0, 1000, 28 } },
        { 0, kBottom, { 0, 20 }, { 0, 580, 1000, 600 } },
        { kAny, kLeft, { 24, 0 }, { 0, 28, 24, 520 } },
        { kAny, kBottom, { 0, 60 }, { 0, 520, 1000, 580 } },
    };
    std::stable_sort(std::begin(bars), std::end(bars), [](const Bar& a, const Bar& b) {
        return afx::LayoutRank(a.dockStyle, a.side) < afx::LayoutRank(b.dockStyle, b.side);
    });
    CRect remaining { 0, 0, 1000, 600 };
    for (const Bar& bar : bars)
        EXPECT_EQ(afx::PlaceBar(remaining, bar.side, bar.size), bar.expected) << bar.side;
    EXPECT_EQ(remaining, (CRect { 24, 28, 970, 520 }));
}

TEST(FrameLayout, ABarWithNoSideTakesNothing)
{
    CRect remaining { 10, 20, 110, 220 };
    EXPECT_EQ(afx::PlaceBar(remaining, 0, { 50, 50 }), CRect {});
    EXPECT_EQ(remaining, (CRect { 10, 20, 110, 220 }));
}

TEST(FrameLayout, ADroppedBarDocksWithinTheBandOfAnAllowedSide)
{
    // The area the bars may use: 200 x 100 at (0, 20), below a menu.
    const CRect area { 0, 20, 200, 120 };
    struct Case {
        CPoint point;
        DWORD allowed;
        DWORD expected;
    } cases[] = {
        { { 100, 20 }, kAny, kTop },
        { { 100, 43 }, kAny, kTop },
        { { 100, 44 }, kAny, 0 },
        { { 100, -4 }, kAny, kTop },
        { { 100, -5 }, kAny, 0 },
        { { 100, 96 }, kAny, kBottom },
        { { 100, 95 }, kAny, 0 },
        { { 100, 143 }, kAny, kBottom },
        { { 100, 144 }, kAny, 0 },
        { { 23, 70 }, kAny, kLeft },
        { { 24, 70 }, kAny, 0 },
        { { 176, 70 }, kAny, kRight },
        { { 175, 70 }, kAny, 0 },
        { { 223, 70 }, kAny, kRight },
        { { 224, 70 }, kAny, 0 },
        // Top wins a corner, then bottom, then left; a side not allowed passes it on.
        { { 5, 25 }, kAny, kTop },
        { { 5, 25 }, kLeft | kRight, kLeft },
        { { 195, 115 }, kAny, kBottom },
        { { 195, 115 }, kLeft | kRight, kRight },
        { { 100, 20 }, kBottom, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(afx::DockSideAt(area, c.point, c.allowed), c.expected) << c.point.x << "," << c.point.y;
}
