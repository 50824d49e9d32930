#include "framework/core/backend/Window.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

bool afx::backend::RegisterWndClass(LPCTSTR name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    HINSTANCE instance = afx::win32::ResourceInstance();
    const std::wstring wideName = afx::win32::Widen(name);
    WNDCLASSW wc {};
    // Known to the system already: the name says all the class holds.
    if (GetClassInfoW(instance, wideName.c_str(), &wc))
        return true;
    wc.style = style;
    wc.lpfnWndProc = &afx::win32::WndProc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = wideName.c_str();
    return RegisterClassW(&wc) != 0;
}
