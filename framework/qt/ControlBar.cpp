#include "framework/ControlBar.h"

#include "framework/qt/WndWidget.h"

BOOL CControlBar::IsVisible() const
{
    if (m_hWnd == nullptr)
        return FALSE;
    if (m_bFloating)
        return m_hWnd->window()->isHidden() ? FALSE : TRUE;
    return m_hWnd->isHidden() ? FALSE : TRUE;
}
