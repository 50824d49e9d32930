// The program as its users find it on the Qt backend's desktop: what a
// re-layout leaves on the screen, the outline of a dragged bar, the floating
// bar's small frame, the keyboard on the menu bar, greyed items highlighted.

#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "AppFixture.h"
#include "tests/shell/qt/PointerEvents.h"
#include "framework/core/FrameLayout.h"
#include "framework/qt/WndWidget.h"

namespace {

using qtshell::DragOutline;
using qtshell::SendMouse;

QPoint GripperCentre(CToolBar& bar)
{
    const CRect grip = bar.GetGripperRect();
    return QPoint { grip.left + grip.Width() / 2, grip.top + grip.Height() / 2 };
}

class DesktopTest : public AppFixture {
protected:
    // Presses the gripper, moves to `to` (a point of the frame) and lets go.
    void DragBarTo(QPoint to)
    {
        CToolBar& bar = *ToolBar();
        QWidget* w = AfxWidgetOf(bar);
        const QPoint from = w->mapToGlobal(GripperCentre(bar));
        const QPoint target = window->mapToGlobal(to);
        SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(w, QEvent::MouseMove, target, Qt::LeftButton);
        SendMouse(w, QEvent::MouseButtonRelease, target, Qt::NoButton);
        RunLoopFor(20);
    }
    // The frame's pixels as the screen shows them (the backing store), not
    // as a fresh rendering would draw them.
    QImage OnScreen() const { return window->screen()->grabWindow(window->winId()).toImage(); }
};

} // namespace

TEST_F(DesktopTest, ViewIsErasedWhereAMoveOfTheToolBarUncoversIt)
{
    // A view larger than the canvas, so that the view's own background shows
    // right of and below it.
    const QSize original = window->size();
    window->resize(1400, 1000);
    RunLoopFor(50);
    QWidget* view = AfxWidgetOf(*View());
    // Edits made as the view's handler sees them; the pointer plays no part here.
    View()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(300, 300));
    RunLoopFor(150);
    const auto expectNoGhost = [&](const char* when) {
        const QImage shot = OnScreen();
        const QRect v = view->geometry();
        // Beside the canvas (1024 wide, inside the view's 2-pixel edge).
        const QPoint reference { v.left() + 2 + 1030, v.top() + 2 + 800 };
        const QRgb background = shot.pixel(reference);
        int wrong = 0;
        for (int y = v.top() + 4; y < v.top() + 700; y += 3) {
            for (int x = v.left() + 2 + 1026; x < v.right() - 3; ++x)
                wrong += shot.pixel(x, y) != background;
        }
        EXPECT_EQ(wrong, 0) << when << ": pixels beside the canvas are not the view's background";
    };
    struct Move {
        UINT from;
        UINT to;
    } moves[] = { { AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT }, { AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM } };
    for (const Move& m : moves) {
        frame->DockControlBar(ToolBar(), m.from);
        RunLoopFor(50);
        frame->DockControlBar(ToolBar(), m.to);
        RunLoopFor(50);
        expectNoGhost("after the move");
        // An edit repaints the canvas alone; what lies beside it must stay clean.
        View()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(500, 400));
        RunLoopFor(150);
        expectNoGhost("after an edit");
    }
    window->resize(original);
    RunLoopFor(50);
}

