#pragma once

// Inside the framework only: the widget that carries a CWnd.

#include <QMargins>
#include <QWidget>
#include <map>
#include <memory>

#include "framework/Wnd.h"
#include "framework/core/Backend.h"
#include "framework/qt/WndClassRegistry.h"

// On this backend a window handle is the widget that carries the window; the
// handle type is this backend's to complete.
struct HWND__ { };

namespace afx {

class WndWidget;
// The widget a handle names (null for null).
WndWidget* WidgetOf(HWND hWnd);

// Gives a shown top-level window an empty caption, which Qt itself never
// sets (it falls back to the application's name). Does nothing off X11.
void ClearNativeTitle(QWidget* window);

class WndWidget final : public QWidget, public HWND__ {
public:
    WndWidget(CWnd* owner, QWidget* parent, const WndClassInfo& wndClass, DWORD style, DWORD exStyle, UINT id);
    ~WndWidget() override;

    CWnd* Owner() const { return m_owner; }
    void Detach() { m_owner = nullptr; }
    const WndClassInfo& Class() const { return m_class; }
    DWORD Style() const { return m_style; }
    DWORD ExStyle() const { return m_exStyle; }
    UINT Id() const { return m_id; }

    // The client area, in the widget's coordinates: inside the border, the
    // sunken edge, and the edge and caption the backend draws.
    QRect ClientRect() const;
    // The non-client part of a window of these styles, around its client area.
    static QMargins NonClientMargins(DWORD style, DWORD exStyle);
    // Whether the backend draws the window's edge, caption and close box: a
    // top-level tool window with a caption, which Windows draws small and
    // which no window manager frames here.
    static bool DrawsFrame(DWORD style, DWORD exStyle);
    bool DrawsFrame() const { return DrawsFrame(m_style, m_exStyle); }

    // The default processing of the non-client messages of a window whose
    // frame the backend draws: where a point of the widget lies (WM_NCHITTEST),
    // the close box held down by a press until the release (WM_NCLBUTTONDOWN
    // with HTCLOSE), and the caption drawn active or inactive (WM_NCACTIVATE).
    LRESULT HitTest(QPoint p) const;
    void HoldCloseBox();
    void SetCaptionActive(bool active);

    void Invalidate(bool erase);
    UINT_PTR StartTimer(UINT_PTR id, UINT elapse);
    bool StopTimer(UINT_PTR id);

    // The window that holds the pointer and the keyboard (a bar's drag): it
    // sees every mouse message, wherever the pointer is, every key, and
    // WM_CAPTURECHANGED when it loses them.
    static WndWidget* Capture();
    static void SetCapture(WndWidget* widget);
    // Hands a mouse event of any widget to the capture as its message; false
    // while no window holds the pointer.
    static bool SendToCapture(QMouseEvent* event, UINT message);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // The one way a native event reaches the window: one record, through
    // the core. A paint's surface goes with its WM_PAINT.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam, QPainter* paintSurface = nullptr);
    void EraseBackground(QPainter& painter);
    bool MouseMessage(QMouseEvent* event, UINT message);
    bool NonClientPress(QMouseEvent* event, UINT message);
    bool TrackCloseBox(QMouseEvent* event);
    QRect CaptionRect() const;
    QRect CloseBoxRect() const;
    void DrawEdges(QPainter& painter) const;
    void DrawFrame(QPainter& painter) const;

    struct Timer {
        int qtTimerId { 0 };
        bool pending { false };
    };

    CWnd* m_owner;
    const WndClassInfo& m_class;
    DWORD m_style;
    DWORD m_exStyle;
    UINT m_id;
    bool m_erasePending { true };
    bool m_captionActive { false };
    bool m_closeHeld { false };
    bool m_closeDown { false };
    std::map<UINT_PTR, Timer> m_timers;
};

inline WndWidget* WidgetOf(HWND hWnd) { return static_cast<WndWidget*>(hWnd); }

} // namespace afx
