#pragma once

// Inside the framework only: the frame's layout and docking decisions, apart
// from any window so that every backend makes the same ones.

#include "framework/Rect.h"

#include <algorithm>
#include <vector>

namespace afx {

// The side a bar docks on when DockControlBar names nDockBarID (a dock bar's
// id, a CBRS_ALIGN_* bit, or 0 for the first side the bar's own style names),
// or 0 when the frame or the bar does not allow that side.
DWORD ChooseDockSide(UINT nDockBarID, DWORD barStyle, DWORD barDockStyle, DWORD frameDockStyle);

// Where a bar is laid out, outermost first: bars that do not dock (the status
// bar), then the top, bottom, left and right sides, then anything else.
int LayoutRank(DWORD barDockStyle, DWORD dockedSide);
// The bars in the order they are laid out; a stable order among equals. A
// template, so that this header's pure part needs no bar class.
template <class Bar> std::vector<Bar*> InLayoutOrder(std::vector<Bar*> bars)
{
    std::stable_sort(bars.begin(), bars.end(), [](const Bar* a, const Bar* b) {
        return LayoutRank(a->GetDockStyle(), a->GetDockedSide()) < LayoutRank(b->GetDockStyle(), b->GetDockedSide());
    });
    return bars;
}

// The rectangle a bar of that size takes at that side of what is left of the
// client area, which shrinks by it. Other sides take nothing.
CRect PlaceBar(CRect& remaining, DWORD side, CSize size);

// The side a bar dropped at point (frame client coordinates) docks on: within
// kDockBand of a side of the area the bars may use, or beyond it but no
// further than the band, and allowed by both the frame and the bar; 0 floats.
constexpr int kDockBand = 24;
DWORD DockSideAt(const CRect& area, CPoint point, DWORD allowed);

} // namespace afx
