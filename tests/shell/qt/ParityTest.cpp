// The floating bar's small frame on the Linux program, read from what each
// backend draws itself: each case here has a twin of the same name in
// tests/shell/win32/ParityTest.cpp, both carry the label `behaviour`, and both
// programs must pass them. The rest of the behaviour suite is written once
// (tests/shell/*.cpp).

#include <QMouseEvent>
#include <QWindow>

#include "AppFixture.h"
#include "app/AboutDlg.h"
#include "framework/qt/QtBridge.h"
#include "framework/qt/ToolBar.h"

namespace {

class ParityTest : public AppFixture {
protected:
    // A key as the keyboard gives it: to whichever window has the focus.
    static void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
};

} // namespace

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
