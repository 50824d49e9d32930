#include "framework/FrameWnd.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <map>

#include "framework/CmdUI.h"
#include "framework/qt/QtCmdUI.h"
#include "framework/ControlBar.h"
#include "framework/Platform.h"
#include "framework/ResourceFile.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "framework/WndClass.h"
#include "framework/core/FrameLayout.h"
#include "framework/qt/WndWidget.h"

namespace {

// The frame behind a window handle, if the window still has its object.
CFrameWnd* FrameOf(const QPointer<afx::WndWidget>& widget)
{
    return widget ? dynamic_cast<CFrameWnd*>(widget->Owner()) : nullptr;
}

int QtKey(std::uint16_t vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt's key codes for these are their characters
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    switch (vk) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    default:
        return 0;
    }
}

CRect ToRect(const QRect& r) { return CRect { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() }; }

// The frame's docked bars, outermost first: bars that do not dock (the status
// bar), then each side's bars.
bool TakesPlace(const CControlBar* bar) { return !bar->IsFloating() && !afx::WidgetOf(bar->m_hWnd)->isHidden(); }

// The narrowest a frame gets, at 96 dpi: about what its caption's buttons and
// icon take, the system's smallest tracking width on Windows.
constexpr int kNarrowestFrame = 136;

// A menu about to open asks the frame's routing for each command item.
void UpdateMenu(CFrameWnd& frame, QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() != nullptr || !action->data().isValid())
            continue;
        afx::QtCmdUI<QAction> ui { action };
        ui.m_nID = action->data().toUInt();
        ui.DoUpdate(&frame, TRUE);
    }
}

QColor SysColour(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor { GetRValue(c), GetGValue(c), GetBValue(c) };
}

// The close box at the right end of a small frame's caption, drawn as the
// system draws a tool window's: a raised square with a cross, sunken while
// it is held. Closing the small frame hides its bar.
class CloseBox final : public QAbstractButton {
public:
    explicit CloseBox(QWidget* parent)
        : QAbstractButton { parent }
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter { this };
        const QRect all = rect();
        const bool down = isDown();
        painter.fillRect(all, SysColour(COLOR_BTNFACE));
        const QColor topLeft = SysColour(down ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        const QColor bottomRight = SysColour(down ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        painter.fillRect(QRect { 0, 0, all.width(), 1 }, topLeft);
        painter.fillRect(QRect { 0, 0, 1, all.height() }, topLeft);
        painter.fillRect(QRect { 0, all.height() - 1, all.width(), 1 }, bottomRight);
        painter.fillRect(QRect { all.width() - 1, 0, 1, all.height() }, bottomRight);
        const int shift = down ? 1 : 0;
        const QRect cross = all.adjusted(4 + shift, 3 + shift, -4 + shift, -3 + shift);
        painter.setPen(QPen { SysColour(COLOR_BTNTEXT), 1 });
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topLeft() + QPoint { 1, 0 }, cross.bottomRight() + QPoint { 1, 0 });
        painter.drawLine(cross.bottomLeft(), cross.topRight());
        painter.drawLine(cross.bottomLeft() + QPoint { 1, 0 }, cross.topRight() + QPoint { 1, 0 });
    }
};

// The small frame of a floating bar: a tool window the frame owns, with no
// window manager's frame around it, so that it behaves alike with a window
// manager and without one (a manager's title bar would neither dock the bar
// on a double-click nor leave the frame shown when it minimises the bar). It
// draws its own raised edge and small caption, active while the program is,
// as the system draws a tool window's; the bar, which watches it, is dragged
// and docked by that caption. A click on it leaves the activation with the
// frame, as the system's small frames do: the small frame takes no keyboard,
// so hiding it cannot leave the keyboard with no window.
class MiniFrame final : public QWidget {
public:
    static constexpr int kEdge = 3;
    static constexpr int kCaption = 15;

    explicit MiniFrame(QWidget* frame)
        : QWidget { frame, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus }
        , m_close { new CloseBox(this) }
    {
        // The program's activation moves between its own windows and others:
        // the frame is told when it gains or loses it.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { update(); });
        frame->installEventFilter(this);
        QObject::connect(m_close, &QAbstractButton::clicked, this, [this] { close(); });
    }

