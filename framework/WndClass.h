#pragma once

#include "framework/AfxTypes.h"

// Registers, once, the window class for these settings and returns its name;
// the same settings always give the same name. hbrBackground is a brush or a
// system colour index plus one (COLOR_WINDOW + 1).
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
    HICON hIcon = nullptr);

// The system cursors by id (IDC_ARROW); hInstance must be null.
HCURSOR LoadCursor(HINSTANCE hInstance, int nIDCursor);

// The desktop's colours. Linux has no system colour table: they come from the
// application palette of the window system's style.
COLORREF GetSysColor(int nIndex);
