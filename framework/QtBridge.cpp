#include "framework/QtBridge.h"

#include "framework/WndWidget.h"

QWidget* AfxWidgetOf(const CWnd& wnd) { return wnd.m_hWnd; }

QWindow* AfxWindowOf(const CWnd& wnd)
{
    if (wnd.m_hWnd == nullptr)
        return nullptr;
    return wnd.m_hWnd->window()->windowHandle();
}

QPoint AfxClientToWindow(const CWnd& wnd, CPoint client)
{
    const QPoint inWidget = wnd.m_hWnd->ClientRect().topLeft() + QPoint { client.x, client.y };
    return wnd.m_hWnd->mapTo(wnd.m_hWnd->window(), inWidget);
}

QImage AfxGrabClient(const CWnd& wnd)
{
    if (wnd.m_hWnd == nullptr)
        return {};
    return wnd.m_hWnd->grab(wnd.m_hWnd->ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
}
