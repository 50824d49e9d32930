#include "framework/ControlBar.h"

#include "framework/win32/Dock.h"

BOOL CControlBar::IsVisible() const
{
    if (m_hWnd == nullptr)
        return FALSE;
    // A floating bar shows as long as its small frame does.
    HWND shown = m_bFloating ? afx::win32::FloatingFrameOf(*this) : m_hWnd;
    return shown != nullptr && (GetWindowLongPtrW(shown, GWL_STYLE) & WS_VISIBLE) ? TRUE : FALSE;
}
