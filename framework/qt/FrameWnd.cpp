#include "framework/FrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "framework/ControlBar.h"
#include "framework/Platform.h"
#include "framework/ResourceFile.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "framework/WndClass.h"
#include "framework/core/backend/Frame.h"
#include "framework/core/backend/Message.h"
#include "framework/qt/WndWidget.h"

// On this backend a menu handle is the pop-up itself.
struct afx::Menu final : QMenu {
    using QMenu::QMenu;
};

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

// The frame's docked bars, outermost first: bars that do not dock (the status
// bar), then each side's bars.
bool TakesPlace(const CControlBar* bar) { return !bar->IsFloating() && !afx::WidgetOf(bar->m_hWnd)->isHidden(); }

// The narrowest a frame gets, at 96 dpi: about what its caption's buttons and
// icon take, the system's smallest tracking width on Windows.
constexpr int kNarrowestFrame = 136;

// Two 16-bit halves of a message parameter, as the system packs them.
WPARAM PackWords(UINT low, UINT high) { return (low & 0xFFFF) | ((high & 0xFFFF) << 16); }

class NativeFramePeer final : public afx::FramePeer {
public:
    explicit NativeFramePeer(CFrameWnd& frame)
        : m_frame { frame }
    {
    }

    bool LoadMenu(UINT nIDResource) override;
    bool LoadAccelerators(UINT nIDResource) override;
    void Destroyed() override { }
    void ObjectDeleted() override;

    std::vector<CControlBar*> ControlBars() const override;
    void BeforeLayout() override;
    CRect BarArea() const override;

    void Shown() override;
    void Activated() override;
    bool SystemCommand(UINT nID) override;

private:
    afx::WndWidget* Widget() const { return afx::WidgetOf(m_frame.m_hWnd); }
    QSize SmallestSize() const;
    void BoundSize();
    // The menu bar's height at the client area's width.
    int MenuBarHeight(int width) const
    {
        return m_menuBar->heightForWidth(width) > 0 ? m_menuBar->heightForWidth(width) : m_menuBar->sizeHint().height();
    }

    CFrameWnd& m_frame;
    QPointer<QMenuBar> m_menuBar;
};

// The window goes without its object, as a window that its object has let go
// of does on Windows: its child windows are destroyed as they always are, but
// the frame's own PostNcDestroy, which deletes the frame, is not run from the
// frame's destructor.
void NativeFramePeer::ObjectDeleted()
{
    afx::WndWidget* widget = Widget();
    if (widget == nullptr)
        return;
    widget->Detach();
    m_frame.m_hWnd = nullptr;
    // The windows nearest the frame, floating bars' included: each one's
    // destruction takes its own children.
    std::vector<QPointer<afx::WndWidget>> nearest;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        auto* window = dynamic_cast<afx::WndWidget*>(child);
        if (window == nullptr || window->Owner() == nullptr)
            continue;
        QWidget* up = window->parentWidget();
        while (up != widget && dynamic_cast<afx::WndWidget*>(up) == nullptr)
            up = up->parentWidget();
        if (up == widget)
            nearest.emplace_back(window);
    }
    for (const QPointer<afx::WndWidget>& window : nearest) {
        if (window && window->Owner() != nullptr)
            window->Owner()->DestroyWindow();
    }
    widget->hide();
    // A handler of the frame's own may be running: the widget goes after it.
    if (afx::Dispatching())
        widget->deleteLater();
    else
        delete widget;
}

