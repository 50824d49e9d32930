#pragma once

// Inside the framework only: what a registered window class holds.

#include <string>

#include "framework/AfxTypes.h"

namespace afx {

struct Cursor {
    int id;
};

struct WndClassInfo {
    std::string name;
    UINT style { 0 };
    HCURSOR cursor { nullptr };
    HBRUSH background { nullptr };
    HICON icon { nullptr };
};

// Registers the class under its name, in place of any class of that name.
LPCTSTR AddWndClass(WndClassInfo info);

// The registered class of that name, or null.
const WndClassInfo* FindWndClass(LPCTSTR name);

// The colour a class background paints with, or false for no background.
bool BackgroundColour(HBRUSH background, COLORREF& colour);

} // namespace afx
