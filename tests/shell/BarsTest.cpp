// The program's toolbar and status bar on either backend: buttons, tooltips
// and prompts, the panes, docking on each side by the API and by the
// gripper, floating, and docking back.

#include <algorithm>
#include <string>

#include "framework/core/FloatingFrame.h"
#include "framework/core/FrameLayout.h"
#include "res/resource.h"
#include "tests/shell/ShellFixture.h"

namespace {

constexpr int kAbout = 4; // the About button's index
constexpr int kCopy = 1;
// Between two clicks, longer than either system's double-click time.
constexpr int kApartFromADoubleClick = 800;

class ShellBars : public Shell {
protected:
    void ExpectViewBesideTheBar(const char* when)
    {
        const CRect bar = InFrame(*ToolBar());
        const CRect view = InFrame(*View());
        const CRect client = Client();
        const int top = shell::ClientTop(*frame);
        const int bottom = InFrame(*StatusBar()).top;
        switch (ToolBar()->GetDockedSide()) {
        case CBRS_ALIGN_LEFT:
            EXPECT_EQ(bar.left, 0) << when;
            EXPECT_EQ(view, (CRect { bar.right, top, client.right, bottom })) << when;
            break;
        case CBRS_ALIGN_RIGHT:
            EXPECT_EQ(bar.right, client.right) << when;
            EXPECT_EQ(view, (CRect { 0, top, bar.left, bottom })) << when;
            break;
        case CBRS_ALIGN_TOP:
            EXPECT_EQ(bar.top, top) << when;
            EXPECT_EQ(view, (CRect { 0, bar.bottom, client.right, bottom })) << when;
            break;
        case CBRS_ALIGN_BOTTOM:
            // Between the view and the status bar.
            EXPECT_EQ(bar.bottom, bottom) << when;
            EXPECT_EQ(view, (CRect { 0, top, client.right, bar.top })) << when;
            break;
        default:
            // Floating: the view has all of it.
            EXPECT_EQ(view, (CRect { 0, top, client.right, bottom })) << when;
            break;
        }
        const bool vertical
            = ToolBar()->GetDockedSide() == CBRS_ALIGN_LEFT || ToolBar()->GetDockedSide() == CBRS_ALIGN_RIGHT;
        if (!ToolBar()->IsFloating()) {
            EXPECT_EQ(bar.Height() > bar.Width(), vertical) << when;
        }
    }

