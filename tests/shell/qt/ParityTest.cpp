// Where the Linux program once did otherwise than the Windows one: each case
// here has a twin of the same name in tests/win32/ParityTest.cpp, and both
// programs must pass it.

#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

#include "AppFixture.h"
#include "app/AboutDlg.h"
#include "framework/qt/ToolBar.h"
#include "framework/qt/WndWidget.h"
#include "res/resource.h"

namespace {

class ParityTest : public AppFixture {
protected:
    // A mouse event at a screen point, to the bar's widget (which holds the
    // pointer while a button is down).
    void SendToBar(QEvent::Type type, QPoint global, Qt::MouseButtons held) const
    {
        QWidget* w = AfxWidgetOf(*ToolBar());
        QMouseEvent event { type, w->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier };
        QApplication::sendEvent(w, &event);
    }

    QPoint GripperCentre() const
    {
        const CRect grip = ToolBar()->GetGripperRect();
        return AfxWidgetOf(*ToolBar())
            ->mapToGlobal(QPoint { grip.left + grip.Width() / 2, grip.top + grip.Height() / 2 });
    }

    // A key as the keyboard gives it: to whichever window has the focus.
    static void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
};

} // namespace

TEST_F(ParityTest, EscapeEndsADragWhereItBegan)
{
    const QRect before = Geometry(*ToolBar());
    const QPoint left = window->mapToGlobal(QPoint { 4, window->height() / 2 });
    SendToBar(QEvent::MouseButtonPress, GripperCentre(), Qt::LeftButton);
    SendToBar(QEvent::MouseMove, left, Qt::LeftButton);
    PressKey(Qt::Key_Escape);
    SendToBar(QEvent::MouseButtonRelease, left, Qt::NoButton);
    RunLoopFor(30);
    EXPECT_FALSE(ToolBar()->IsFloating());
    EXPECT_EQ(ToolBar()->GetDockedSide(), DWORD { CBRS_ALIGN_TOP });
    EXPECT_EQ(Geometry(*ToolBar()), before);
    // The next drag is a drag again.
    SendToBar(QEvent::MouseButtonPress, GripperCentre(), Qt::LeftButton);
    SendToBar(QEvent::MouseMove, left, Qt::LeftButton);
    SendToBar(QEvent::MouseButtonRelease, left, Qt::NoButton);
    EXPECT_EQ(ToolBar()->GetDockedSide(), DWORD { CBRS_ALIGN_LEFT });
}

TEST_F(ParityTest, AltF4ClosesTheAboutBoxAsCancel)
{
    bool closedByKey = false;
    WhenModal closer { [&](QWidget* dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        PressKey(Qt::Key_F4, Qt::AltModifier);
        // The timer's last resort would close it too: look before it can.
        closedByKey = !dialog->isVisible();
    } };
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_TRUE(closer.Seen());
    EXPECT_TRUE(closedByKey);
    EXPECT_NE(theApp.m_pMainWnd, nullptr) << "the frame stays";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ParityTest, ThePromptEndsWhenThePopupClosesOnTheMenuBar)
{
    QWindow* handle = window->windowHandle();
    QAction* view = MenuBar()->actions().at(2);
    QTest::keyClick(handle, Qt::Key_F10);
    QTest::keyClick(handle, Qt::Key_Right);
    QTest::keyClick(handle, Qt::Key_Right);
    QTest::keyClick(handle, Qt::Key_Down);
    RunLoopFor(30);
    ASSERT_EQ(QApplication::activePopupWidget(), view->menu());
    QTest::keyClick(view->menu()->windowHandle(), Qt::Key_Down);
    RunLoopFor(30);
    EXPECT_EQ(PaneText(0), QString { "ステータス バーの表示/非表示" });
    QTest::keyClick(view->menu()->windowHandle(), Qt::Key_Escape);
    RunLoopFor(30);
    EXPECT_EQ(MenuBar()->activeAction(), view);
    EXPECT_EQ(PaneText(0), QString { "準備完了" });
    QTest::keyClick(handle, Qt::Key_Escape);
}

TEST_F(ParityTest, ABarDownASideDrawsItsSeparatorsAcrossIt)
{
    CToolBar& bar = *ToolBar();
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    RunLoopFor(30);
    QWidget* w = AfxWidgetOf(bar);
    const QImage shown = w->grab().toImage();
    const COLORREF faceRef = GetSysColor(COLOR_BTNFACE);
    const QRgb face = qRgb(GetRValue(faceRef), GetGValue(faceRef), GetBValue(faceRef));
    int separators = 0;
    for (int i = 1; i + 1 < bar.GetCount(); ++i) {
        if (bar.GetItemID(i) != ID_SEPARATOR)
            continue;
        ++separators;
        // The separator's place: between the buttons before and after it.
        const int top = AfxToolButtonOf(bar, i - 1)->geometry().bottom() + 1;
        const int bottom = AfxToolButtonOf(bar, i + 1)->geometry().top();
        int widest = 0;
        for (int y = top; y < bottom; ++y) {
            int drawn = 0;
            for (int x = 0; x < shown.width(); ++x)
                drawn += (shown.pixel(x, y) & 0xFFFFFF) != (face & 0xFFFFFF) ? 1 : 0;
            widest = std::max(widest, drawn);
        }
        EXPECT_GE(widest, shown.width() * 3 / 4)
            << "separator " << i << " in rows " << top << " to " << bottom << " of a bar " << shown.width() << " wide";
    }
    EXPECT_GT(separators, 0);
}

