#include "framework/ControlBar.h"

#include "framework/qt/WndWidget.h"

BOOL CControlBar::IsVisible() const
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return FALSE;
    if (m_bFloating)
        return afx::WidgetOf(m_hWnd)->window()->isHidden() ? FALSE : TRUE;
    return afx::WidgetOf(m_hWnd)->isHidden() ? FALSE : TRUE;
}
