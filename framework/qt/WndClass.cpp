#include "framework/WndClass.h"

#include <cstdio>

#include "framework/qt/WndClassRegistry.h"

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<const void*>(hCursor),
        static_cast<const void*>(hbrBackground), static_cast<const void*>(hIcon));
    if (const afx::WndClassInfo* known = afx::FindWndClass(name); known != nullptr)
        return known->name.c_str();
    return afx::AddWndClass(afx::WndClassInfo { name, nClassStyle, hCursor, hbrBackground, hIcon });
}