    // Where the bar lies inside it.
    static QPoint BarOrigin() { return QPoint { kEdge, kEdge + kCaption }; }
    static QSize Around(QSize bar) { return bar + QSize { 2 * kEdge, 2 * kEdge + kCaption }; }

    // Active while the frame or this small frame has the activation, as the
    // frame's own caption is; a dialog of the program's makes both inactive.
    bool DrawnActive() const
    {
        const QWidget* active = QApplication::activeWindow();
        return active != nullptr && (active == parentWidget() || active == this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::ActivationChange)
            update();
        return false;
    }

    // The caption tells the bar of a press and a double-click as the
    // system's caption tells a window; the rest of a drag goes to the window
    // that holds the pointer.
    void mousePressEvent(QMouseEvent* event) override { Caption(event, WM_NCLBUTTONDOWN); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Caption(event, WM_NCLBUTTONDBLCLK); }
    void mouseMoveEvent(QMouseEvent* event) override { afx::WndWidget::SendToCapture(event, WM_MOUSEMOVE); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            afx::WndWidget::SendToCapture(event, WM_LBUTTONUP);
    }

    void resizeEvent(QResizeEvent*) override
    {
        m_close->setGeometry(width() - kEdge - kCaption + 1, kEdge + 1, kCaption - 2, kCaption - 3);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter { this };
        const auto colour = SysColour;
        const QRect all = rect();
        painter.fillRect(all, colour(COLOR_BTNFACE));
        // A raised edge: light along the top and left, dark along the others.
        painter.fillRect(QRect { 0, 0, all.width(), 1 }, colour(COLOR_BTNHIGHLIGHT));
        painter.fillRect(QRect { 0, 0, 1, all.height() }, colour(COLOR_BTNHIGHLIGHT));
        painter.fillRect(QRect { 0, all.height() - 1, all.width(), 1 }, colour(COLOR_BTNSHADOW));
        painter.fillRect(QRect { all.width() - 1, 0, 1, all.height() }, colour(COLOR_BTNSHADOW));
        painter.fillRect(QRect { kEdge, kEdge, all.width() - 2 * kEdge, kCaption - 1 },
            colour(DrawnActive() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    }

private:
    // The caption is the band above the bar, between the edges.
    void Caption(QMouseEvent* event, UINT message)
    {
        afx::WndWidget* bar = nullptr;
        for (QObject* child : children()) {
            if (auto* widget = dynamic_cast<afx::WndWidget*>(child); widget != nullptr)
                bar = widget;
        }
        const QPoint p = event->position().toPoint();
        if (bar == nullptr || event->button() != Qt::LeftButton || p.y() >= BarOrigin().y() || p.x() < kEdge
            || p.x() >= kEdge + bar->width())
            return;
        const QPoint global = event->globalPosition().toPoint();
        afx::Deliver(bar->Owner(), message, HTCAPTION, MAKELPARAM(global.x(), global.y()));
    }

    CloseBox* m_close;
};

} // namespace

struct CFrameWnd::Impl final : QObject {
    explicit Impl(CFrameWnd& frame)
        : m_frame { frame }
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize SmallestSize() const;
    void BoundSize();

