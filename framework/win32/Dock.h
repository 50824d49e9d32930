#pragma once

// The system has no docking of its own. A bar that floats lives in a small
// tool window its frame owns (the core's afx::FloatingFrame, whose caption is
// the system's); a dragged bar shows where it would land with a tracking
// rectangle drawn on the screen.

#include <vector>

#include "framework/Point.h"
#include "framework/Rect.h"
#include "framework/sdk/WinApi.h"

class CControlBar;
class CFrameWnd;

namespace afx::win32 {

// Moves the bar into its small frame (made on first use), whose client area
// takes the bar's top-left at a screen point, and shows it.
void FloatBar(CFrameWnd& frame, CControlBar& bar, CPoint topLeft);
// Takes a floating bar back into its frame and closes the small frame.
void ReturnToFrame(CControlBar& bar);
// The small frame a floating bar lives in, or null.
HWND FloatingFrameOf(const CControlBar& bar);
// Draws the captions of a frame's floating bars as active or inactive, as the
// frame's own caption changes.
void DrawFloatingCaptions(const CFrameWnd& frame, bool active);
// Shows or hides the small frame of a floating bar (its close box hides it).
void ShowFloatingFrame(const CControlBar& bar, bool show);
// The bars now floating from a frame, for its routing and idle updates.
std::vector<CControlBar*> FloatingBars(const CFrameWnd& frame);

// The tracking rectangle on the screen now; empty while no drag has moved.
CRect TrackingRect();

} // namespace afx::win32
