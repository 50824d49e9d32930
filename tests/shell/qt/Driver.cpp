// The shell tests' driver on the Qt backend: Qt's own test input (events
// through the window-system interface where Qt takes them so, to the widget
// under the point otherwise) and the widgets' state read back.

#include "tests/shell/Driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEventLoop>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

#include "framework/qt/QtBridge.h"
#include "tests/shell/qt/PointerEvents.h"
#include "framework/qt/ToolBar.h"
#include "framework/qt/WndWidget.h"

namespace shell {

namespace {

    using qtshell::DragOutline;
    using qtshell::SendMouse;

    QWidget* WindowOf(const CWnd& wnd)
    {
        QWidget* w = AfxWidgetOf(wnd);
        return w != nullptr ? w->window() : nullptr;
    }

    QMenuBar* MenuBarOf(const CFrameWnd& frame) { return AfxWidgetOf(frame)->findChild<QMenuBar*>(); }

    QAction* ItemOf(const CFrameWnd& frame, UINT id)
    {
        for (QAction* top : MenuBarOf(frame)->actions()) {
            for (QAction* action : top->menu()->actions()) {
                if (action->data().isValid() && action->data().toUInt() == id)
                    return action;
            }
        }
        return nullptr;
    }

    // Opens the pop-up that holds the item, as the user does, so that the frame
    // updates its items.
    QMenu* OpenMenuOf(const CFrameWnd& frame, UINT id)
    {
        QAction* action = ItemOf(frame, id);
        for (QAction* top : MenuBarOf(frame)->actions()) {
            if (top->menu()->actions().contains(action)) {
                top->menu()->popup(AfxWidgetOf(frame)->mapToGlobal(QPoint { 10, 10 }));
                EXPECT_TRUE(QTest::qWaitForWindowExposed(top->menu()));
                return top->menu();
            }
        }
        ADD_FAILURE() << "no menu item " << id;
        return nullptr;
    }

    std::string Text(const QString& s) { return s.toStdString(); }

    CRect ToRect(const QRect& r) { return CRect { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() }; }

    QWidget* DialogOf(const Box& box) { return static_cast<QWidget*>(box.native); }

    std::string WithoutMnemonic(QString text) { return Text(text.remove('&')); }

    // The windows the tests asked about, so that a gone one can still be asked.
    std::vector<QPointer<QWidget>>& Windows()
    {
        static std::vector<QPointer<QWidget>> windows;
        return windows;
    }

    QWidget* Registered(Window window)
    {
        if (window == 0 || window > Windows().size())
            return nullptr;
        return Windows()[window - 1];
    }

    Qt::Key QtKey(WORD vk)
    {
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
            return static_cast<Qt::Key>(vk);
        switch (vk) {
        case key::kBackspace:
            return Qt::Key_Backspace;
        case key::kEnter:
            return Qt::Key_Return;
        case key::kEscape:
            return Qt::Key_Escape;
        case key::kRight:
            return Qt::Key_Right;
        case key::kDown:
            return Qt::Key_Down;
        case key::kF10:
            return Qt::Key_F10;
        case key::kInsert:
            return Qt::Key_Insert;
        case key::kDelete:
            return Qt::Key_Delete;
        case key::kF4:
            return Qt::Key_F4;
        case key::kF6:
            return Qt::Key_F6;
        case key::kShift:
            return Qt::Key_Shift;
        case key::kControl:
            return Qt::Key_Control;
        case key::kAlt:
            return Qt::Key_Alt;
        default:
            ADD_FAILURE() << "no Qt key for virtual key " << vk;
            return Qt::Key_unknown;
        }
    }

    // Whether the widget shows the highlight colour just inside the left end
    // of a rectangle of it, where no text is drawn.
    bool HighlightedAt(QWidget* w, const QRect& r)
    {
        const QImage shown = w->grab().toImage();
        const QRgb highlight = w->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        return (shown.pixel(r.left() + 3, r.center().y()) & 0xFFFFFF) == (highlight & 0xFFFFFF);
    }

    // The widget the left button went down on, which holds the pointer
    // until the button goes up.
    QPointer<QWidget>& Held()
    {
        static QPointer<QWidget> held;
        return held;
    }

} // namespace

const char* Backend()
{
    static const std::string name = "the Qt backend on the " + Text(QGuiApplication::platformName()) + " platform";
    return name.c_str();
}

bool OnQt() { return true; }

bool UnderWine() { return false; }

void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool RunUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        RunFor(10);
    }
    return true;
}

