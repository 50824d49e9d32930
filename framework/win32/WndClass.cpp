#include "framework/WndClass.h"

#include <cstdio>
#include <set>
#include <string>

#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The name says everything the class holds, so the same settings always
    // find the class registered the first time, in this process only (the
    // instance handle is part of it).
    HINSTANCE instance = afx::win32::ResourceInstance();
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<const void*>(instance), nClassStyle,
        static_cast<const void*>(hCursor), static_cast<const void*>(hbrBackground), static_cast<const void*>(hIcon));

    static std::set<std::string> registered;
    if (auto it = registered.find(name); it != registered.end())
        return it->c_str();

    const std::wstring wideName = afx::win32::Widen(name);
    WNDCLASSW wc {};
    if (!GetClassInfoW(instance, wideName.c_str(), &wc)) {
        wc.style = nClassStyle;
        wc.lpfnWndProc = &afx::win32::WndProc;
        wc.hInstance = instance;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = wideName.c_str();
        // A class that cannot be registered leaves the name unknown to the
        // system: creating a window of it then fails, and Create says so.
        if (!RegisterClassW(&wc))
            return nullptr;
    }
    return registered.insert(name).first->c_str();
}
