#pragma once

#include "framework/AfxTypes.h"

// Registers, once, the window class for these settings and returns its name;
// the same settings always give the same name. hbrBackground is a brush or a
// system colour index plus one (COLOR_WINDOW + 1).
LPCTSTR AfxRegisterWndClass(
    UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
