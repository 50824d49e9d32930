#pragma once

// How a bar's style splits between the bar and its window: the CBRS_* bits
// are the bar's, the rest the window's. The common controls are told not to
// place themselves: the frame lays its bars out.

#include "framework/AfxRes.h"
#include "framework/sdk/WinApi.h"

namespace afx::win32 {

inline constexpr DWORD kBarStyleBits = 0x0000FFFF | CBRS_GRIPPER;

inline DWORD BarWindowStyle(DWORD dwStyle) { return (dwStyle & ~kBarStyleBits) | WS_CHILD | WS_CLIPSIBLINGS; }

inline constexpr DWORD kControlPlacement = CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;

} // namespace afx::win32
