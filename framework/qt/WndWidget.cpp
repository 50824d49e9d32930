#include "framework/qt/WndWidget.h"

#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "framework/Dc.h"
#include "framework/core/Backend.h"
#include "framework/core/backend/Message.h"
#include "framework/core/backend/Window.h"
#include "framework/qt/GdiPrivate.h"
#include "framework/qt/WindowSystem.h"

namespace afx {

namespace {

    // One timer expiry waiting to be handed out. It is posted at low priority, so
    // that input and other posted work go first, and at most one per timer is ever
    // waiting: a slow handler delays the next tick instead of queueing several.
    class TimerExpiry final : public QEvent {
    public:
        explicit TimerExpiry(UINT_PTR timerId)
            : QEvent { Type() }
            , id { timerId }
        {
        }
        static QEvent::Type Type()
        {
            static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
            return type;
        }
        UINT_PTR id;
    };

    // The last press of any window, and whether it fell on its client area: the
    // second press is a double-click only when both land on the same client area
    // (a first press on the sunken edge is a non-client one).
    const WndWidget* s_lastPress { nullptr };
    bool s_lastPressInClient { false };

    WndWidget* s_capture { nullptr };

    // The edge and the small caption of a tool window, as Windows' standard
    // metrics draw them at 96 dpi (a fixed frame, a caption with its line below).
    constexpr int kFrameEdge = 3;
    constexpr int kSmallCaption = 15;

    QColor SysColour(int index)
    {
        const COLORREF c = GetSysColor(index);
        return QColor { GetRValue(c), GetGValue(c), GetBValue(c) };
    }