    // Floats the bar by a drag into the middle of the view.
    void FloatByDrag()
    {
        const CRect area = Client();
        DragBarTo(CPoint { area.right / 2, area.bottom / 2 });
    }
};

TEST_F(ShellBars, ClickingAnEnabledButtonRunsItsCommand)
{
    theApp.OnIdle(0);
    bool sawAbout = false;
    shell::WhenModal about { frame, [&](const shell::Box& box) {
                                sawAbout = true;
                                shell::ClickButton(box, "OK");
                            } };
    const CPoint button = ButtonCentre(kAbout);
    shell::PointAt(button);
    shell::ClickAt(button);
    shell::RunUntil([&] { return sawAbout; });
    EXPECT_TRUE(sawAbout);
}

TEST_F(ShellBars, ButtonsShowTheirTooltipAndPromptUnderThePointerOnEachSide)
{
    const std::string about = "プログラム情報、バージョン、著作権を表示します。";
    const std::string copy = "選択範囲をコピーしてクリップボードに保存";
    EXPECT_EQ(Pane(0), "準備完了");
    for (const UINT side :
        { AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM }) {
        SCOPED_TRACE(side);
        frame->DockControlBar(ToolBar(), side);
        shell::RunFor(50);
        shell::PointAt(ButtonCentre(kAbout));
        shell::RunUntil([&] { return Pane(0) == about; });
        EXPECT_EQ(Pane(0), about);
        // A greyed button still says what it would do.
        shell::PointAt(ButtonCentre(kCopy));
        shell::RunUntil([&] { return Pane(0) == copy; });
        EXPECT_EQ(Pane(0), copy);
        EXPECT_EQ(shell::ToolTipOf(*ToolBar(), kAbout), "バージョン情報");
        // Off the bar, the message pane is idle again.
        shell::PointAt(OnScreen(Client().right / 2, Client().bottom / 2));
        shell::RunUntil([&] { return Pane(0) == "準備完了"; });
        EXPECT_EQ(Pane(0), "準備完了");
    }
}

TEST_F(ShellBars, StatusBarHasAStretchingMessagePaneAndTheLockPanesAtTheRightAndLiesAtTheBottom)
{
    CStatusBar& status = *StatusBar();
    ASSERT_EQ(status.GetCount(), 4);
    const UINT ids[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(status.GetItemID(i), ids[i]) << i;
    CRect panes[4];
    for (int i = 0; i < 4; ++i)
        status.GetItemRect(i, &panes[i]);
    for (int i = 1; i < 4; ++i) {
        EXPECT_LT(panes[i - 1].right, panes[i].left + 1) << i;
        EXPECT_GT(panes[i].Width(), 0) << i;
    }
    CRect client;
    status.GetClientRect(&client);
    EXPECT_GE(panes[3].right, client.right - 20);
    // The message pane takes what the indicators leave.
    EXPECT_GT(panes[0].Width(), client.right / 2);
    EXPECT_GT(panes[0].Width(), panes[1].Width() * 5);

    const CRect bar = InFrame(status);
    EXPECT_EQ(bar.bottom, Client().bottom);
    EXPECT_EQ(bar.Width(), Client().right);
}

TEST_F(ShellBars, LockPanesFollowTheKeyboardState)
{
    struct Case {
        bool caps, num, scroll;
    } cases[] = { { true, false, false }, { false, true, false }, { false, false, true }, { true, true, true },
        { false, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caps) + std::to_string(c.num) + std::to_string(c.scroll));
        if (!shell::SetLockKeys(c.caps, c.num, c.scroll))
            GTEST_SKIP() << shell::Backend() << " here has no keyboard indicators to set (the Xvfb end-to-end test "
                         << "toggles Caps Lock)";
        theApp.OnIdle(0);
        EXPECT_EQ(Pane(1), c.caps ? "CAP" : "");
        EXPECT_EQ(Pane(2), c.num ? "NUM" : "");
        EXPECT_EQ(Pane(3), c.scroll ? "SCRL" : "");
    }
    shell::SetLockKeys(false, false, false);
}

TEST_F(ShellBars, ToolBarDocksOnEachSideAndFloatsByTheFramesCallsAndTheViewTakesTheRest)
{
    CToolBar& bar = *ToolBar();
    const struct {
        UINT id;
        DWORD side;
    } sides[] = { { AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT }, { AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT },
        { AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM }, { AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP } };
    for (const auto& s : sides) {
        frame->DockControlBar(&bar, s.id);
        shell::RunFor(20);
        EXPECT_FALSE(bar.IsFloating());
        EXPECT_EQ(bar.GetDockedSide(), s.side);
        EXPECT_EQ(bar.GetParent(), frame);
        ExpectViewBesideTheBar("docked by the frame");
    }
    frame->FloatControlBar(&bar, CPoint { 220, 180 });
    shell::RunFor(20);
    EXPECT_TRUE(bar.IsFloating());
    ExpectViewBesideTheBar("floated by the frame");
    // The small frame is placed by its client area, where the bar lies.
    CRect placed;
    bar.GetWindowRect(&placed);
    EXPECT_EQ(placed.left, 220);
    EXPECT_EQ(placed.top, 180);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    shell::RunFor(20);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(shell::FloatingFrameOf(bar), shell::Window { 0 });
    ExpectViewBesideTheBar("docked again");
}

// Where the pointer lets go, in the frame's client area, and where the bar lies then.
TEST_F(ShellBars, GripperDragDocksOnTheSideWhoseBandTheDropIsInWithTheOutlineOnTheWay)
{
    struct Case {
        const char* name;
        std::function<CPoint(CRect view, CRect status, int top)> at;
        DWORD side; // 0 floats
    } cases[] = {
        { "the view's left edge",
            [](CRect v, CRect, int) {
                return CPoint { v.left + 4, Centre(v).y };
            },
            CBRS_ALIGN_LEFT },
        { "the view's right edge",
            [](CRect v, CRect, int) {
                return CPoint { v.right - 4, Centre(v).y };
            },
            CBRS_ALIGN_RIGHT },
        { "the status bar", [](CRect, CRect s, int) { return Centre(s); }, CBRS_ALIGN_BOTTOM },
        { "the top of the client area",
            [](CRect v, CRect, int top) {
                return CPoint { Centre(v).x, top + 3 };
            },
            CBRS_ALIGN_TOP },
        { "the middle", [](CRect v, CRect, int) { return Centre(v); }, 0 },
        { "above the band over the status bar",
            [](CRect v, CRect, int) {
                return CPoint { Centre(v).x, v.bottom - afx::kDockBand - 4 };
            },
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->DockControlBar(ToolBar(), AFX_IDW_DOCKBAR_TOP);
        shell::RunFor(20);
        const CPoint to = c.at(InFrame(*View()), InFrame(*StatusBar()), shell::ClientTop(*frame));
        const CRect outline = DragBarTo(to);
        // The outline showed where the bar would land, under the pointer.
        EXPECT_FALSE(outline.IsRectEmpty());
        EXPECT_TRUE(outline.PtInRect(OnScreen(to.x, to.y)));
        const bool vertical = c.side == CBRS_ALIGN_LEFT || c.side == CBRS_ALIGN_RIGHT;
        EXPECT_EQ(outline.Height() > outline.Width(), vertical);
        EXPECT_FALSE(shell::OutlineShown()) << "an outline after the drop";

        EXPECT_EQ(ToolBar()->GetDockedSide(), c.side);
        EXPECT_EQ(ToolBar()->IsFloating() != FALSE, c.side == 0);
        EXPECT_EQ(shell::FloatingFrameOf(*ToolBar()) != 0, c.side == 0);
        if (c.side != 0) {
            EXPECT_EQ(ToolBar()->GetParent(), frame);
        }
        ExpectViewBesideTheBar("after the drop");
    }
}

TEST_F(ShellBars, TheOutlineHasTheSizeTheBarWouldTakeAndKeepsTheHeldPointUnderThePointer)
{
    CToolBar& bar = *ToolBar();
    struct Case {
        const char* where;
        bool horizontal; // the bar's shape where it would land
    } cases[] = { { "the middle", true }, { "the left edge", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
        shell::RunFor(20);
        CRect before;
        bar.GetWindowRect(&before);
        const CPoint grip = GripperCentre();
        const CPoint held { grip.x - before.left, grip.y - before.top };
        const CRect view = InFrame(*View());
        const CPoint to = c.horizontal ? Centre(view) : CPoint { 3, Centre(view).y };
        const CSize size = bar.CalcFixedLayout(FALSE, c.horizontal ? TRUE : FALSE);
        const CRect outline = DragBarTo(to);
        const CPoint pointer = OnScreen(to.x, to.y);
        EXPECT_EQ(outline,
            (CRect {
                pointer.x - held.x, pointer.y - held.y, pointer.x - held.x + size.cx, pointer.y - held.y + size.cy }));
    }
}

TEST_F(ShellBars, ABarDroppedAtTheViewsBottomEdgeDocksBetweenTheViewAndTheStatusBar)
{
    const CRect view = InFrame(*View());
    DragBarTo(CPoint { Centre(view).x, view.bottom - 4 });
    EXPECT_EQ(ToolBar()->GetDockedSide(), DWORD { CBRS_ALIGN_BOTTOM });
    ExpectViewBesideTheBar("dropped at the view's bottom edge");
}

TEST_F(ShellBars, AClickOnTheGripperMovesNothing)
{
    const CRect before = InFrame(*ToolBar());
    for (int click = 0; click < 2; ++click) {
        shell::ClickAt(GripperCentre());
        shell::RunFor(kApartFromADoubleClick);
    }
    EXPECT_FALSE(ToolBar()->IsFloating());
    EXPECT_EQ(ToolBar()->GetDockedSide(), DWORD { CBRS_ALIGN_TOP });
    EXPECT_EQ(InFrame(*ToolBar()), before);
}

TEST_F(ShellBars, FloatingBarLivesInASmallFrameOfTheFramesAndStillRoutesAndUpdates)
{
    CToolBar& bar = *ToolBar();
    FloatByDrag();
    ASSERT_TRUE(bar.IsFloating());
    const shell::Window mini = shell::FloatingFrameOf(bar);
    ASSERT_NE(mini, shell::Window { 0 });
    EXPECT_TRUE(shell::IsOwnedBy(mini, *frame));
    EXPECT_TRUE(shell::IsShown(mini));
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(shell::VisibleTopLevelCount(), 2);
    // The frame still routes and updates the floating bar.
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &bar);
    theApp.OnIdle(0);
    EXPECT_FALSE(bar.IsButtonEnabled(0));
    EXPECT_TRUE(bar.IsButtonEnabled(kAbout));
    ExpectViewBesideTheBar("floating");

    // Hidden and shown again from the View menu.
    shell::Choose(*frame, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(shell::IsShown(mini));
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(shell::StateWhenOpened(*frame, ID_VIEW_TOOLBAR).checked);
    shell::Choose(*frame, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(shell::IsShown(mini));
    EXPECT_TRUE(bar.IsVisible());

    // The floating bar has no gripper, and a click on its caption leaves it
    // where it is.
    EXPECT_TRUE(bar.GetGripperRect().IsRectEmpty());
    CRect before;
    bar.GetWindowRect(&before);
    for (int click = 0; click < 2; ++click) {
        shell::ClickAt(shell::CaptionCentre(bar));
        shell::RunFor(kApartFromADoubleClick);
    }
    CRect after;
    bar.GetWindowRect(&after);
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(after, before);
}

TEST_F(ShellBars, ADoubleClickOnAFloatingBarsCaptionDocksItBackOnItsLastSide)
{
    CToolBar& bar = *ToolBar();
    for (const DWORD side : { DWORD { CBRS_ALIGN_TOP }, DWORD { CBRS_ALIGN_LEFT } }) {
        SCOPED_TRACE(side);
        if (side == CBRS_ALIGN_LEFT) {
            DragBarTo(CPoint { 4, Client().bottom / 2 });
            ASSERT_EQ(bar.GetDockedSide(), side);
        }
        FloatByDrag();
        ASSERT_TRUE(bar.IsFloating());
        const shell::Window mini = shell::FloatingFrameOf(bar);
        shell::DoubleClickAt(shell::CaptionCentre(bar));
        shell::RunUntil([&] { return !bar.IsFloating(); });
        EXPECT_FALSE(bar.IsFloating());
        EXPECT_EQ(bar.GetDockedSide(), side);
        EXPECT_EQ(bar.GetParent(), frame);
        shell::RunUntil([&] { return !shell::Exists(mini); });
        EXPECT_FALSE(shell::Exists(mini)) << "the small frame goes";
        ExpectViewBesideTheBar("docked back");
    }
}

TEST_F(ShellBars, TheSmallFramesCloseCommandHidesTheBarAndKeepsItFloating)
{
    // The window menu's Close (and the close box, which sends it) asks the
    // small frame to close, which hides the bar.
    FloatByDrag();
    ASSERT_TRUE(ToolBar()->IsFloating());
    afx::FloatingFrame* small = afx::FloatingFrame::Of(*ToolBar());
    ASSERT_NE(small, nullptr);
    const shell::Window mini = shell::FloatingFrameOf(*ToolBar());
    small->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    shell::RunUntil([&] { return !ToolBar()->IsVisible(); });
    EXPECT_FALSE(ToolBar()->IsVisible());
    EXPECT_TRUE(ToolBar()->IsFloating());
    EXPECT_TRUE(shell::Exists(mini));
    frame->ShowControlBar(ToolBar(), TRUE, FALSE);
    EXPECT_TRUE(ToolBar()->IsVisible());
    EXPECT_TRUE(shell::IsShown(mini));
}

TEST_F(ShellBars, ClosingTheFrameWhileTheBarFloatsTakesItsSmallFrameAlong)
{
    FloatByDrag();
    ASSERT_TRUE(ToolBar()->IsFloating());
    const shell::Window mini = shell::FloatingFrameOf(*ToolBar());
    frame->DestroyWindow();
    shell::RunFor(50);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_FALSE(shell::Exists(mini));
    EXPECT_EQ(shell::VisibleTopLevelCount(), 0);
}

TEST_F(ShellBars, AFloatingBarDestroyedOnItsOwnClosesItsSmallFrame)
{
    FloatByDrag();
    ASSERT_TRUE(ToolBar()->IsFloating());
    const shell::Window mini = shell::FloatingFrameOf(*ToolBar());
    ToolBar()->DestroyWindow();
    shell::RunFor(50);
    EXPECT_FALSE(shell::Exists(mini));
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), nullptr);
    // Idle updates and layout go on without it.
    theApp.OnIdle(0);
    frame->RecalcLayout();
    EXPECT_NE(Pane(0), "");
    EXPECT_EQ(InFrame(*View()).top, shell::ClientTop(*frame));
}

TEST_F(ShellBars, EscapeEndsADragWhereItBegan)
{
    const CWnd* keyboard = CWnd::GetFocus();
    const CRect before = InFrame(*ToolBar());
    const CPoint left = OnScreen(4, Client().bottom / 2);
    ASSERT_TRUE(shell::HoldAndMoveTo(GripperCentre(), left)) << "no outline on the way";
    shell::PressKeys({ shell::key::kEscape });
    EXPECT_TRUE(shell::RunUntil([] { return !shell::DragUnderWay(); })) << "the drag goes on after Esc";
    shell::ReleaseAt(left);
    shell::RunFor(200);
    EXPECT_FALSE(ToolBar()->IsFloating());
    EXPECT_EQ(ToolBar()->GetDockedSide(), DWORD { CBRS_ALIGN_TOP });
    EXPECT_EQ(InFrame(*ToolBar()), before);
    EXPECT_EQ(CWnd::GetFocus(), keyboard) << "the keyboard is not back where it was before the drag";
    // The next drag is a drag again.
    DragBarTo(CPoint { 4, Client().bottom / 2 });
    shell::RunUntil([&] { return ToolBar()->GetDockedSide() == CBRS_ALIGN_LEFT; });
    EXPECT_EQ(ToolBar()->GetDockedSide(), DWORD { CBRS_ALIGN_LEFT });
    EXPECT_EQ(CWnd::GetFocus(), keyboard) << "the keyboard is not back where it was before the drop";
}

TEST_F(ShellBars, EscapeEndsADragOfAFloatingBarByItsCaptionWhereItBegan)
{
    CToolBar& bar = *ToolBar();
    frame->FloatControlBar(&bar, CPoint { 300, 300 });
    ASSERT_TRUE(shell::RunUntil([&] { return shell::IsShown(shell::FloatingFrameOf(bar)); }));
    shell::RunFor(100);
    CRect before;
    bar.GetWindowRect(&before);
    const CPoint left = OnScreen(4, Client().bottom / 2);
    ASSERT_TRUE(shell::HoldAndMoveTo(shell::CaptionCentre(bar), left)) << "no outline on the way";
    shell::PressKeys({ shell::key::kEscape });
    EXPECT_TRUE(shell::RunUntil([] { return !shell::DragUnderWay(); })) << "the drag goes on after Esc";
    shell::ReleaseAt(left);
    shell::RunFor(200);
    CRect after;
    bar.GetWindowRect(&after);
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(after, before);
}

TEST_F(ShellBars, ADragEndsWhereItBeganWhenAnotherWindowTakesThePointer)
{
    const CRect before = InFrame(*ToolBar());
    const CPoint left = OnScreen(4, Client().bottom / 2);
    ASSERT_TRUE(shell::HoldAndMoveTo(GripperCentre(), left)) << "no outline on the way";
    shell::TakePointer(View());
    EXPECT_TRUE(shell::RunUntil([] { return !shell::OutlineShown(); })) << "the drag goes on without the pointer";
    shell::TakePointer(nullptr);
    shell::ReleaseAt(left);
    shell::RunFor(200);
    EXPECT_FALSE(ToolBar()->IsFloating());
    EXPECT_EQ(ToolBar()->GetDockedSide(), DWORD { CBRS_ALIGN_TOP });
    EXPECT_EQ(InFrame(*ToolBar()), before);
}

TEST_F(ShellBars, ABarDownASideDrawsItsSeparatorsAcrossIt)
{
    CToolBar& bar = *ToolBar();
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    shell::RunFor(20);
    CRect client;
    bar.GetClientRect(&client);
    const COLORREF faceRef = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t face = (std::uint32_t { GetRValue(faceRef) } << 16)
        | (std::uint32_t { GetGValue(faceRef) } << 8) | GetBValue(faceRef);
    struct Separator {
        int index;
        int top, bottom; // the rows between the buttons before and after it, in the bar's client area
        int widest { 0 }; // the most drawn-on of those rows' pixels
    };
    std::vector<Separator> separators;
    for (int i = 1; i + 1 < bar.GetCount(); ++i) {
        if (bar.GetItemID(i) != ID_SEPARATOR)
            continue;
        POINT ends[2] { { 0, ButtonRect(i - 1).bottom }, { 0, ButtonRect(i + 1).top } };
        bar.ScreenToClient(&ends[0]);
        bar.ScreenToClient(&ends[1]);
        separators.push_back({ i, static_cast<int>(ends[0].y), static_cast<int>(ends[1].y) });
    }
    ASSERT_FALSE(separators.empty());
    const auto allDrawnAcross = [&] {
        const std::vector<std::uint32_t> shown = shell::Picture(bar);
        if (shown.size() != static_cast<std::size_t>(client.Width()) * client.Height())
            return false;
        bool across = true;
        for (Separator& s : separators) {
            s.widest = 0;
            for (int y = std::max(s.top, 0); y < std::min(s.bottom, client.Height()); ++y) {
                const auto row = shown.begin() + static_cast<std::ptrdiff_t>(y) * client.Width();
                const int drawn = static_cast<int>(
                    std::count_if(row, row + client.Width(), [&](std::uint32_t p) { return (p & 0xFFFFFF) != face; }));
                s.widest = std::max(s.widest, drawn);
            }
            across = across && s.widest >= client.Width() * 3 / 4;
        }
        return across;
    };
    // Until the bar has been painted on its new side.
    shell::RunUntil(allDrawnAcross, 3000);
    for (const Separator& s : separators) {
        EXPECT_GE(s.widest, client.Width() * 3 / 4) << "separator " << s.index << " in rows " << s.top << " to "
                                                    << s.bottom << " of a bar " << client.Width() << " wide";
    }
}

TEST_F(ShellBars, AFloatingBarShowsItsTooltipsAndPrompts)
{
    frame->FloatControlBar(ToolBar(), CPoint { 300, 300 });
    shell::RunUntil([&] { return shell::IsShown(shell::FloatingFrameOf(*ToolBar())); });
    shell::RunFor(100);
    const std::string prompt = "プログラム情報、バージョン、著作権を表示します。";
    shell::PointAt(ButtonCentre(kAbout));
    EXPECT_TRUE(shell::RunUntil([&] { return Pane(0) == prompt; })) << Pane(0);
    EXPECT_EQ(shell::ToolTipOf(*ToolBar(), kAbout), "バージョン情報");
}

} // namespace