namespace {

class SelfDeletingFrame : public CFrameWnd {
public:
    explicit SelfDeletingFrame(bool& deleted)
        : m_deleted { deleted }
    {
    }
    ~SelfDeletingFrame() override { m_deleted = true; }

private:
    bool& m_deleted;
};

} // namespace

// The frame's resource id names its menu and its accelerators: a frame that
// lacks either is not made at all.
TEST(ParityFrame, AFrameWithoutItsMenuIsNotMade)
{
    // 129 names no menu and no accelerators.
    bool deleted = false;
    auto* frame = new SelfDeletingFrame { deleted };
    EXPECT_FALSE(frame->LoadFrame(129));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(deleted);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == "Tesselo");
}

// A window whose creator names no class gets the framework's plain one: it
// paints its own background, so the class erases nothing under it.
TEST(ParityWindowClass, AWindowOfNoNamedClassHasNoBackgroundBrush)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "plain", WS_POPUP, CRect { 0, 0, 50, 40 }, nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd->Class().background, nullptr);
    EXPECT_NE(wnd.m_hWnd->Class().style & CS_DBLCLKS, 0u);
    wnd.DestroyWindow();
}

TEST_F(ParityTest, AFloatingBarShowsItsTooltipsAndPrompts)
{
    frame->FloatControlBar(ToolBar(), CPoint { 300, 300 });
    RunLoopFor(30);
    QToolButton* about = AfxToolButtonOf(*ToolBar(), 4);
    ASSERT_NE(about, nullptr);
    // The offscreen platform tells a second window of no pointer entering
    // it: the button is told as the window system tells it.
    QEnterEvent enter { about->rect().center(), about->rect().center(), about->mapToGlobal(about->rect().center()) };
    QApplication::sendEvent(about, &enter);
    EXPECT_EQ(PaneText(0), QString { "プログラム情報、バージョン、著作権を表示します。" });
    QHelpEvent help { QEvent::ToolTip, about->rect().center(), about->mapToGlobal(about->rect().center()) };
    QApplication::sendEvent(about, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString { "バージョン情報" });
    QToolTip::hideText();
}

TEST_F(ParityTest, AFloatingBarStaysInFrontOfItsFrameAfterTheAboutBox)
{
    frame->FloatControlBar(ToolBar(), CPoint { 200, 200 });
    RunLoopFor(30);
    QWidget* mini = AfxWidgetOf(*ToolBar())->window();
    ASSERT_NE(mini, window);
    for (int round = 0; round < 2; ++round) {
        WhenModal closer { [&](QWidget* dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            PressKey(Qt::Key_Escape);
        } };
        CAboutDlg about;
        about.DoModal();
        EXPECT_TRUE(closer.Seen());
        RunLoopFor(30);
        // The small frame is the frame's own transient window: every window
        // system keeps it in front of the frame.
        EXPECT_TRUE(mini->isVisible()) << "round " << round;
        ASSERT_NE(mini->windowHandle(), nullptr);
        EXPECT_EQ(mini->windowHandle()->transientParent(), window->windowHandle()) << "round " << round;
    }
}

namespace {

// Whether the widget shows the highlight colour just inside the left end of
// a rectangle of it, where no text is drawn.
bool HighlightedAt(QWidget* w, const QRect& r)
{
    const QImage shown = w->grab().toImage();
    const QRgb highlight = w->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    return (shown.pixel(r.left() + 3, r.center().y()) & 0xFFFFFF) == (highlight & 0xFFFFFF);
}

} // namespace