bool Activate(CWnd& wnd)
{
    QWidget* window = WindowOf(wnd);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

bool IsActive(const CWnd& wnd) { return QApplication::activeWindow() == WindowOf(wnd); }

int RunProgram(const std::function<void()>& act)
{
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CWnd* main = AfxGetApp()->m_pMainWnd;
        if (main != nullptr && AfxWidgetOf(*main)->isVisible() && QApplication::activeWindow() == AfxWidgetOf(*main)) {
            poll.stop();
            act();
        }
    });
    poll.start();
    QTimer::singleShot(10000, [] { QApplication::exit(99); });
    const int result = AfxRunApp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

void ClickCloseBox(CWnd& wnd) { WindowOf(wnd)->close(); }

bool CloseByWindowMenu(CWnd&) { return false; }

std::string TitleOf(const CWnd& wnd) { return Text(WindowOf(wnd)->windowTitle()); }

bool WindowTitled(const std::string& title)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(
        windows.begin(), windows.end(), [&](const QWidget* w) { return Text(w->windowTitle()) == title; });
}

ClassTraits ClassTraitsOf(const CWnd& wnd)
{
    const auto& cls = afx::WidgetOf(wnd.m_hWnd)->Class();
    return { cls.background != nullptr, (cls.style & CS_DBLCLKS) != 0 };
}

int VisibleTopLevelCount()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip)
            ++count;
    }
    return count;
}

int ClientTop(const CFrameWnd& frame)
{
    QMenuBar* bar = MenuBarOf(frame);
    return bar != nullptr && bar->isVisible() ? bar->geometry().bottom() + 1 : 0;
}

std::string AppId() { return Text(QGuiApplication::desktopFileName()); }

std::vector<std::uint32_t> Picture(const CWnd& wnd)
{
    // What the screen shows: a fresh rendering (grab) leaves the view's part
    // beside the canvas, which only an erase paints, undefined.
    QWidget* widget = AfxWidgetOf(wnd);
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint { 0, 0 });
    const QImage image = window->screen()
                             ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        pixels.insert(pixels.end(), line, line + image.width());
    }
    return pixels;
}

std::vector<std::string> MenuTitles(const CFrameWnd& frame)
{
    std::vector<std::string> titles;
    for (QAction* top : MenuBarOf(frame)->actions())
        titles.push_back(Text(top->text()));
    return titles;
}

std::vector<std::string> MenuItems(const CFrameWnd& frame, int popup)
{
    std::vector<std::string> items;
    for (QAction* action : MenuBarOf(frame)->actions().at(popup)->menu()->actions())
        items.push_back(action->isSeparator() ? std::string { "-" } : Text(action->text()));
    return items;
}

bool MenuLabelsBindNoKeys(const CFrameWnd& frame)
{
    for (QAction* top : MenuBarOf(frame)->actions()) {
        for (QAction* action : top->menu()->actions()) {
            if (!action->shortcut().isEmpty())
                return false;
        }
    }
    return true;
}

ItemState StateWhenOpened(CFrameWnd& frame, UINT id)
{
    QMenu* menu = OpenMenuOf(frame, id);
    if (menu == nullptr)
        return {};
    const QAction* item = ItemOf(frame, id);
    const ItemState state { item->isEnabled(), item->isChecked() };
    menu->hide();
    return state;
}

