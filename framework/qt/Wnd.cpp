// The Qt backend's windows: each created CWnd is carried by a WndWidget, which
// its peer names; Qt sends no creation or destruction messages, so the backend
// sends what Windows would.

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "framework/Dc.h"
#include "framework/core/Backend.h"
#include "framework/core/backend/Window.h"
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

class WidgetPeer final : public afx::WindowPeer {
public:
    explicit WidgetPeer(afx::WndWidget* widget)
        : m_widget { widget }
    {
    }
    ~WidgetPeer() override
    {
        if (m_widget)
            m_widget->Detach();
    }

    HWND Handle() const override { return m_widget.data(); }

    bool Show(int nCmdShow) override
    {
        const bool wasVisible = m_widget->isVisible();
        if (nCmdShow == SW_HIDE)
            m_widget->hide();
        else
            m_widget->show();
        return wasVisible;
    }

    void Update() override
    {
        if (m_widget->isVisible())
            m_widget->repaint();
    }

    bool IsVisible() const override { return m_widget->isVisible(); }

    void Move(int x, int y, int cx, int cy, bool) override
    {
        QPoint origin { 0, 0 };
        if (auto* parent = dynamic_cast<afx::WndWidget*>(m_widget->parentWidget());
            parent && (m_widget->Style() & WS_CHILD))
            origin = parent->ClientRect().topLeft();
        // A fixed frame is not for a window manager to resize.
        if (m_widget->DrawsFrame())
            m_widget->setFixedSize(std::max(cx, 0), std::max(cy, 0));
        m_widget->setGeometry(origin.x() + x, origin.y() + y, cx, cy);
    }

    RECT ClientRect() const override
    {
        const QRect client = m_widget->ClientRect();
        return RECT { 0, 0, client.width(), client.height() };
    }

    RECT WindowRect() const override
    {
        const QRect r = m_widget->isWindow() ? m_widget->frameGeometry()
                                             : QRect { m_widget->mapToGlobal(QPoint { 0, 0 }), m_widget->size() };
        return RECT { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    }

    POINT ClientToScreen(POINT point) const override
    {
        const QPoint p = m_widget->mapToGlobal(m_widget->ClientRect().topLeft() + QPoint { point.x, point.y });
        return POINT { p.x(), p.y() };
    }

    POINT ScreenToClient(POINT point) const override
    {
        const QPoint p = m_widget->mapFromGlobal(QPoint { point.x, point.y }) - m_widget->ClientRect().topLeft();
        return POINT { p.x(), p.y() };
    }

    DWORD Style() const override
    {
        // WS_VISIBLE is the window's own flag, as on Windows: shown and not
        // hidden since, whatever its parent is.
        return (m_widget->Style() & ~static_cast<DWORD>(WS_VISIBLE)) | (m_widget->isHidden() ? 0 : WS_VISIBLE);
    }

    DWORD ExStyle() const override { return m_widget->ExStyle(); }

    int Id() const override { return static_cast<int>(m_widget->Id()); }

    CWnd* Parent() const override { return OwnerOf(m_widget->parentWidget()); }

    CWnd* Child(int id) const override
    {
        // WndWidget has no meta-object of its own, so findChildren<WndWidget*>
        // would also yield every other widget: the check is the dynamic_cast.
        for (auto* widget : m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            auto* child = dynamic_cast<afx::WndWidget*>(widget);
            if (child != nullptr && static_cast<int>(child->Id()) == id && child->Owner() != nullptr)
                return child->Owner();
        }
        return nullptr;
    }

    void SetText(LPCTSTR text) override { m_widget->setWindowTitle(QString::fromUtf8(text)); }

    void TakeFocus() override { m_widget->setFocus(Qt::OtherFocusReason); }

    void Invalidate(bool erase) override { m_widget->Invalidate(erase); }

    UINT_PTR StartTimer(UINT_PTR id, UINT elapse) override { return m_widget->StartTimer(id, elapse); }

    bool StopTimer(UINT_PTR id) override { return m_widget->StopTimer(id); }

    LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_NCHITTEST:
            return m_widget->HitTest(m_widget->mapFromGlobal(QPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }));
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCLOSE && m_widget->DrawsFrame())
                m_widget->HoldCloseBox();
            return 0;
        case WM_NCACTIVATE:
            m_widget->SetCaptionActive(wParam != FALSE);
            return TRUE;
        case WM_SYSCOMMAND:
            // The window menu's Close asks the window to close, whatever it is.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                if (CWnd* owner = m_widget->Owner(); owner != nullptr)
                    owner->SendMessage(WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_ERASEBKGND: {
            COLORREF colour = 0;
            if (!afx::BackgroundColour(m_widget->Class().background, colour))
                return 0;
            const QRect client = m_widget->ClientRect();
            reinterpret_cast<CDC*>(wParam)->FillSolidRect(0, 0, client.width(), client.height(), colour);
            return 1;
        }
        case WM_CLOSE:
            // Destroying deletes this peer.
            if (CWnd* owner = m_widget->Owner(); owner != nullptr)
                owner->DestroyWindow();
            return 0;
        default:
            return 0;
        }
    }

private:
    // Qt's parent owns a child's widget and may delete it first: the widget
    // then ends the bond itself.
    QPointer<afx::WndWidget> m_widget;
};

} // namespace

afx::backend::Creation afx::backend::CreateNativeWindow(CWnd& wnd, CREATESTRUCT& cs)
{
    const afx::WndClassInfo* wndClass = afx::FindWndClass(cs.lpszClass);
    const DWORD style = static_cast<DWORD>(cs.style);
    afx::WndWidget* parent = afx::WidgetOf(cs.hwndParent);
    if (wndClass == nullptr || ((style & WS_CHILD) && parent == nullptr))
        return Creation::Refused;

    const UINT id = (style & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)) : 0;
    auto* widget = new afx::WndWidget(&wnd, parent, *wndClass, style, cs.dwExStyle, id);
    afx::AttachPeer(wnd, std::make_unique<WidgetPeer>(widget));
    if (cs.lpszName != nullptr)
        widget->setWindowTitle(QString::fromUtf8(cs.lpszName));
    if (style & WS_CHILD) {
        const QPoint origin = parent->ClientRect().topLeft();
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

    if (!afx::SendCreate(wnd, cs))
        return Creation::Failed;
    if (style & WS_VISIBLE)
        widget->show();
    return Creation::Created;
}

bool afx::backend::DestroyNativeWindow(CWnd& wnd)
{
    QPointer<afx::WndWidget> top { afx::WidgetOf(wnd.m_hWnd) };
    if (!top)
        return false;
    std::vector<QPointer<afx::WndWidget>> windows { top };
    CollectWindows(top, windows);
    afx::SendDestroy(
        windows.size(), [&windows](std::size_t i) { return windows[i] ? windows[i]->Owner() : nullptr; },
        [&top] {
            if (!top)
                return;
            top->hide();
            // A handler's callers may still use the widget.
            if (afx::Dispatching())
                top->deleteLater();
            else
                delete top.data();
        });
    return true;
}

HINSTANCE afx::backend::ModuleInstance() { return nullptr; }

CWnd* afx::backend::FocusWindow() { return OwnerOf(QApplication::focusWidget()); }
