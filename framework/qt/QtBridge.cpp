#include "framework/qt/QtBridge.h"

#include <QScreen>

#include "framework/qt/WndWidget.h"

QWidget* AfxWidgetOf(const CWnd& wnd) { return afx::WidgetOf(wnd.m_hWnd); }

QWindow* AfxWindowOf(const CWnd& wnd)
{
    if (afx::WidgetOf(wnd.m_hWnd) == nullptr)
        return nullptr;
    return afx::WidgetOf(wnd.m_hWnd)->window()->windowHandle();
}

QPoint AfxClientToWindow(const CWnd& wnd, CPoint client)
{
    const QPoint inWidget = afx::WidgetOf(wnd.m_hWnd)->ClientRect().topLeft() + QPoint { client.x, client.y };
    return afx::WidgetOf(wnd.m_hWnd)->mapTo(afx::WidgetOf(wnd.m_hWnd)->window(), inWidget);
}

QImage AfxGrabClient(const CWnd& wnd)
{
    QWindow* window = AfxWindowOf(wnd);
    if (window == nullptr || window->screen() == nullptr)
        return {};
    // What the screen shows, not a fresh rendering: parts that the window did
    // not paint keep what was there.
    const QRect client = afx::WidgetOf(wnd.m_hWnd)->ClientRect();
    const QPoint origin = afx::WidgetOf(wnd.m_hWnd)->mapTo(afx::WidgetOf(wnd.m_hWnd)->window(), client.topLeft());
    return window->screen()
        ->grabWindow(window->winId(), origin.x(), origin.y(), client.width(), client.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