void Choose(CFrameWnd& frame, UINT id)
{
    QMenu* menu = OpenMenuOf(frame, id);
    if (menu == nullptr)
        return;
    QPointer<QAction> item = ItemOf(frame, id);
    menu->hide();
    // A choice may end the frame and its menus with it.
    item->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string PromptWhileHighlighted(CFrameWnd& frame, UINT id)
{
    auto* status = dynamic_cast<CStatusBar*>(frame.GetControlBar(AFX_IDW_STATUS_BAR));
    const std::string before = status->GetPaneText(0);
    QMenu* menu = OpenMenuOf(frame, id);
    if (menu == nullptr)
        return {};
    // A menu takes a move near where the pointer was when it opened only
    // after a few moves: the pointer comes onto the item in small steps.
    const QPoint centre = menu->actionGeometry(ItemOf(frame, id)).center();
    for (int step = 7; step >= 0; --step)
        QTest::mouseMove(menu, centre + QPoint { step % 2, 0 });
    RunUntil([&] { return status->GetPaneText(0) != before; }, 2000);
    RunFor(30);
    const std::string prompt = status->GetPaneText(0);
    menu->hide();
    return prompt;
}

std::vector<std::string> WindowMenuPrompts(CFrameWnd&, const std::vector<std::string>&) { return {}; }

MenuPlace PlaceInMenus(const CFrameWnd& frame)
{
    MenuPlace place;
    QMenuBar* bar = MenuBarOf(frame);
    const QList<QAction*> titles = bar->actions();
    for (int i = 0; i < titles.size(); ++i) {
        if (HighlightedAt(bar, bar->actionGeometry(titles[i])))
            place.titles.push_back(i);
    }
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    place.popupOpen = menu != nullptr && menu->isVisible();
    if (!place.popupOpen)
        return place;
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i]->isSeparator() && HighlightedAt(menu, menu->actionGeometry(items[i])))
            place.items.push_back(i);
    }
    place.itemGreyed = !place.items.empty() && !items[place.items.front()]->isEnabled();
    return place;
}

int WalkMenus(CFrameWnd& frame, const std::vector<MenuStep>& steps)
{
    QWindow* frameWindow = AfxWidgetOf(frame)->windowHandle();
    int held = 0;
    for (const MenuStep& step : steps) {
        for (const WORD vk : step.keys) {
            // An open pop-up has the keyboard; the frame's window otherwise.
            QWidget* popup = QApplication::activePopupWidget();
            QWindow* target = popup != nullptr ? popup->windowHandle() : frameWindow;
            if (vk == key::kAlt) {
                // A lone Alt, pressed and let go.
                QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(target, Qt::Key_Alt, Qt::AltModifier);
            } else {
                QTest::keyClick(target, QtKey(vk));
            }
        }
        int looks = 0;
        if (!RunUntil([&] {
                looks = step.until() ? looks + 1 : 0;
                return looks >= 4;
            }))
            break;
        ++held;
    }
    for (int i = 0; i < 5 && QApplication::activePopupWidget() != nullptr; ++i)
        QApplication::activePopupWidget()->close();
    if (MenuBarOf(frame)->activeAction() != nullptr)
        QTest::keyClick(frameWindow, Qt::Key_Escape);
    RunFor(30);
    return held;
}

std::vector<std::string> AcceleratorKeys(const CFrameWnd& frame)
{
    std::vector<std::string> keys;
    for (const QShortcut* shortcut : AfxWidgetOf(frame)->findChildren<QShortcut*>())
        keys.push_back(Text(shortcut->key().toString(QKeySequence::PortableText)));
    return keys;
}

void PressKeys(std::initializer_list<WORD> chord)
{
    Qt::KeyboardModifiers modifiers;
    Qt::Key last = Qt::Key_unknown;
    for (WORD vk : chord) {
        if (vk == key::kControl)
            modifiers |= Qt::ControlModifier;
        else if (vk == key::kShift)
            modifiers |= Qt::ShiftModifier;
        else if (vk == key::kAlt)
            modifiers |= Qt::AltModifier;
        else
            last = QtKey(vk);
    }
    QWindow* target = QGuiApplication::focusWindow();
    if (target == nullptr) {
        ADD_FAILURE() << "no window has the keyboard";
        return;
    }
    QTest::keyClick(target, last, modifiers);
}

void PointAt(CPoint at)
{
    const QPoint global { at.x, at.y };
    if (QWidget* w = QApplication::widgetAt(global); w != nullptr) {
        const QPoint local = w->mapFromGlobal(global);
        QTest::mouseMove(w, local);
        // The offscreen platform tells a window other than the one the
        // pointer was in of nothing entering it: the widget is told as a
        // window system tells it.
        if (!w->underMouse()) {
            QEnterEvent enter { local, local, global };
            QApplication::sendEvent(w, &enter);
        }
    } else
        QCursor::setPos(global);
}

