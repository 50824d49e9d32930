#include "framework/core/backend/Window.h"
#include "framework/qt/WndClassRegistry.h"

bool afx::backend::RegisterWndClass(LPCTSTR name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    afx::AddWndClass(afx::WndClassInfo { name, style, cursor, background, icon });
    return true;
}