    CFrameWnd& m_frame;
    QPointer<QMenuBar> menuBar;
    std::map<CControlBar*, QPointer<QWidget>> miniFrames;
};

// No narrower than the caption's buttons, and tall enough for the menu bar
// and every docked bar to keep a place of its own.
QSize CFrameWnd::Impl::SmallestSize() const
{
    const afx::WndWidget* widget = afx::WidgetOf(m_frame.m_hWnd);
    const QSize edges = widget->size() - widget->ClientRect().size();
    int sideBars = 0;
    int height = edges.height();
    for (CControlBar* bar : m_frame.ControlBars()) {
        if (!TakesPlace(bar))
            continue;
        const DWORD side = bar->GetDockedSide();
        const bool horz = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
        const CSize size = bar->CalcFixedLayout(FALSE, horz);
        if (horz)
            height += size.cy;
        else
            sideBars += size.cx;
    }
    const int width = std::max((kNarrowestFrame * widget->logicalDpiX() + 48) / 96, sideBars + edges.width());
    if (menuBar) {
        const int clientWidth = width - edges.width();
        height += menuBar->heightForWidth(clientWidth) > 0 ? menuBar->heightForWidth(clientWidth)
                                                           : menuBar->sizeHint().height();
    }
    return { width, height };
}

// A frame stays between its smallest size and the virtual desktop's, the
// window manager's borders and caption coming around that, whoever resizes it:
// the hints keep a window manager within them, and a resize that comes past
// them without one (from another client) is taken back, before a window
// larger than every screen asks for a backing store of its size.
void CFrameWnd::Impl::BoundSize()
{
    afx::WndWidget* widget = afx::WidgetOf(m_frame.m_hWnd);
    if (widget == nullptr || !widget->isWindow())
        return;
    const QSize smallest = SmallestSize();
    const QScreen* screen = widget->screen();
    const QSize largest
        = screen != nullptr ? screen->virtualSize().expandedTo(smallest) : QSize { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    widget->setMinimumSize(smallest);
    widget->setMaximumSize(largest);
    const QSize bounded = widget->size().expandedTo(smallest).boundedTo(largest);
    if (bounded != widget->size())
        widget->resize(bounded);
}

bool CFrameWnd::Impl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == afx::WidgetOf(m_frame.m_hWnd) && event->type() == QEvent::Resize) {
        BoundSize();
        return false;
    }
    if (watched == afx::WidgetOf(m_frame.m_hWnd) && event->type() == QEvent::Show) {
        // Showing a frame activates it, as SW_SHOW does; without a window
        // manager nothing else would.
        afx::WidgetOf(m_frame.m_hWnd)->activateWindow();
        return false;
    }
    if (watched == afx::WidgetOf(m_frame.m_hWnd) && event->type() == QEvent::WindowActivate) {
        // A frame disabled under a modal box takes no focus: the box is
        // activated instead (its modal loop sees to that).
        if (QWidget* modal = QApplication::activeModalWidget();
            modal != nullptr && modal != afx::WidgetOf(m_frame.m_hWnd))
            return false;
        // Activation gives the focus to the frame itself, as the platform's
        // default activation does; the frame's WM_SETFOCUS may pass it on.
        afx::WidgetOf(m_frame.m_hWnd)->setFocus(Qt::ActiveWindowFocusReason);
        return false;
    }
    if (watched == afx::WidgetOf(m_frame.m_hWnd) && event->type() == QEvent::KeyPress) {
        // Alt+F4 is the window menu's Close. A window manager takes it before
        // the program sees it; without one, nothing else would close the frame.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier) {
            m_frame.SendMessage(WM_CLOSE, 0, 0);
            return true;
        }
    }
    if (watched == afx::WidgetOf(m_frame.m_hWnd) && event->type() == QEvent::KeyPress && menuBar) {
        // F10 does what a lone Alt does: the menu bar takes the keyboard, or
        // gives it back. The menu bar watches its window for a lone Alt, so it
        // is shown one: pressed and released with nothing between.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier)
            return false;
        QKeyEvent over { QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier };
        QCoreApplication::sendEvent(afx::WidgetOf(m_frame.m_hWnd), &over);
        QKeyEvent press { QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier };
        QCoreApplication::sendEvent(afx::WidgetOf(m_frame.m_hWnd), &press);
        QKeyEvent release { QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier };
        QCoreApplication::sendEvent(afx::WidgetOf(m_frame.m_hWnd), &release);
        return true;
    }
    if (event->type() == QEvent::Close && watched != afx::WidgetOf(m_frame.m_hWnd)) {
        // The close box of a floating bar's small frame hides the bar.
        event->ignore();
        static_cast<QWidget*>(watched)->hide();
        m_frame.RecalcLayout();
        return true;
    }
    return false;
}

CFrameWnd::CFrameWnd()
    : m_impl { std::make_unique<Impl>(*this) }
{
}

CFrameWnd::~CFrameWnd()
{
    if (afx::WidgetOf(m_hWnd) != nullptr)
        DestroyWindow();
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A frame without its menu or its accelerators is not made at all.
    if (!BuildMenu() || !BuildAccelerators())
        return -1;
    afx::WidgetOf(m_hWnd)->installEventFilter(m_impl.get());
    return 0;
}