void ClickAt(CPoint at)
{
    const QPoint global { at.x, at.y };
    QWidget* w = QApplication::widgetAt(global);
    if (w == nullptr) {
        ADD_FAILURE() << "no window at " << at.x << "," << at.y;
        return;
    }
    QPointer<QWidget> target = w;
    SendMouse(w, QEvent::MouseButtonPress, global, Qt::LeftButton);
    if (target)
        SendMouse(target, QEvent::MouseButtonRelease, global, Qt::NoButton);
}

void DoubleClickAt(CPoint at)
{
    const QPoint global { at.x, at.y };
    QWidget* w = QApplication::widgetAt(global);
    if (w == nullptr) {
        ADD_FAILURE() << "no window at " << at.x << "," << at.y;
        return;
    }
    SendMouse(w, QEvent::MouseButtonPress, global, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, global, Qt::NoButton);
    QPointer<QWidget> target = w;
    SendMouse(w, QEvent::MouseButtonDblClick, global, Qt::LeftButton);
    // The double-click may have moved the bar into another window.
    if (QWidget* now = QApplication::widgetAt(global); now != nullptr)
        SendMouse(now, QEvent::MouseButtonRelease, global, Qt::NoButton);
    else if (target)
        SendMouse(target, QEvent::MouseButtonRelease, global, Qt::NoButton);
}

CRect DragTo(CPoint from, CPoint via, CPoint to)
{
    QWidget* w = QApplication::widgetAt(QPoint { from.x, from.y });
    if (w == nullptr) {
        ADD_FAILURE() << "no window at " << from.x << "," << from.y;
        return {};
    }
    SendMouse(w, QEvent::MouseButtonPress, QPoint { from.x, from.y }, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, QPoint { via.x, via.y }, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, QPoint { to.x, to.y }, Qt::LeftButton);
    const QWidget* outline = DragOutline();
    const CRect shown = outline != nullptr ? ToRect(outline->geometry()) : CRect {};
    SendMouse(w, QEvent::MouseButtonRelease, QPoint { to.x, to.y }, Qt::NoButton);
    RunFor(20);
    return shown;
}

bool OutlineShown() { return DragOutline() != nullptr; }

bool HoldAndMoveTo(CPoint from, CPoint to)
{
    QWidget* w = QApplication::widgetAt(QPoint { from.x, from.y });
    if (w == nullptr) {
        ADD_FAILURE() << "no window at " << from.x << "," << from.y;
        return false;
    }
    Held() = w;
    SendMouse(w, QEvent::MouseButtonPress, QPoint { from.x, from.y }, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, QPoint { to.x, to.y }, Qt::LeftButton);
    return OutlineShown();
}

void ReleaseAt(CPoint at)
{
    if (QWidget* w = Held(); w != nullptr)
        SendMouse(w, QEvent::MouseButtonRelease, QPoint { at.x, at.y }, Qt::NoButton);
    Held() = nullptr;
}

// The outline shows from the drag's first move until it ends.
bool DragUnderWay() { return OutlineShown(); }

void TakePointer(const CWnd* wnd) { afx::WndWidget::SetCapture(wnd != nullptr ? afx::WidgetOf(wnd->m_hWnd) : nullptr); }

CRect ButtonRect(const CToolBar& bar, int index)
{
    const QToolButton* button = AfxToolButtonOf(bar, index);
    return ToRect(QRect { button->mapToGlobal(QPoint { 0, 0 }), button->size() });
}

std::string ToolTipOf(const CToolBar& bar, int index)
{
    QToolButton* button = AfxToolButtonOf(bar, index);
    const QPoint centre = button->rect().center();
    QTest::mouseMove(button, centre);
    QHelpEvent help { QEvent::ToolTip, centre, button->mapToGlobal(centre) };
    QApplication::sendEvent(button, &help);
    const std::string text = QToolTip::isVisible() ? Text(QToolTip::text()) : std::string {};
    QToolTip::hideText();
    return text;
}

Window FloatingFrameOf(const CToolBar& bar)
{
    if (!bar.IsFloating())
        return 0;
    QWidget* mini = WindowOf(bar);
    Windows().emplace_back(mini);
    return Windows().size();
}

CPoint CaptionCentre(const CToolBar& bar)
{
    // The small frame draws its caption above the bar, inside its raised edge.
    QWidget* w = AfxWidgetOf(bar);
    const QPoint top = w->mapToGlobal(QPoint { w->width() / 2, 0 });
    return CPoint { top.x(), (w->window()->geometry().top() + top.y()) / 2 };
}

