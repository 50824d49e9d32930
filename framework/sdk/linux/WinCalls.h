#pragma once

// The system and run-time library calls that program code makes, for the build
// that has no Windows headers; the backend implements those that are not
// defined here.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "framework/sdk/linux/WinTypes.h"

// Formats into a fixed buffer. A result that does not fit leaves the buffer
// empty and returns -1, instead of the platform's invalid-parameter handler.
template <std::size_t N> int sprintf_s(char (&buffer)[N], const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, N, format, args);
    va_end(args);
    if (written < 0 || static_cast<std::size_t>(written) >= N) {
        buffer[0] = '\0';
        return -1;
    }
    return written;
}

inline int lstrlen(const char* text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

// The toggle state of a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL) in bit 0.
// On X11 it is read from the keyboard's indicators; where the window system
// offers no way to read them, the locks read as off.
short GetKeyState(int nVirtKey);

// The system cursors by id (IDC_ARROW); hInstance must be null.
HCURSOR LoadCursor(HINSTANCE hInstance, int nIDCursor);

// The desktop's colours. Linux has no system colour table: they come from the
// application palette of the window system's style.
COLORREF GetSysColor(int nIndex);

// Painting a window. Linux draws into a window only while the window system
// asks it to paint: a context begun outside that has no surface, and drawing
// through it does nothing. EndPaint frees the context.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// Stock objects (WHITE_BRUSH, BLACK_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT).
HGDIOBJ GetStockObject(int fnObject);

// Common controls: the framework's bars and dialog controls are always
// available, so registering their classes is only a record. FALSE for a record
// of the wrong size, as the platform answers.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