bool CFrameWnd::BuildMenu()
{
    const CResourceFile* res = AfxGetResourceFile();
    const auto items = res != nullptr ? res->LoadMenu(static_cast<std::uint16_t>(m_nIDHelp)) : std::nullopt;
    if (!items)
        return false;
    auto* menuBar = new QMenuBar(afx::WidgetOf(m_hWnd));
    m_impl->menuBar = menuBar;
    QPointer<afx::WndWidget> frameWidget { afx::WidgetOf(m_hWnd) };

    const auto fill = [&](auto& self, QMenu* menu, const std::vector<MenuItem>& entries) -> void {
        for (const MenuItem& entry : entries) {
            if (entry.separator) {
                menu->addSeparator();
                continue;
            }
            if (entry.IsPopup()) {
                self(self, menu->addMenu(QString::fromStdString(entry.text)), entry.items);
                continue;
            }
            // The text after a tab is the shortcut label; Qt's menus show it at
            // the right as well. No shortcut is bound to the item itself.
            QAction* action = menu->addAction(QString::fromStdString(entry.text));
            const UINT id = entry.id;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, menu, [frameWidget, id] {
                if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                    afx::Deliver(frame, WM_COMMAND, id, 0);
            });
        }
        QObject::connect(menu, &QMenu::aboutToShow, menu, [frameWidget, menu] {
            if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                UpdateMenu(*frame, menu);
        });
        QObject::connect(menu, &QMenu::hovered, menu, [frameWidget](QAction* action) {
            CFrameWnd* frame = FrameOf(frameWidget);
            if (frame != nullptr && action->data().isValid())
                frame->SetMessageText(action->data().toUInt());
        });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [frameWidget] {
            if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
        });
    };
    for (const MenuItem& top : *items) {
        if (top.IsPopup())
            fill(fill, menuBar->addMenu(QString::fromStdString(top.text)), top.items);
    }
    menuBar->show();
    return true;
}

bool CFrameWnd::BuildAccelerators()
{
    const CResourceFile* res = AfxGetResourceFile();
    const auto table = res != nullptr ? res->LoadAccelerators(static_cast<std::uint16_t>(m_nIDHelp)) : std::nullopt;
    if (!table)
        return false;
    QPointer<afx::WndWidget> frameWidget { afx::WidgetOf(m_hWnd) };
    for (const AccelEntry& entry : *table) {
        // Only virtual-key entries: the program's table has no others.
        const int key = (entry.flags & AccelEntry::kVirtKey) ? QtKey(entry.key) : 0;
        if (key == 0)
            continue;
        Qt::KeyboardModifiers modifiers;
        if (entry.flags & AccelEntry::kShift)
            modifiers |= Qt::ShiftModifier;
        if (entry.flags & AccelEntry::kControl)
            modifiers |= Qt::ControlModifier;
        if (entry.flags & AccelEntry::kAlt)
            modifiers |= Qt::AltModifier;
        auto* shortcut = new QShortcut(
            QKeySequence { QKeyCombination { modifiers, static_cast<Qt::Key>(key) } }, afx::WidgetOf(m_hWnd));
        shortcut->setContext(Qt::WindowShortcut);
        const UINT id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [frameWidget, id] {
            if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                afx::Deliver(frame, WM_COMMAND, id, 0);
        });
    }
    return true;
}

void CFrameWnd::OnDestroy()
{
    CWnd::OnDestroy();
    m_impl->miniFrames.clear();
}

