#include "framework/Wnd.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <vector>

#include "framework/Dc.h"
#include "framework/core/Backend.h"
#include "framework/qt/GdiPrivate.h"
#include "framework/qt/WndWidget.h"

namespace {

void CollectWindows(const QObject* parent, std::vector<QPointer<afx::WndWidget>>& windows)
{
    for (QObject* child : parent->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr) {
            if (auto* wnd = dynamic_cast<afx::WndWidget*>(w); wnd != nullptr)
                windows.emplace_back(wnd);
        }
        CollectWindows(child, windows);
    }
}

CWnd* OwnerOf(QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* wnd = dynamic_cast<afx::WndWidget*>(widget); wnd != nullptr)
            return wnd->Owner();
    }
    return nullptr;
}

} // namespace

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    if (afx::WidgetOf(m_hWnd) != nullptr)
        return FALSE;
    CREATESTRUCT cs
        = afx::CreateStructFor(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, lpParam);
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    const afx::WndClassInfo* wndClass = afx::FindWndClass(cs.lpszClass);
    const DWORD style = static_cast<DWORD>(cs.style);
    if (wndClass == nullptr || ((style & WS_CHILD) && afx::WidgetOf(cs.hwndParent) == nullptr))
        return FALSE;

    auto* widget = new afx::WndWidget(this, afx::WidgetOf(cs.hwndParent), *wndClass, style, cs.dwExStyle, nID);
    m_hWnd = widget;
    if (cs.lpszName != nullptr)
        widget->setWindowTitle(QString::fromUtf8(cs.lpszName));
    if (style & WS_CHILD) {
        const QPoint origin = afx::WidgetOf(cs.hwndParent)->ClientRect().topLeft();
        widget->setGeometry(origin.x() + cs.x, origin.y() + cs.y, cs.cx, cs.cy);
    } else if (cs.cx == CW_USEDEFAULT) {
        // The system chooses: three quarters of the screen, where the window
        // manager puts it.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize available = screen != nullptr ? screen->availableSize() : QSize { 1024, 768 };
        widget->resize(available * 3 / 4);
    } else {
        widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    }

    if (afx::Deliver(this, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (style & WS_VISIBLE)
        widget->show();
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return FALSE;
    QPointer<afx::WndWidget> top { afx::WidgetOf(m_hWnd) };
    std::vector<QPointer<afx::WndWidget>> windows { top };
    CollectWindows(top, windows);

    // WM_DESTROY to the window first, then to its children.
    for (const auto& w : windows) {
        if (w && w->Owner() != nullptr)
            afx::Deliver(w->Owner(), WM_DESTROY, 0, 0);
    }
    // Children are done before their parents; this window comes last.
    std::vector<CWnd*> owners;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it && (*it)->Owner() != nullptr) {
            CWnd* owner = (*it)->Owner();
            owner->m_hWnd = nullptr;
            (*it)->Detach();
            owners.push_back(owner);
        }
    }
    if (top) {
        top->hide();
        if (afx::Dispatching())
            top->deleteLater();
        else
            delete top.data();
    }
    for (CWnd* owner : owners)
        owner->PostNcDestroy();
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return FALSE;
    const BOOL wasVisible = afx::WidgetOf(m_hWnd)->isVisible() ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE)
        afx::WidgetOf(m_hWnd)->hide();
    else
        afx::WidgetOf(m_hWnd)->show();
    return wasVisible;
}

void CWnd::UpdateWindow()
{
    if (afx::WidgetOf(m_hWnd) != nullptr && afx::WidgetOf(m_hWnd)->isVisible())
        afx::WidgetOf(m_hWnd)->repaint();
}

