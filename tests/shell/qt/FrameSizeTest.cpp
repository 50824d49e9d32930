// The frame's size stays between what its bars need and the virtual desktop,
// as a resizable frame's does on Windows, whatever size it is asked for.

#include <QMenuBar>
#include <QScreen>

#include "tests/shell/qt/AppFixture.h"

namespace {

class FrameSize : public AppFixture {
protected:
    // The frame's parts from top to bottom, each below the one before.
    void ExpectBarsApart(const char* when) const
    {
        const QRect menu = MenuBar()->geometry();
        const QRect tool = Geometry(*ToolBar());
        const QRect view = Geometry(*View());
        const QRect status = Geometry(*StatusBar());
        EXPECT_LE(menu.bottom(), tool.top()) << when;
        EXPECT_LE(tool.bottom(), view.top()) << when;
        EXPECT_LE(view.bottom(), status.top()) << when;
        EXPECT_LE(status.bottom(), window->rect().bottom()) << when;
    }
};

TEST_F(FrameSize, StaysWithinTheVirtualDesktopAndKeepsRoomForItsBars)
{
    const QSize desktop = window->screen()->virtualSize();
    ASSERT_EQ(desktop, QSize(1600, 1200));
    const struct {
        QSize asked;
        const char* name;
    } cases[] = {
        { { 1400, 1000 }, "within the desktop" },
        { { 4000, 4000 }, "beyond the desktop" },
        { { 1700, 300 }, "wider than the desktop" },
        { { 50, 30 }, "below the smallest" },
        { { 0, 0 }, "nothing" },
        { { 900, 10 }, "lower than the bars" },
    };
    for (const auto& c : cases) {
        window->resize(c.asked);
        RunLoopFor(20);
        const QSize size = window->size();
        EXPECT_LE(size.width(), desktop.width()) << c.name;
        EXPECT_LE(size.height(), desktop.height()) << c.name;
        EXPECT_GE(size.width(), 136) << c.name << ": narrower than the caption's buttons";
        if (c.asked.boundedTo(desktop).expandedTo(window->minimumSize()) == c.asked) {
            EXPECT_EQ(size, c.asked) << c.name;
        }
        ExpectBarsApart(c.name);
    }
    // A bar docked at a side widens the smallest frame by its width.
    const int narrowest = window->minimumWidth();
    frame->DockControlBar(ToolBar(), AFX_IDW_DOCKBAR_LEFT);
    RunLoopFor(20);
    EXPECT_GE(window->minimumWidth(), std::max(narrowest, Geometry(*ToolBar()).width()));
}

} // namespace

namespace {

// Where the window system still refuses a window's backing store, Qt would
// say so on every paint while the window shows nothing: the program ends in
// one line instead, as it does for too little memory at start-up.
TEST(BackingStore, RefusedOneEndsTheProgramWithOneLine)
{
    // A fork of this process, whose folders this process removes: the
    // re-executing style would start the whole program again and leave its
    // temporary home behind when it ends.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            qWarning("failed to mmap segment from X server (12: Cannot allocate memory) for size 64000000");
            qWarning("QWidget::paintEngine: Should no longer be called");
            qWarning("QPainter::begin: Paint device returned engine == 0, type: 1");
        },
        testing::ExitedWithCode(1),
        "^[a-z_]+: not enough memory \\(no backing store for the window: failed to mmap segment from X server "
        "\\(12: Cannot allocate memory\\) for size 64000000\\)\n$");
}

} // namespace
