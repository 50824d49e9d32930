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

// The small frame a floating bar lives in, or null.
HWND FloatingFrameOf(const CControlBar& bar);
// The bars now floating from a frame, for its routing and idle updates.
std::vector<CControlBar*> FloatingBars(const CFrameWnd& frame);

// The tracking rectangle on the screen now; empty while no drag has moved.
CRect TrackingRect();

} // namespace afx::win32