// No narrower than the caption's buttons, and tall enough for the menu bar
// and every docked bar to keep a place of its own.
QSize NativeFramePeer::SmallestSize() const
{
    const afx::WndWidget* widget = Widget();
    const QSize edges = widget->size() - widget->ClientRect().size();
    int sideBars = 0;
    int height = edges.height();
    for (CControlBar* bar : ControlBars()) {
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
    if (m_menuBar)
        height += MenuBarHeight(width - edges.width());
    return { width, height };
}

// A frame stays between its smallest size and the virtual desktop's, the
// window manager's borders and caption coming around that, whoever resizes it:
// the hints keep a window manager within them, and a resize that comes past
// them without one (from another client) is taken back, before a window
// larger than every screen asks for a backing store of its size.
void NativeFramePeer::BoundSize()
{
    afx::WndWidget* widget = Widget();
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

void NativeFramePeer::Shown()
{
    // Showing a frame activates it, as SW_SHOW does; without a window
    // manager nothing else would.
    Widget()->activateWindow();
}

void NativeFramePeer::Activated()
{
    // A frame disabled under a modal box takes no focus: the box is
    // activated instead (its modal loop sees to that).
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != Widget())
        return;
    // Activation gives the focus to the frame itself, as the platform's
    // default activation does; the frame's WM_SETFOCUS may pass it on.
    Widget()->setFocus(Qt::ActiveWindowFocusReason);
}

bool NativeFramePeer::SystemCommand(UINT nID)
{
    // SC_CLOSE is the default processing's: WM_CLOSE.
    if (nID != SC_KEYMENU || !m_menuBar)
        return false;
    // F10 does what a lone Alt does: the menu bar takes the keyboard, or gives
    // it back. The menu bar watches its window for a lone Alt, so it is shown
    // one: pressed and released with nothing between.
    QKeyEvent over { QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier };
    QCoreApplication::sendEvent(Widget(), &over);
    QKeyEvent press { QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier };
    QCoreApplication::sendEvent(Widget(), &press);
    QKeyEvent release { QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier };
    QCoreApplication::sendEvent(Widget(), &release);
    return true;
}

bool NativeFramePeer::LoadMenu(UINT nIDResource)
{
    const CResourceFile* res = AfxGetResourceFile();
    const auto items = res != nullptr ? res->LoadMenu(static_cast<std::uint16_t>(nIDResource)) : std::nullopt;
    if (!items)
        return false;
    auto* menuBar = new QMenuBar(Widget());
    m_menuBar = menuBar;
    QPointer<afx::WndWidget> frameWidget { Widget() };

    // Each pop-up tells the frame what the system's menus tell a window: that
    // it opens, which item is highlighted, that it closes. The frame's map
    // does the rest.
    const auto fill = [&](auto& self, afx::Menu* menu, UINT index, const std::vector<MenuItem>& entries) -> void {
        UINT position = 0;
        for (const MenuItem& entry : entries) {
            const UINT at = position++;
            if (entry.separator) {
                menu->addSeparator();
                continue;
            }
            if (entry.IsPopup()) {
                auto* popup = new afx::Menu(QString::fromStdString(entry.text), menu);
                menu->addMenu(popup);
                self(self, popup, at, entry.items);
                continue;
            }
            // The text after a tab is the shortcut label; Qt's menus show it at
            // the right as well. No shortcut is bound to the item itself.
            QAction* action = menu->addAction(QString::fromStdString(entry.text));
            const UINT id = entry.id;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, menu, [frameWidget, id] {
                if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                    afx::Deliver(afx::MessageFor(frame, WM_COMMAND, id, 0));
            });
        }
        const auto handle = reinterpret_cast<WPARAM>(static_cast<HMENU>(menu));
        QObject::connect(menu, &QMenu::aboutToShow, menu, [frameWidget, handle, index] {
            afx::Deliver(afx::MessageFor(
                FrameOf(frameWidget), WM_INITMENUPOPUP, handle, MAKELPARAM(static_cast<int>(index), FALSE)));
        });
        QObject::connect(menu, &QMenu::hovered, menu, [frameWidget, menu](QAction* action) {
            const int at = static_cast<int>(menu->actions().indexOf(action));
            UINT flags = action->isEnabled() ? 0 : MF_GRAYED;
            UINT item = action->data().isValid() ? action->data().toUInt() : 0;
            if (action->menu() != nullptr) {
                // A pop-up's item is its position, as the system gives it.
                flags |= MF_POPUP;
                item = static_cast<UINT>(at);
            }
            afx::Deliver(afx::MessageFor(FrameOf(frameWidget), WM_MENUSELECT, PackWords(item, flags),
                reinterpret_cast<LPARAM>(static_cast<HMENU>(menu))));
        });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [frameWidget, handle] {
            afx::Deliver(afx::MessageFor(FrameOf(frameWidget), WM_UNINITMENUPOPUP, handle, 0));
        });
    };
    UINT index = 0;
    for (const MenuItem& top : *items) {
        const UINT at = index++;
        if (!top.IsPopup())
            continue;
        auto* popup = new afx::Menu(QString::fromStdString(top.text), menuBar);
        menuBar->addMenu(popup);
        fill(fill, popup, at, top.items);
    }
    menuBar->show();
    return true;
}

