// What the bars' drag and floating need of this backend: the capture, the
// outline of where a dragged bar would land, the drag's cursor, and the small
// frame a bar floats in (the core's afx::FloatingFrame, whose edge and caption
// WndWidget draws).

#include "framework/ControlBar.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <string>

#include "framework/FrameWnd.h"
#include "framework/core/FloatingFrame.h"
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

afx::WndWidget* SmallFrameOf(const CControlBar& bar)
{
    const afx::FloatingFrame* floating = afx::FloatingFrame::Of(bar);
    return floating != nullptr ? afx::WidgetOf(floating->m_hWnd) : nullptr;
}

} // namespace

std::string afx::backend::WindowText(const CWnd& wnd)
{
    const afx::WndWidget* widget = afx::WidgetOf(wnd.m_hWnd);
    return widget != nullptr ? widget->windowTitle().toStdString() : std::string {};
}

void afx::backend::ReparentWindow(CWnd& child, CWnd& parent)
{
    // Qt hides a widget it gives a new parent.
    afx::WndWidget* widget = afx::WidgetOf(child.m_hWnd);
    const bool shown = !widget->isHidden();
    widget->setParent(afx::WidgetOf(parent.m_hWnd));
    widget->setVisible(shown);
}

void afx::backend::AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle)
{
    const QMargins margins = afx::WndWidget::NonClientMargins(style, exStyle);
    rect.left -= margins.left();
    rect.top -= margins.top();
    rect.right += margins.right();
    rect.bottom += margins.bottom();
}

void afx::backend::CloseFloatingFrame(const CControlBar& bar)
{
    // The bar's own widget, inside the small frame, is being destroyed now:
    // the small frame goes once it has, or its destruction would take the
    // bar a second time.
    afx::FloatingFrame* floating = afx::FloatingFrame::Of(bar);
    if (floating == nullptr)
        return;
    floating->LetGo();
    QPointer<afx::WndWidget> widget { afx::WidgetOf(floating->m_hWnd) };
    if (!widget)
        return;
    QMetaObject::invokeMethod(
        widget.data(),
        [widget] {
            if (widget && widget->Owner() != nullptr)
                widget->Owner()->DestroyWindow();
        },
        Qt::QueuedConnection);
}

void afx::backend::DrawCaption(CWnd& floatingFrame, bool active)
{
    // Qt tells of an activation once it has moved: a frame that loses it to
    // one of its own small frames (where the platform activates a tool
    // window all the same) leaves the program active.
    const auto* floating = dynamic_cast<const afx::FloatingFrame*>(&floatingFrame);
    const bool programActive = floating != nullptr && ProgramActive(floating->Owner());
    if (afx::WndWidget* widget = afx::WidgetOf(floatingFrame.m_hWnd); widget != nullptr)
        widget->SetCaptionActive(active || programActive);
}

bool afx::backend::ProgramActive(const CFrameWnd& frame)
{
    const QWidget* active = QApplication::activeWindow();
    const QWidget* widget = afx::WidgetOf(frame.m_hWnd);
    // The frame, or one of its small frames, should a window manager activate
    // one; a dialog of the program's is another window.
    return active != nullptr && widget != nullptr
        && (active == widget || (active->parentWidget() == widget && active->windowType() == Qt::Tool));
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