BOOL CWnd::IsWindowVisible() const { return afx::WidgetOf(m_hWnd) != nullptr && afx::WidgetOf(m_hWnd)->isVisible(); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return;
    QPoint origin { 0, 0 };
    if (auto* parent = dynamic_cast<afx::WndWidget*>(afx::WidgetOf(m_hWnd)->parentWidget());
        parent && (afx::WidgetOf(m_hWnd)->Style() & WS_CHILD))
        origin = parent->ClientRect().topLeft();
    afx::WidgetOf(m_hWnd)->setGeometry(origin.x() + x, origin.y() + y, nWidth, nHeight);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    *lpRect = RECT {};
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return;
    const QRect client = afx::WidgetOf(m_hWnd)->ClientRect();
    lpRect->right = client.width();
    lpRect->bottom = client.height();
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    *lpRect = RECT {};
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return;
    const QRect r = afx::WidgetOf(m_hWnd)->isWindow()
        ? afx::WidgetOf(m_hWnd)->frameGeometry()
        : QRect { afx::WidgetOf(m_hWnd)->mapToGlobal(QPoint { 0, 0 }), afx::WidgetOf(m_hWnd)->size() };
    *lpRect = RECT { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return;
    const QPoint p = afx::WidgetOf(m_hWnd)->mapToGlobal(
        afx::WidgetOf(m_hWnd)->ClientRect().topLeft() + QPoint { lpPoint->x, lpPoint->y });
    *lpPoint = POINT { p.x(), p.y() };
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return;
    const QPoint p = afx::WidgetOf(m_hWnd)->mapFromGlobal(QPoint { lpPoint->x, lpPoint->y })
        - afx::WidgetOf(m_hWnd)->ClientRect().topLeft();
    *lpPoint = POINT { p.x(), p.y() };
}

DWORD CWnd::GetStyle() const
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return 0;
    // WS_VISIBLE is the window's own flag, as on Windows: shown and not hidden
    // since, whatever its parent is.
    return (afx::WidgetOf(m_hWnd)->Style() & ~static_cast<DWORD>(WS_VISIBLE))
        | (afx::WidgetOf(m_hWnd)->isHidden() ? 0 : WS_VISIBLE);
}

DWORD CWnd::GetExStyle() const { return afx::WidgetOf(m_hWnd) != nullptr ? afx::WidgetOf(m_hWnd)->ExStyle() : 0; }

int CWnd::GetDlgCtrlID() const
{
    return afx::WidgetOf(m_hWnd) != nullptr ? static_cast<int>(afx::WidgetOf(m_hWnd)->Id()) : 0;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return nullptr;
    // WndWidget has no meta-object of its own, so findChildren<WndWidget*> would
    // also yield every other widget: the check is the dynamic_cast.
    for (auto* widget : afx::WidgetOf(m_hWnd)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* child = dynamic_cast<afx::WndWidget*>(widget);
        if (child != nullptr && static_cast<int>(child->Id()) == nID && child->Owner() != nullptr)
            return child->Owner();
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return nullptr;
    return OwnerOf(afx::WidgetOf(m_hWnd)->parentWidget());
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    if (afx::WidgetOf(m_hWnd) != nullptr)
        afx::WidgetOf(m_hWnd)->setWindowTitle(QString::fromUtf8(lpszString != nullptr ? lpszString : ""));
}

CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    if (afx::WidgetOf(m_hWnd) != nullptr)
        afx::WidgetOf(m_hWnd)->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() { return OwnerOf(QApplication::focusWidget()); }

void CWnd::Invalidate(BOOL bErase)
{
    if (afx::WidgetOf(m_hWnd) != nullptr)
        afx::WidgetOf(m_hWnd)->Invalidate(bErase != FALSE);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    if (afx::WidgetOf(m_hWnd) == nullptr || lpfnTimer != nullptr)
        return 0;
    return afx::WidgetOf(m_hWnd)->StartTimer(nIDEvent, nElapse);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return afx::WidgetOf(m_hWnd) != nullptr && afx::WidgetOf(m_hWnd)->StopTimer(nIDEvent);
}

CDC* CWnd::GetDC() { return afx::NewWindowDc(m_hWnd); }

int CWnd::ReleaseDC(CDC* pDC) { return afx::ReleaseWindowDc(pDC); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_ERASEBKGND: {
        COLORREF colour = 0;
        if (afx::WidgetOf(m_hWnd) == nullptr
            || !afx::BackgroundColour(afx::WidgetOf(m_hWnd)->Class().background, colour))
            return 0;
        CRect client;
        GetClientRect(&client);
        reinterpret_cast<CDC*>(wParam)->FillSolidRect(0, 0, client.Width(), client.Height(), colour);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    default:
        return 0;
    }
}