bool Exists(Window window) { return Registered(window) != nullptr; }

bool IsShown(Window window)
{
    const QWidget* w = Registered(window);
    return w != nullptr && w->isVisible();
}

bool IsOwnedBy(Window window, const CFrameWnd& frame)
{
    const QWidget* w = Registered(window);
    return w != nullptr && w->isWindow() && w->parentWidget() == AfxWidgetOf(frame);
}

// A transient window of the frame's: every window system keeps it in front.
bool IsInFrontOf(Window window, const CFrameWnd& frame)
{
    const QWidget* w = Registered(window);
    return w != nullptr && w->windowHandle() != nullptr
        && w->windowHandle()->transientParent() == AfxWidgetOf(frame)->windowHandle();
}

bool SetLockKeys(bool, bool, bool) { return false; }

std::string TitleOf(const Box& box) { return Text(DialogOf(box)->windowTitle()); }

std::vector<std::string> TextsOf(const Box& box)
{
    std::vector<std::string> texts;
    for (const QLabel* label : DialogOf(box)->findChildren<QLabel*>()) {
        if (label->pixmap().isNull() && !label->text().isEmpty())
            texts.push_back(Text(label->text()));
    }
    return texts;
}

bool HasIcon(const Box& box)
{
    for (const QLabel* label : DialogOf(box)->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            return true;
    }
    return false;
}

bool ShowsTheWarningIcon(const Box& box)
{
    const auto* message = qobject_cast<QMessageBox*>(DialogOf(box));
    return message != nullptr && message->icon() == QMessageBox::Warning;
}

std::vector<std::string> ButtonsOf(const Box& box)
{
    std::vector<std::string> buttons;
    for (const QPushButton* button : DialogOf(box)->findChildren<QPushButton*>())
        buttons.push_back(WithoutMnemonic(button->text()));
    return buttons;
}

std::string DefaultButtonOf(const Box& box)
{
    for (const QPushButton* button : DialogOf(box)->findChildren<QPushButton*>()) {
        if (button->isDefault())
            return WithoutMnemonic(button->text());
    }
    return {};
}

void ClickButton(const Box& box, const std::string& text)
{
    for (QPushButton* button : DialogOf(box)->findChildren<QPushButton*>()) {
        if (WithoutMnemonic(button->text()) == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text;
}

bool HasKeyboard(const Box& box) { return QGuiApplication::focusWindow() == DialogOf(box)->windowHandle(); }

CRect RectOf(const Box& box) { return ToRect(DialogOf(box)->frameGeometry()); }

bool TakesInput(const CWnd& wnd) { return WindowOf(wnd)->isEnabled() && QApplication::activeModalWidget() == nullptr; }

// A click on the frame's title or client area asks the window system to
// activate the frame.
void ClickFrame(CFrameWnd& frame) { AfxWidgetOf(frame)->activateWindow(); }

struct WhenModal::Impl {
    const CWnd* owner;
    std::function<void(const Box&)> act;
    QTimer timer;
    int ticks { 0 };
    bool seen { false };
    bool busy { false };
    bool ownerBlocked { false };

    void Tick()
    {
        // The waits below and in act run the loop, and this timer with it.
        if (busy)
            return;
        busy = true;
        Step();
        busy = false;
    }

    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (++ticks > 500) {
            timer.stop();
            if (modal != nullptr)
                modal->close();
            ADD_FAILURE() << "the modal box was not closed";
            return;
        }
        if (modal == nullptr || seen || !modal->isVisible() || !QTest::qWaitForWindowActive(modal, 1000))
            return;
        seen = true;
        ownerBlocked = modal->windowModality() != Qt::NonModal
            && (owner == nullptr || modal->parentWidget() == AfxWidgetOf(*owner));
        act(Box { modal });
    }
};

WhenModal::WhenModal(const CWnd* owner, std::function<void(const Box&)> act)
    : m_impl { std::make_unique<Impl>() }
{
    m_impl->owner = owner;
    m_impl->act = std::move(act);
    m_impl->timer.setInterval(20);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [impl = m_impl.get()] { impl->Tick(); });
    m_impl->timer.start();
}

WhenModal::~WhenModal() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

bool WhenModal::Seen() const { return m_impl->seen; }

bool WhenModal::OwnerBlocked() const { return m_impl->ownerBlocked; }

} // namespace shell
