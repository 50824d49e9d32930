#pragma once

// The common controls under the bars are told not to place themselves: the
// frame lays its bars out.

#include "framework/sdk/WinApi.h"

namespace afx::win32 {

inline constexpr DWORD kControlPlacement = CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;

} // namespace afx::win32