TEST_F(DesktopTest, OutlineFollowsTheDraggedBarUntilItIsDropped)
{
    CToolBar& bar = *ToolBar();
    QWidget* w = AfxWidgetOf(bar);
    const QPoint held = GripperCentre(bar);
    const QPoint from = w->mapToGlobal(held);
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    EXPECT_EQ(DragOutline(), nullptr) << "an outline before the pointer moved";
    struct Step {
        QPoint to;
        CSize size; // the bar's size where it would land
    } steps[] = {
        { Geometry(*View()).center(), bar.CalcFixedLayout(FALSE, TRUE) },
        { QPoint { 3, Geometry(*View()).center().y() }, bar.CalcFixedLayout(FALSE, FALSE) },
    };
    for (const Step& step : steps) {
        const QPoint global = window->mapToGlobal(step.to);
        SendMouse(w, QEvent::MouseMove, global, Qt::LeftButton);
        QWidget* outline = DragOutline();
        ASSERT_NE(outline, nullptr);
        // The point the bar was held by stays under the pointer.
        EXPECT_EQ(outline->geometry(), QRect(global - held, QSize(step.size.cx, step.size.cy)));
    }
    SendMouse(w, QEvent::MouseButtonRelease, window->mapToGlobal(steps[1].to), Qt::NoButton);
    EXPECT_EQ(DragOutline(), nullptr);
    EXPECT_EQ(bar.GetDockedSide(), DWORD { CBRS_ALIGN_LEFT });
}

// The small frame's own geometry and caption on this backend; placing,
// clicks and docking back are in tests/shell.
TEST_F(DesktopTest, FloatingBarsSmallFrameLiesAtThePointAndHasTheBarsEmptyCaption)
{
    CToolBar& bar = *ToolBar();
    frame->FloatControlBar(&bar, CPoint { 220, 180 });
    RunLoopFor(20);
    QWidget* mini = AfxWidgetOf(bar)->window();
    ASSERT_NE(mini, window);
    // The bar takes the point; the small frame's caption and edge lie above
    // and around it.
    EXPECT_EQ(AfxWidgetOf(bar)->mapToGlobal(QPoint { 0, 0 }), QPoint(220, 180));
    EXPECT_TRUE(mini->geometry().contains(QRect { QPoint { 220, 180 }, AfxWidgetOf(bar)->size() }));
    EXPECT_LT(mini->geometry().top(), 180);
    const QRect placed = mini->geometry();
    // Its caption is the bar's own text, which is empty, not the program's id.
    EXPECT_EQ(mini->windowTitle(), QString {});

    const QPoint caption = HandleOf(bar).global;
    for (int click = 0; click < 3; ++click) {
        SendMouse(mini, QEvent::MouseButtonPress, caption, Qt::LeftButton);
        SendMouse(mini, QEvent::MouseButtonRelease, caption, Qt::NoButton);
    }
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(mini->geometry(), placed);

    // Dragged by its caption over the view, the small frame goes with the
    // pointer, which keeps its place on the caption.
    const QPoint over = window->mapToGlobal(Geometry(*View()).center());
    SendMouse(mini, QEvent::MouseButtonPress, caption, Qt::LeftButton);
    SendMouse(mini, QEvent::MouseMove, over, Qt::LeftButton);
    SendMouse(mini, QEvent::MouseButtonRelease, over, Qt::NoButton);
    RunLoopFor(20);
    ASSERT_TRUE(bar.IsFloating());
    ASSERT_EQ(AfxWidgetOf(bar)->window(), mini);
    EXPECT_EQ(mini->geometry(), placed.translated(over - caption));

    // The close box at the caption's right end hides the bar, which the View
    // item shows again where it was.
    // The small frame says where its close box lies as Windows' does: the
    // caption's row, read from its right end.
    CWnd* small = static_cast<afx::WndWidget*>(mini)->Owner();
    const int y = mini->mapFromGlobal(HandleOf(bar).global).y();
    const auto hitAt = [&](int x) {
        const QPoint global = mini->mapToGlobal(QPoint { x, y });
        return small->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y()));
    };
    int closeX = mini->width() - 1;
    while (closeX > 0 && hitAt(closeX) != HTCLOSE)
        --closeX;
    EXPECT_GT(closeX, mini->width() / 2);
    EXPECT_LT(y, AfxWidgetOf(bar)->geometry().top());
    const QPoint closeBox = mini->mapToGlobal(QPoint { closeX, y });
    SendMouse(mini, QEvent::MouseButtonPress, closeBox, Qt::LeftButton);
    EXPECT_TRUE(bar.IsVisible()) << "the close box closes on the release";
    SendMouse(mini, QEvent::MouseButtonRelease, closeBox, Qt::NoButton);
    RunLoopFor(20);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_TRUE(bar.IsFloating());
    Item(ID_VIEW_TOOLBAR)->trigger();
    RunLoopFor(20);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(mini->geometry(), placed.translated(over - caption));

    const QPoint moved = HandleOf(bar).global;
    SendMouse(mini, QEvent::MouseButtonPress, moved, Qt::LeftButton);
    SendMouse(mini, QEvent::MouseButtonRelease, moved, Qt::NoButton);
    SendMouse(mini, QEvent::MouseButtonDblClick, moved, Qt::LeftButton);
    SendMouse(mini, QEvent::MouseButtonRelease, moved, Qt::NoButton);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.GetDockedSide(), DWORD { CBRS_ALIGN_TOP });
    EXPECT_EQ(AfxWidgetOf(bar)->window(), window);
}

