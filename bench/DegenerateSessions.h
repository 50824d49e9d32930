#pragma once

// The inputs of the degenerate sessions, in client coordinates of the view.
// tools/degenerate/run makes the same clicks with real X input; keep the two
// in step.

#include "framework/Afxwin.h"

#include <vector>

namespace degenerate {

// Every addition of the first session lands on this one pixel.
inline constexpr CPoint kOnePixel { 512, 384 };
inline constexpr int kOnePixelAdditions = 800;

// The second session's site far right of the canvas, and its drag's step.
inline constexpr CPoint kFarSite { 9000, 384 };
inline constexpr int kDragStep = 4;

// 1000 sites over the canvas: a 40 x 25 grid with a fixed jitter of up to 6
// pixels, so every two sites lie at least 13 pixels apart and no double-click
// lands within reach of an earlier site (which would move that one first).
inline std::vector<CPoint> SpreadSites()
{
    std::vector<CPoint> sites;
    for (int i = 0; i < 1000; ++i)
        sites.push_back({ 13 + 25 * (i % 40) + (i * 37) % 13 - 6, 16 + 30 * (i / 40) + (i * 61) % 13 - 6 });
    return sites;
}

} // namespace degenerate