bool NativeFramePeer::LoadAccelerators(UINT nIDResource)
{
    const CResourceFile* res = AfxGetResourceFile();
    const auto table = res != nullptr ? res->LoadAccelerators(static_cast<std::uint16_t>(nIDResource)) : std::nullopt;
    if (!table)
        return false;
    QPointer<afx::WndWidget> frameWidget { Widget() };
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
        auto* shortcut
            = new QShortcut(QKeySequence { QKeyCombination { modifiers, static_cast<Qt::Key>(key) } }, Widget());
        shortcut->setContext(Qt::WindowShortcut);
        const UINT id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [frameWidget, id] {
            if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                afx::Deliver(afx::MessageFor(frame, WM_COMMAND, id, 0));
        });
    }
    return true;
}

std::vector<CControlBar*> NativeFramePeer::ControlBars() const
{
    std::vector<CControlBar*> bars;
    if (Widget() == nullptr)
        return bars;
    for (auto* child : Widget()->findChildren<QWidget*>()) {
        // WndWidget has no meta-object of its own: dynamic_cast tells it apart.
        auto* widget = dynamic_cast<afx::WndWidget*>(child);
        auto* bar = widget != nullptr ? dynamic_cast<CControlBar*>(widget->Owner()) : nullptr;
        if (bar != nullptr && bar->GetDockingFrame() == &m_frame)
            bars.push_back(bar);
    }
    return bars;
}

void NativeFramePeer::BeforeLayout()
{
    BoundSize();
    // The menu bar is a child here, at the top of the client area.
    if (m_menuBar) {
        const QRect r = Widget()->ClientRect();
        m_menuBar->setGeometry(r.x(), r.y(), r.width(), MenuBarHeight(r.width()));
    }
}

CRect NativeFramePeer::BarArea() const
{
    if (Widget() == nullptr)
        return CRect {};
    const QRect client = Widget()->ClientRect();
    CRect area { 0, 0, client.width(), client.height() };
    if (m_menuBar)
        area.top = std::min<LONG>(area.bottom, m_menuBar->geometry().bottom() + 1 - client.top());
    return area;
}

QAction* ItemAt(HMENU menu, UINT position)
{
    const QList<QAction*> actions = menu->actions();
    return position < static_cast<UINT>(actions.size()) ? actions.at(static_cast<qsizetype>(position)) : nullptr;
}

} // namespace

std::unique_ptr<afx::FramePeer> afx::backend::MakeFramePeer(CFrameWnd& frame)
{
    return std::make_unique<NativeFramePeer>(frame);
}

UINT afx::backend::MenuItemCount(HMENU menu) { return static_cast<UINT>(menu->actions().size()); }

UINT afx::backend::MenuItemID(HMENU menu, UINT position)
{
    const QAction* action = ItemAt(menu, position);
    if (action == nullptr || action->menu() != nullptr)
        return static_cast<UINT>(-1);
    return action->isSeparator() || !action->data().isValid() ? 0 : action->data().toUInt();
}

void afx::backend::EnableMenuItem(HMENU menu, UINT position, bool enable)
{
    if (QAction* action = ItemAt(menu, position); action != nullptr)
        action->setEnabled(enable);
}

void afx::backend::CheckMenuItem(HMENU menu, UINT position, bool check)
{
    if (QAction* action = ItemAt(menu, position); action != nullptr) {
        action->setCheckable(true);
        action->setChecked(check);
    }
}

void afx::backend::SetMenuItemText(HMENU menu, UINT position, const char* text)
{
    if (QAction* action = ItemAt(menu, position); action != nullptr)
        action->setText(QString::fromUtf8(text));
}