std::vector<CControlBar*> CFrameWnd::ControlBars() const
{
    std::vector<CControlBar*> bars;
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return bars;
    for (auto* child : afx::WidgetOf(m_hWnd)->findChildren<QWidget*>()) {
        // WndWidget has no meta-object of its own: dynamic_cast tells it apart.
        auto* widget = dynamic_cast<afx::WndWidget*>(child);
        auto* bar = widget != nullptr ? dynamic_cast<CControlBar*>(widget->Owner()) : nullptr;
        if (bar != nullptr && bar->GetDockingFrame() == this)
            bars.push_back(bar);
    }
    return bars;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == nullptr || afx::WidgetOf(pBar->m_hWnd) == nullptr)
        return;
    const DWORD side = afx::ChooseDockSide(nDockBarID, pBar->GetBarStyle(), pBar->GetDockStyle(), m_dwDockStyle);
    if (side == 0)
        return;
    const bool wasVisible = pBar->IsVisible() != FALSE;
    if (pBar->IsFloating()) {
        afx::WidgetOf(pBar->m_hWnd)->setParent(afx::WidgetOf(m_hWnd));
        if (auto it = m_impl->miniFrames.find(pBar); it != m_impl->miniFrames.end()) {
            if (it->second)
                it->second->deleteLater();
            m_impl->miniFrames.erase(it);
        }
    }
    pBar->SetDockedSide(side, false);
    afx::WidgetOf(pBar->m_hWnd)->setVisible(wasVisible);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    if (pBar == nullptr || afx::WidgetOf(pBar->m_hWnd) == nullptr)
        return;
    QPointer<QWidget>& mini = m_impl->miniFrames[pBar];
    if (!mini) {
        mini = new MiniFrame(afx::WidgetOf(m_hWnd));
        mini->installEventFilter(m_impl.get());
        afx::WidgetOf(pBar->m_hWnd)->setParent(mini);
        // The small frame's caption is the bar's own text, empty for a bar
        // created without one; Qt would put the application's name there.
        mini->setWindowTitle(afx::WidgetOf(pBar->m_hWnd)->windowTitle());
    }
    pBar->SetDockedSide(0, true);
    const CSize size = pBar->CalcFixedLayout(FALSE, TRUE);
    const QPoint inside = MiniFrame::BarOrigin();
    afx::WidgetOf(pBar->m_hWnd)->setGeometry(inside.x(), inside.y(), size.cx, size.cy);
    afx::WidgetOf(pBar->m_hWnd)->show();
    const QSize outer = MiniFrame::Around(QSize { size.cx, size.cy });
    mini->setFixedSize(outer);
    // The point is where the bar itself goes: the caption and the edge come
    // above and around it.
    mini->setGeometry(QRect { QPoint { point.x, point.y } - inside, outer });
    mini->show();
    if (mini->windowTitle().isEmpty())
        afx::ClearNativeTitle(mini);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == nullptr || afx::WidgetOf(pBar->m_hWnd) == nullptr)
        return;
    if (pBar->IsFloating())
        afx::WidgetOf(pBar->m_hWnd)->window()->setVisible(bShow != FALSE);
    else
        afx::WidgetOf(pBar->m_hWnd)->setVisible(bShow != FALSE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return;
    // A frame taken back within its bounds lays itself out anew (WM_SIZE), so
    // this layout starts from the size it keeps.
    m_impl->BoundSize();
    QRect r = afx::WidgetOf(m_hWnd)->ClientRect();
    if (m_impl->menuBar) {
        const int h = m_impl->menuBar->heightForWidth(r.width()) > 0 ? m_impl->menuBar->heightForWidth(r.width())
                                                                     : m_impl->menuBar->sizeHint().height();
        m_impl->menuBar->setGeometry(r.x(), r.y(), r.width(), h);
        r.setTop(r.top() + h);
    }
    CRect remaining = ToRect(r);
    for (CControlBar* bar : afx::InLayoutOrder(ControlBars())) {
        if (!TakesPlace(bar))
            continue;
        const DWORD side = bar->GetDockedSide();
        const bool horz = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
        const CRect place = afx::PlaceBar(remaining, side, bar->CalcFixedLayout(FALSE, horz));
        if (side & CBRS_ALIGN_ANY)
            afx::WidgetOf(bar->m_hWnd)->setGeometry(place.left, place.top, place.Width(), place.Height());
    }
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST); pane != nullptr) {
        const QPoint origin = afx::WidgetOf(m_hWnd)->ClientRect().topLeft();
        pane->MoveWindow(remaining.left - origin.x(), remaining.top - origin.y(), std::max(0, remaining.Width()),
            std::max(0, remaining.Height()));
    }
}

CRect CFrameWnd::BarArea() const
{
    if (afx::WidgetOf(m_hWnd) == nullptr)
        return CRect {};
    // The menu bar is a child here, at the top of the client area.
    const QRect client = afx::WidgetOf(m_hWnd)->ClientRect();
    CRect area { 0, 0, client.width(), client.height() };
    if (m_impl->menuBar)
        area.top = std::min<LONG>(area.bottom, m_impl->menuBar->geometry().bottom() + 1 - client.top());
    return area;
}
