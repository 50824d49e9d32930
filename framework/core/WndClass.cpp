#include "framework/WndClass.h"

#include <cstdio>
#include <set>
#include <string>

#include "framework/core/Backend.h"

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The name says everything the class holds, so the same settings always
    // find the class registered the first time, in this process only (the
    // module is part of it).
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<const void*>(afx::backend::ModuleInstance()),
        nClassStyle, static_cast<const void*>(hCursor), static_cast<const void*>(hbrBackground),
        static_cast<const void*>(hIcon));

    static std::set<std::string> registered;
    if (auto it = registered.find(name); it != registered.end())
        return it->c_str();
    // A class that cannot be registered leaves the name unknown to the
    // window system: creating a window of it then fails, and Create says so.
    if (!afx::backend::RegisterWndClass(name, nClassStyle, hCursor, hbrBackground, hIcon))
        return nullptr;
    return registered.insert(name).first->c_str();
}

// Windows of their creator's choosing get a plain class: double-clicks and the
// arrow. Such a window paints its own background: a brush of the class would
// erase under it first, as it does on no other platform.
LPCTSTR afx::DefaultWndClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)); }
