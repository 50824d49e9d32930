// What the bars' drag and floating need of this backend: the capture, the
// outline of where a dragged bar would land, the drag's cursor, and the small
// frame a bar floats in (a widget of the frame's, see qt/FrameWnd.cpp).

#include "framework/ControlBar.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include "framework/FrameWnd.h"
#include "framework/core/backend/Bars.h"
#include "framework/qt/WindowSystem.h"
#include "framework/qt/WndWidget.h"

namespace {

// The outline that follows the pointer while a bar is dragged: where the bar
// would go if dropped now. A mask leaves only the frame, so what lies below
// shows through without a compositing window manager. Where no window can be
// placed (Wayland) it is drawn inside the frame, over its children.
class DragRect final : public QWidget {
public:
    explicit DragRect(QWidget* frame)
        : QWidget { afx::WindowsHaveScreenPositions() ? nullptr : frame,
            afx::WindowsHaveScreenPositions() ? Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                                              : Qt::Widget }
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor { 128, 128, 128 });
        setPalette(pal);
    }
    // A thin frame where the bar would dock, a thick one where it would float.
    void Track(const QRect& screen, bool docks)
    {
        const int thickness = docks ? 1 : 3;
        setGeometry(isWindow() ? screen : QRect { parentWidget()->mapFromGlobal(screen.topLeft()), screen.size() });
        const QRect inner = rect().adjusted(thickness, thickness, -thickness, -thickness);
        setMask(QRegion { rect() }.subtracted(QRegion { inner }));
        show();
        raise();
    }
};

// Inside the frame it goes with the frame's widget if that goes first.
QPointer<DragRect>& Outline()
{
    static QPointer<DragRect> outline;
    return outline;
}

bool& DragCursorShown()
{
    static bool shown = false;
    return shown;
}

QWidget* SmallFrameOf(const CControlBar& bar)
{
    afx::WndWidget* widget = afx::WidgetOf(bar.m_hWnd);
    if (widget == nullptr || widget->window() == widget)
        return nullptr;
    return widget->window();
}

} // namespace

bool afx::backend::FloatingFrameShown(const CControlBar& bar)
{
    const QWidget* mini = SmallFrameOf(bar);
    return mini != nullptr && !mini->isHidden();
}

void afx::backend::CloseFloatingFrame(const CControlBar& bar)
{
    // Later: the bar's own widget, inside it, is being destroyed now.
    if (QWidget* mini = SmallFrameOf(bar); mini != nullptr && bar.IsFloating())
        mini->deleteLater();
}

void afx::backend::DrawCaption(CWnd& floatingFrame, bool)
{
    // The small frame draws its caption itself, as the activation changes.
    if (afx::WndWidget* widget = afx::WidgetOf(floatingFrame.m_hWnd); widget != nullptr)
        widget->update();
}

bool afx::backend::ProgramActive(const CFrameWnd& frame)
{
    const QWidget* active = QApplication::activeWindow();
    const QWidget* widget = afx::WidgetOf(frame.m_hWnd);
    return active != nullptr && widget != nullptr && (active == widget || active->parentWidget() == widget);
}

void afx::backend::SetCapture(CWnd& wnd) { afx::WndWidget::SetCapture(afx::WidgetOf(wnd.m_hWnd)); }

void afx::backend::ReleaseCapture() { afx::WndWidget::SetCapture(nullptr); }

CWnd* afx::backend::GetCapture()
{
    const afx::WndWidget* capture = afx::WndWidget::Capture();
    return capture != nullptr ? capture->Owner() : nullptr;
}

bool afx::backend::IsActiveWindow(const CWnd& wnd)
{
    const QWidget* widget = afx::WidgetOf(wnd.m_hWnd);
    return widget != nullptr && QApplication::activeWindow() == widget;
}

// The small frame is a tool window of the frame's, which Qt keeps in front of it.
void afx::backend::KeepFloatingFramesInFront(CFrameWnd&) { }

// Any move of the pointer makes a press a drag: Qt tells of none smaller.
CSize afx::backend::DragDistance() { return CSize { 0, 0 }; }

void afx::backend::ShowDragOutline(CFrameWnd& frame, const CRect& screen, bool docks)
{
    QPointer<DragRect>& outline = Outline();
    if (!outline)
        outline = new DragRect(afx::WidgetOf(frame.m_hWnd));
    outline->Track(QRect { screen.left, screen.top, screen.Width(), screen.Height() }, docks);
}

void afx::backend::HideDragOutline() { delete Outline().data(); }

void afx::backend::SetDragCursor(bool dragging)
{
    bool& shown = DragCursorShown();
    if (dragging == shown)
        return;
    shown = dragging;
    if (dragging)
        QApplication::setOverrideCursor(Qt::SizeAllCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool afx::backend::MoveFloatingFrameBySystem(CControlBar& bar)
{
    // Wayland lets no client place a window: the compositor moves the small
    // frame with the pointer itself, and ends the move.
    if (afx::WindowsHaveScreenPositions())
        return false;
    QWidget* mini = SmallFrameOf(bar);
    QWindow* window = mini != nullptr ? mini->windowHandle() : nullptr;
    if (window == nullptr)
        return false;
    window->startSystemMove();
    return true;
}