TEST_F(ParityTest, TheKeyboardsPlaceInTheMenusIsHighlightedGreyedItemsIncluded)
{
    QWindow* handle = window->windowHandle();
    QAction* file = MenuBar()->actions().at(0);
    QAction* edit = MenuBar()->actions().at(1);
    for (const bool byAlt : { false, true }) {
        if (byAlt) {
            QTest::keyPress(handle, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(handle, Qt::Key_Alt, Qt::AltModifier);
        } else {
            QTest::keyClick(handle, Qt::Key_F10);
        }
        RunLoopFor(30);
        ASSERT_EQ(MenuBar()->activeAction(), file);
        EXPECT_TRUE(HighlightedAt(MenuBar(), MenuBar()->actionGeometry(file))) << "byAlt " << byAlt;
        EXPECT_FALSE(HighlightedAt(MenuBar(), MenuBar()->actionGeometry(edit))) << "byAlt " << byAlt;
        QTest::keyClick(handle, Qt::Key_Escape);
        RunLoopFor(30);
    }
    // Onto 編集, whose items are all greyed, and down them.
    QTest::keyClick(handle, Qt::Key_F10);
    QTest::keyClick(handle, Qt::Key_Right);
    QTest::keyClick(handle, Qt::Key_Down);
    RunLoopFor(30);
    QMenu* menu = edit->menu();
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
    RunLoopFor(30);
    QAction* active = menu->activeAction();
    ASSERT_NE(active, nullptr);
    EXPECT_FALSE(active->isEnabled());
    EXPECT_TRUE(HighlightedAt(menu, menu->actionGeometry(active)));
    for (QAction* other : menu->actions()) {
        if (other != active && !other->isSeparator()) {
            EXPECT_FALSE(HighlightedAt(menu, menu->actionGeometry(other))) << other->text().toStdString();
        }
    }
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(handle, Qt::Key_Escape);
}

TEST_F(ParityTest, TheFloatingBarsSmallFrameIsTheFrameworksOwnToolWindow)
{
    frame->FloatControlBar(ToolBar(), CPoint { 300, 300 });
    RunLoopFor(30);
    QWidget* mini = AfxWidgetOf(*ToolBar())->window();
    ASSERT_NE(mini, window);
    // A tool window of the frame's, which the window manager leaves
    // undecorated: no title bar of its own to minimise it or to ignore a
    // double-click.
    EXPECT_EQ(mini->windowType(), Qt::Tool);
    EXPECT_TRUE(mini->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(mini->parentWidget(), window);
    EXPECT_EQ(mini->windowHandle()->transientParent(), window->windowHandle());
}

TEST_F(ParityTest, TheFloatingBarsCaptionIsDrawnActiveWhileTheProgramIs)
{
    frame->FloatControlBar(ToolBar(), CPoint { 300, 300 });
    RunLoopFor(30);
    QWidget* mini = AfxWidgetOf(*ToolBar())->window();
    ASSERT_NE(mini, window);
    // The caption's colour just inside its left end, where no text is.
    const QPoint at { 5, mini->mapFromGlobal(HandleOf(*ToolBar()).global).y() };
    const auto captionColour = [&] { return mini->grab().toImage().pixel(at) & 0xFFFFFF; };
    const auto sys = [](int index) {
        const COLORREF c = GetSysColor(index);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF;
    };
    ASSERT_NE(sys(COLOR_ACTIVECAPTION), sys(COLOR_INACTIVECAPTION));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(captionColour(), sys(COLOR_ACTIVECAPTION));
    // While the About box has the activation, both captions are inactive.
    QRgb underBox = 0x1000000;
    WhenModal closer { [&](QWidget* dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        underBox = captionColour();
        PressKey(Qt::Key_Escape);
    } };
    CAboutDlg about;
    about.DoModal();
    EXPECT_TRUE(closer.Seen());
    EXPECT_EQ(underBox, sys(COLOR_INACTIVECAPTION));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(captionColour(), sys(COLOR_ACTIVECAPTION));
}

TEST_F(ParityTest, TheFloatingBarHasACaptionThatDocksItAndNoGripper)
{
    CToolBar& bar = *ToolBar();
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    frame->FloatControlBar(&bar, CPoint { 300, 300 });
    RunLoopFor(30);
    QWidget* w = AfxWidgetOf(bar);
    QWidget* mini = w->window();
    ASSERT_NE(mini, window);
    EXPECT_TRUE(bar.GetGripperRect().IsRectEmpty());
    // Nothing but the face before the first button, where a gripper would be.
    const QImage shown = w->grab().toImage();
    const COLORREF faceRef = GetSysColor(COLOR_BTNFACE);
    const QRgb face = qRgb(GetRValue(faceRef), GetGValue(faceRef), GetBValue(faceRef)) & 0xFFFFFF;
    const int first = AfxToolButtonOf(bar, 0)->geometry().left();
    int drawn = 0;
    for (int y = 3; y < shown.height() - 3; ++y) {
        for (int x = 0; x < first + 2; ++x)
            drawn += (shown.pixel(x, y) & 0xFFFFFF) != face ? 1 : 0;
    }
    EXPECT_EQ(drawn, 0) << "pixels other than the face before the first button, at " << first;
    // The caption lies above the bar, in the small frame; a double-click on
    // it docks the bar where it last was.
    const QPoint caption = HandleOf(bar).global;
    EXPECT_LT(mini->geometry().top(), w->mapToGlobal(QPoint { 0, 0 }).y());
    EXPECT_LT(caption.y(), w->mapToGlobal(QPoint { 0, 0 }).y());
    EXPECT_GT(caption.y(), mini->geometry().top());
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease }) {
        const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        QMouseEvent event { type, mini->mapFromGlobal(caption), caption, Qt::LeftButton,
            down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier };
        QApplication::sendEvent(mini, &event);
    }
    RunLoopFor(30);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.GetDockedSide(), DWORD { CBRS_ALIGN_LEFT });
    EXPECT_EQ(w->window(), window);
    EXPECT_FALSE(bar.GetGripperRect().IsRectEmpty()) << "docked again, the bar has its gripper";
}