    // A raised box (light above and to the left), or a sunken one.
    void DrawBevel(QPainter& painter, const QRect& box, bool sunken)
    {
        const QColor topLeft = SysColour(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        const QColor bottomRight = SysColour(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        painter.fillRect(QRect { box.left(), box.top(), box.width(), 1 }, topLeft);
        painter.fillRect(QRect { box.left(), box.top(), 1, box.height() }, topLeft);
        painter.fillRect(QRect { box.left(), box.bottom(), box.width(), 1 }, bottomRight);
        painter.fillRect(QRect { box.right(), box.top(), 1, box.height() }, bottomRight);
    }

    // An owned tool window stays above its owner, as the system keeps it, and
    // takes neither the activation nor the keyboard: a click on it leaves both
    // with the frame, and hiding it cannot leave the keyboard with no window.
    Qt::WindowFlags FlagsFor(DWORD style, DWORD exStyle)
    {
        if (style & WS_CHILD)
            return Qt::Widget;
        if (WndWidget::DrawsFrame(style, exStyle))
            return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        return Qt::Window;
    }

    WPARAM KeyFlags(const QMouseEvent* event)
    {
        WPARAM flags = 0;
        const Qt::MouseButtons buttons = event->buttons();
        if (buttons & Qt::LeftButton)
            flags |= MK_LBUTTON;
        if (buttons & Qt::RightButton)
            flags |= MK_RBUTTON;
        if (buttons & Qt::MiddleButton)
            flags |= MK_MBUTTON;
        if (event->modifiers() & Qt::ShiftModifier)
            flags |= MK_SHIFT;
        if (event->modifiers() & Qt::ControlModifier)
            flags |= MK_CONTROL;
        return flags;
    }

} // namespace

WndWidget::WndWidget(CWnd* owner, QWidget* parent, const WndClassInfo& wndClass, DWORD style, DWORD exStyle, UINT id)
    : QWidget { parent, FlagsFor(style, exStyle) }
    , m_owner { owner }
    , m_class { wndClass }
    , m_style { style }
    , m_exStyle { exStyle }
    , m_id { id }
{
    // Erasing is the window's own business (WM_ERASEBKGND); what it does not
    // paint keeps what was there, as on a window that skips erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Pointer moves arrive with no button held too.
    setMouseTracking(true);
    // Without the redraw class styles only newly exposed parts repaint on resize.
    if (!(wndClass.style & (CS_HREDRAW | CS_VREDRAW)))
        setAttribute(Qt::WA_StaticContents);
    if (wndClass.cursor != nullptr)
        setCursor(Qt::ArrowCursor);
    if (DrawsFrame())
        setAttribute(Qt::WA_ShowWithoutActivating);
}

WndWidget::~WndWidget()
{
    if (s_lastPress == this)
        s_lastPress = nullptr;
    if (s_capture == this) {
        s_capture = nullptr;
        releaseKeyboard();
    }
    // Deleted by the window system's side without DestroyWindow (its Qt parent
    // went first): the object learns that it has no window any more.
    if (m_owner != nullptr)
        DetachPeer(*m_owner);
}

bool WndWidget::DrawsFrame(DWORD style, DWORD exStyle)
{
    // A window manager's frame would neither dock a bar on a double-click on
    // its caption nor leave the frame shown when it minimises the bar: the
    // small frame is drawn here, alike with a window manager and without one.
    return !(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION && (exStyle & WS_EX_TOOLWINDOW);
}

QMargins WndWidget::NonClientMargins(DWORD style, DWORD exStyle)
{
    QMargins margins;
    if (DrawsFrame(style, exStyle))
        margins = QMargins { kFrameEdge, kFrameEdge + kSmallCaption, kFrameEdge, kFrameEdge };
    int edge = 0;
    if ((style & WS_CHILD) && (style & WS_BORDER))
        edge += 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    return margins + QMargins { edge, edge, edge, edge };
}

QRect WndWidget::ClientRect() const { return rect().marginsRemoved(NonClientMargins(m_style, m_exStyle)); }

// The caption is the band above the client area, inside the edge; the close
// box sits at its right end.
QRect WndWidget::CaptionRect() const
{
    return QRect { kFrameEdge, kFrameEdge, width() - 2 * kFrameEdge, kSmallCaption };
}

QRect WndWidget::CloseBoxRect() const
{
    return QRect { width() - kFrameEdge - kSmallCaption + 1, kFrameEdge + 1, kSmallCaption - 2, kSmallCaption - 3 };
}

LRESULT WndWidget::HitTest(QPoint p) const
{
    if (!rect().contains(p))
        return HTNOWHERE;
    if (ClientRect().contains(p))
        return HTCLIENT;
    if (DrawsFrame() && CloseBoxRect().contains(p))
        return HTCLOSE;
    if (DrawsFrame() && CaptionRect().contains(p))
        return HTCAPTION;
    // A border or a fixed frame: it sizes nothing.
    return HTBORDER;
}

void WndWidget::HoldCloseBox()
{
    m_closeHeld = true;
    m_closeDown = true;
    update(CloseBoxRect());
}

void WndWidget::SetCaptionActive(bool active)
{
    m_captionActive = active;
    if (DrawsFrame())
        update(CaptionRect());
}

void WndWidget::Invalidate(bool erase)
{
    if (erase)
        m_erasePending = true;
    update(ClientRect());
}

UINT_PTR WndWidget::StartTimer(UINT_PTR id, UINT elapse)
{
    StopTimer(id);
    // The shortest period a window timer takes.
    const int qtId = startTimer(static_cast<int>(std::clamp<UINT>(elapse, 10, 0x7FFFFFFF)));
    if (qtId == 0)
        return 0;
    m_timers[id] = Timer { qtId, false };
    return id == 0 ? 1 : id;
}

bool WndWidget::StopTimer(UINT_PTR id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    killTimer(it->second.qtTimerId);
    m_timers.erase(it);
    return true;
}

LRESULT WndWidget::Send(UINT message, WPARAM wParam, LPARAM lParam, QPainter* paintSurface)
{
    if (m_owner == nullptr)
        return 0;
    Message record = MessageFor(m_owner, message, wParam, lParam);
    record.paintSurface = paintSurface;
    return Deliver(record);
}

bool WndWidget::event(QEvent* event)
{
    // What the system tells a top-level window of its showing and its
    // activation, its caption's included; a child hears of none of them.
    if (!isWindow())
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        Send(WM_SHOWWINDOW, event->type() == QEvent::Show ? TRUE : FALSE, 0);
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        Send(WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
        break;
    case QEvent::ActivationChange:
        Send(WM_NCACTIVATE, isActiveWindow() ? TRUE : FALSE, 0);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void WndWidget::keyPressEvent(QKeyEvent* event)
{
    // The keys of the window menu, as the system turns them into its commands
    // for the top-level window.
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    const bool f10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier;
    if (isWindow() && (altF4 || f10)) {
        event->accept();
        Send(WM_SYSCOMMAND, altF4 ? SC_CLOSE : SC_KEYMENU, 0);
        return;
    }
    // Esc is the key the framework's own windows listen for (a bar's drag
    // ends on it). It goes on to the parent all the same, as every other key
    // does from a child.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        Send(WM_KEYDOWN, VK_ESCAPE, 1);
    event->ignore();
}

void WndWidget::DrawEdges(QPainter& painter) const
{
    QRect r = rect();
    if ((m_style & WS_CHILD) && (m_style & WS_BORDER)) {
        // An aliased outline of (x, y, w, h) covers w + 1 columns.
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (!(m_exStyle & WS_EX_CLIENTEDGE))
        return;
    // A sunken edge: dark above and to the left, light below and to the right.
    const QPalette& pal = palette();
    const auto frame = [&](QRect box, QColor topLeft, QColor bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    };
    frame(r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    frame(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
}

void WndWidget::DrawFrame(QPainter& painter) const
{
    painter.fillRect(rect(), SysColour(COLOR_BTNFACE));
    DrawBevel(painter, rect(), false);
    painter.fillRect(
        CaptionRect().adjusted(0, 0, 0, -1), SysColour(m_captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The close box: a button with a cross, sunken while it is held and the
    // pointer is over it.
    const QRect box = CloseBoxRect();
    painter.fillRect(box, SysColour(COLOR_BTNFACE));
    DrawBevel(painter, box, m_closeDown);
    const int shift = m_closeDown ? 1 : 0;
    const QRect cross = box.adjusted(4 + shift, 3 + shift, -4 + shift, -3 + shift);
    painter.setPen(QPen { SysColour(COLOR_BTNTEXT), 1 });
    for (const int dx : { 0, 1 }) {
        painter.drawLine(cross.topLeft() + QPoint { dx, 0 }, cross.bottomRight() + QPoint { dx, 0 });
        painter.drawLine(cross.bottomLeft() + QPoint { dx, 0 }, cross.topRight() + QPoint { dx, 0 });
    }
}

void WndWidget::paintEvent(QPaintEvent* event)
{
    if (m_owner == nullptr)
        return;
    QPainter painter(this);
    const QRect client = ClientRect();
    if (DrawsFrame()) {
        painter.save();
        painter.setClipRegion(QRegion { rect() }.subtracted(QRegion { client }));
        DrawFrame(painter);
        painter.restore();
        // Only the frame changed: the window itself has nothing to paint.
        if (!event->region().intersects(client))
            return;
    }
    DrawEdges(painter);
    painter.setClipRect(client, Qt::IntersectClip);
    painter.translate(client.topLeft());
    // Where the window system keeps nothing of the last picture, every paint
    // is erased first, or what the window does not paint itself is blank.
    if (m_erasePending || !KeepsUnpaintedPixels()) {
        m_erasePending = false;
        EraseBackground(painter);
    }
    Send(WM_PAINT, 0, 0, &painter);
}

void WndWidget::EraseBackground(QPainter& painter)
{
    // The system's WM_ERASEBKGND carries the paint's own context; the handler
    // sees it as a CDC, which only borrows it.
    HDC__ context { &painter, ClientRect().size() };
    CDC dc;
    AttachDcPeer(dc, backend::MakeBorrowedDcPeer(&context));
    Message record = MessageFor(m_owner, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    record.nativeWParam = reinterpret_cast<WPARAM>(&context);
    record.paintSurface = &painter;
    Deliver(record);
}

void WndWidget::resizeEvent(QResizeEvent*)
{
    // Newly exposed parts are erased; with CS_HREDRAW | CS_VREDRAW all of the
    // client area repaints, without them only the new parts (WA_StaticContents).
    m_erasePending = true;
    const QRect client = ClientRect();
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
}

void WndWidget::showEvent(QShowEvent*)
{
    m_erasePending = true;
    // An empty caption stays empty: Qt would name the window after the program.
    if (DrawsFrame() && windowTitle().isEmpty())
        ClearNativeTitle(this);
}

void WndWidget::moveEvent(QMoveEvent*)
{
    // Qt repaints a moved child in full at its new place but keeps no picture
    // of it, so whatever the window does not paint itself would show what lay
    // there before (a bar docked elsewhere): erase it like a newly exposed area.
    if (m_style & WS_CHILD) {
        m_erasePending = true;
        update();
    }
}

WndWidget* WndWidget::Capture() { return s_capture; }

void WndWidget::SetCapture(WndWidget* widget)
{
    WndWidget* previous = s_capture;
    if (previous == widget)
        return;
    s_capture = widget;
    // The keyboard goes with the pointer: the window system's focus may be in
    // another window of the program's (a floating bar's small frame), where
    // Windows keeps the keyboard with the frame whatever is clicked.
    if (previous != nullptr && QWidget::keyboardGrabber() == previous)
        previous->releaseKeyboard();
    if (widget != nullptr)
        widget->grabKeyboard();
    if (previous != nullptr)
        previous->Send(WM_CAPTURECHANGED, 0, 0);
}

bool WndWidget::SendToCapture(QMouseEvent* event, UINT message)
{
    WndWidget* capture = s_capture;
    if (capture == nullptr)
        return false;
    event->accept();
    const QPoint c = capture->mapFromGlobal(event->globalPosition().toPoint()) - capture->ClientRect().topLeft();
    capture->Send(message, KeyFlags(event), MAKELPARAM(c.x(), c.y()));
    return true;
}

bool WndWidget::MouseMessage(QMouseEvent* event, UINT message)
{
    if (SendToCapture(event, message))
        return true;
    event->accept();
    // The window system keeps sending a held button's moves and its release to
    // the widget it was pressed in, wherever the pointer goes. Windows that do
    // not capture the mouse see them only over their client area, and they go
    // to whichever window is under the pointer.
    const QRect client = ClientRect();
    const QPoint p = event->position().toPoint();
    if (client.contains(p)) {
        const QPoint c = p - client.topLeft();
        Send(message, KeyFlags(event), MAKELPARAM(c.x(), c.y()));
        return true;
    }
    if (message != WM_MOUSEMOVE && message != WM_LBUTTONUP && message != WM_RBUTTONUP)
        return false;
    const QPoint global = event->globalPosition().toPoint();
    auto* under = dynamic_cast<WndWidget*>(QApplication::widgetAt(global));
    if (under == nullptr || under == this || under->window() != window())
        return false;
    const QPoint q = under->mapFromGlobal(global);
    if (!under->ClientRect().contains(q))
        return false;
    // Handed over as the event it would have been, so that the other window
    // takes it in as it takes in its own.
    QMouseEvent handed { event->type(), QPointF { q }, event->globalPosition(), event->button(), event->buttons(),
        event->modifiers() };
    QApplication::sendEvent(under, &handed);
    return true;
}

bool WndWidget::NonClientPress(QMouseEvent* event, UINT message)
{
    // The frame the backend draws takes presses as the system's does: it asks
    // the window where the press fell and tells it so. A held pointer's moves
    // and release go to the window that holds it, as MouseMessage sends them.
    const QPoint p = event->position().toPoint();
    if (!DrawsFrame() || s_capture != nullptr || event->button() != Qt::LeftButton || ClientRect().contains(p))
        return false;
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    const LPARAM at = MAKELPARAM(global.x(), global.y());
    const LRESULT hit = Send(WM_NCHITTEST, 0, at);
    Send(message, static_cast<WPARAM>(hit), at);
    return true;
}

bool WndWidget::TrackCloseBox(QMouseEvent* event)
{
    // A held close box is sunken while the pointer is over it; released
    // there, it closes the window as the window menu's Close does.
    if (!m_closeHeld)
        return false;
    event->accept();
    const bool over = CloseBoxRect().contains(event->position().toPoint());
    if (event->type() != QEvent::MouseButtonRelease) {
        if (over != m_closeDown) {
            m_closeDown = over;
            update(CloseBoxRect());
        }
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return true;
    m_closeHeld = false;
    m_closeDown = false;
    update(CloseBoxRect());
    if (over) {
        const QPoint global = event->globalPosition().toPoint();
        Send(WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(global.x(), global.y()));
    }
    return true;
}

void WndWidget::mousePressEvent(QMouseEvent* event)
{
    s_lastPress = this;
    s_lastPressInClient = ClientRect().contains(event->position().toPoint());
    if (NonClientPress(event, WM_NCLBUTTONDOWN))
        return;
    if (event->button() == Qt::LeftButton)
        MouseMessage(event, WM_LBUTTONDOWN);
    else if (event->button() == Qt::RightButton)
        MouseMessage(event, WM_RBUTTONDOWN);
}

void WndWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (TrackCloseBox(event))
        return;
    if (event->button() == Qt::LeftButton)
        MouseMessage(event, WM_LBUTTONUP);
    else if (event->button() == Qt::RightButton)
        MouseMessage(event, WM_RBUTTONUP);
}

void WndWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click arrives only as this event. A class
    // without CS_DBLCLKS sees it as a plain press, and so does every window
    // when the first press fell elsewhere.
    // Qt may open a double-click with no press seen first (the press went to
    // a window since destroyed): that one counts.
    const bool first = s_lastPress == nullptr || (s_lastPress == this && s_lastPressInClient);
    const bool dblclks = (m_class.style & CS_DBLCLKS) != 0 && first;
    // The non-client area's double-clicks need no class style.
    const bool nonClientFirst = s_lastPress == nullptr || (s_lastPress == this && !s_lastPressInClient);
    s_lastPress = this;
    s_lastPressInClient = ClientRect().contains(event->position().toPoint());
    if (NonClientPress(event, nonClientFirst ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN))
        return;
    if (event->button() == Qt::LeftButton)
        MouseMessage(event, dblclks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
    else if (event->button() == Qt::RightButton)
        MouseMessage(event, dblclks ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN);
}

void WndWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!TrackCloseBox(event))
        MouseMessage(event, WM_MOUSEMOVE);
}

void WndWidget::focusInEvent(QFocusEvent*) { Send(WM_SETFOCUS, 0, 0); }

void WndWidget::focusOutEvent(QFocusEvent*) { Send(WM_KILLFOCUS, 0, 0); }

void WndWidget::closeEvent(QCloseEvent* event)
{
    // Closing is the window's decision: WM_CLOSE, whose default destroys it.
    event->ignore();
    Send(WM_CLOSE, 0, 0);
}

void WndWidget::timerEvent(QTimerEvent* event)
{
    for (auto& [id, timer] : m_timers) {
        if (timer.qtTimerId != event->timerId())
            continue;
        if (!timer.pending) {
            timer.pending = true;
            QCoreApplication::postEvent(this, new TimerExpiry(id), Qt::LowEventPriority);
        }
        return;
    }
}

void WndWidget::customEvent(QEvent* event)
{
    if (event->type() != TimerExpiry::Type())
        return;
    const UINT_PTR id = static_cast<TimerExpiry*>(event)->id;
    const auto it = m_timers.find(id);
    // Killed or restarted since: the expiry went with the old timer.
    if (it == m_timers.end() || !it->second.pending)
        return;
    it->second.pending = false;
    Send(WM_TIMER, id, 0);
}

} // namespace afx
