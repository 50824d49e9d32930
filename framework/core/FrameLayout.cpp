#include "framework/core/FrameLayout.h"

namespace {

// The order in which sides take their bars, outermost first.
constexpr DWORD kSides[] = { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT };

DWORD SideOfDockBar(UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT:
        return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return CBRS_ALIGN_RIGHT;
    default:
        return nDockBarID & CBRS_ALIGN_ANY;
    }
}

} // namespace

DWORD afx::ChooseDockSide(UINT nDockBarID, DWORD barStyle, DWORD barDockStyle, DWORD frameDockStyle)
{
    DWORD side = SideOfDockBar(nDockBarID);
    if (side == 0) {
        // The first side, in the frame's order, that the bar names.
        for (DWORD candidate : kSides) {
            if (barStyle & candidate) {
                side = candidate;
                break;
            }
        }
    }
    if (side == 0 || !(frameDockStyle & side) || !(barDockStyle & side))
        return 0;
    return side;
}

int afx::LayoutRank(DWORD barDockStyle, DWORD dockedSide)
{
    if (barDockStyle == 0)
        return 0;
    for (int i = 0; i < 4; ++i) {
        if (dockedSide == kSides[i])
            return 1 + i;
    }
    return 5;
}

CRect afx::PlaceBar(CRect& remaining, DWORD side, CSize size)
{
    CRect bar = remaining;
    switch (side) {
    case CBRS_ALIGN_TOP:
        bar.bottom = remaining.top + size.cy;
        remaining.top = bar.bottom;
        return bar;
    case CBRS_ALIGN_BOTTOM:
        bar.top = remaining.bottom - size.cy;
        remaining.bottom = bar.top;
        return bar;
    case CBRS_ALIGN_LEFT:
        bar.right = remaining.left + size.cx;
        remaining.left = bar.right;
        return bar;
    case CBRS_ALIGN_RIGHT:
        bar.left = remaining.right - size.cx;
        remaining.right = bar.left;
        return bar;
    default:
        return CRect {};
    }
}

DWORD afx::DockSideAt(const CRect& area, CPoint p, DWORD allowed)
{
    const CRect band { static_cast<int>(area.left) - kDockBand, static_cast<int>(area.top) - kDockBand,
        static_cast<int>(area.right) + kDockBand, static_cast<int>(area.bottom) + kDockBand };
    if (!band.PtInRect(p))
        return 0;
    // The last row and column inside the area, as the band is measured from them.
    const LONG bottom = area.bottom - 1;
    const LONG right = area.right - 1;
    if (p.y < area.top + kDockBand && (allowed & CBRS_ALIGN_TOP))
        return CBRS_ALIGN_TOP;
    if (p.y > bottom - kDockBand && (allowed & CBRS_ALIGN_BOTTOM))
        return CBRS_ALIGN_BOTTOM;
    if (p.x < area.left + kDockBand && (allowed & CBRS_ALIGN_LEFT))
        return CBRS_ALIGN_LEFT;
    if (p.x > right - kDockBand && (allowed & CBRS_ALIGN_RIGHT))
        return CBRS_ALIGN_RIGHT;
    return 0;
}
