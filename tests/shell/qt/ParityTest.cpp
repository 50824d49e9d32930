// The floating bar's small frame on the Linux program: each case here has a
// twin of the same name in tests/shell/win32/ParityTest.cpp, and both
// programs must pass it. The rest of the rows where the two programs once
// differed are in the behaviour suite (tests/shell/*.cpp).

#include <QWindow>

#include "AppFixture.h"
#include "framework/qt/QtBridge.h"

namespace {

using ParityTest = AppFixture;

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
    GTEST_SKIP() << "the Linux small frame has no caption of its own: it takes the bar's top-left at the point it "
                    "floats at, with nothing above the bar";
}