TEST_F(DesktopTest, GreyedEditItemsAreHighlightedWithTheirPrompts)
{
    const struct {
        UINT id;
        const char* prompt;
    } items[] = {
        { ID_EDIT_UNDO, "直前に行った動作を元に戻す" },
        { ID_EDIT_CUT, "選択範囲を切り取ってクリップボードに保存" },
        { ID_EDIT_COPY, "選択範囲をコピーしてクリップボードに保存" },
        { ID_EDIT_PASTE, "クリップボードの内容を貼り付け" },
    };
    QMenu* menu = OpenMenuOf(ID_EDIT_CUT);
    ASSERT_NE(menu, nullptr);
    for (const auto& item : items) {
        QAction* action = Item(item.id);
        ASSERT_FALSE(action->isEnabled());
        QTest::mouseMove(menu, menu->actionGeometry(action).center());
        RunLoopFor(30);
        EXPECT_EQ(menu->activeAction(), action) << item.prompt;
        EXPECT_EQ(PaneText(0), QString { item.prompt });
    }
    // Highlighted is not chosen: Enter on a greyed item does nothing.
    QTest::keyClick(menu, Qt::Key_Return);
    RunLoopFor(30);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    menu->hide();
    EXPECT_EQ(PaneText(0), QString { "準備完了" });
}

TEST_F(DesktopTest, AltOrF10PutsTheKeyboardOnTheMenuBarAndEscGoesBackOneStep)
{
    QWindow* handle = window->windowHandle();
    const struct {
        const char* name;
        std::function<void()> press;
    } keys[] = {
        { "Alt",
            [&] {
                QTest::keyPress(handle, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(handle, Qt::Key_Alt, Qt::AltModifier);
            } },
        { "F10", [&] { QTest::keyClick(handle, Qt::Key_F10); } },
    };
    QAction* file = MenuBar()->actions().at(0);
    QAction* edit = MenuBar()->actions().at(1);
    for (const auto& key : keys) {
        key.press();
        RunLoopFor(30);
        // The first title is highlighted, no menu opens.
        EXPECT_EQ(MenuBar()->activeAction(), file) << key.name;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << key.name;
        QTest::keyClick(handle, Qt::Key_Right);
        QTest::keyClick(handle, Qt::Key_Down);
        RunLoopFor(30);
        EXPECT_EQ(QApplication::activePopupWidget(), edit->menu()) << key.name;
        // Esc closes the menu and leaves its title highlighted...
        QTest::keyClick(edit->menu()->windowHandle(), Qt::Key_Escape);
        RunLoopFor(30);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << key.name;
        EXPECT_EQ(MenuBar()->activeAction(), edit) << key.name;
        // ...and a second Esc gives the keyboard back to the view.
        QTest::keyClick(handle, Qt::Key_Escape);
        RunLoopFor(30);
        EXPECT_EQ(MenuBar()->activeAction(), nullptr) << key.name;
        EXPECT_EQ(CWnd::GetFocus(), View()) << key.name;
    }
}
