// The program's toolbar and status bar on the real system: the common
// controls under the framework, docking done by the framework, and input
// through the system's own input path.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/TestHooks.h"
#include "framework/win32/Dock.h"
#include "framework/win32/Text.h"
#include "res/resource.h"
#include "tests/win32/ProgramFixture.h"
#include "tests/win32/Pump.h"

namespace {

// A move of the pointer to a screen point through the input path.
void MoveThrough(POINT at)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    SendInput(1, &input, sizeof input);
}

bool CursorAt(POINT at)
{
    POINT now {};
    GetCursorPos(&now);
    return now.x == at.x && now.y == at.y;
}

// Moves the pointer there and lets the windows see it. Under load the X
// server's echo of an earlier move can arrive late and take the pointer back:
// the move is sent again until the pointer stays.
void PointAt(POINT at)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        MoveThrough(at);
        if (PumpUntil([&] { return CursorAt(at); }, 1000)) {
            PumpFor(100);
            if (CursorAt(at))
                return;
        }
    }
}

// Button events at a screen point, in one SendInput: each carries the point,
// so that a late echo of an earlier move cannot put it elsewhere, and a
// double-click's halves keep their timing however busy the machine is.
void ButtonsAt(POINT at, std::initializer_list<DWORD> buttons)
{
    std::vector<INPUT> inputs;
    for (DWORD flags : buttons) {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class BarsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        toolBar = dynamic_cast<CToolBar*>(frame->GetControlBar(AFX_IDW_TOOLBAR));
        statusBar = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR));
        ASSERT_NE(toolBar, nullptr);
        ASSERT_NE(statusBar, nullptr);
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        SetCursorPos(0, 0);
    }

    // What the native control shows in a pane.
    std::string NativePaneText(int index) const
    {
        wchar_t text[256] {};
        SendMessageW(statusBar->m_hWnd, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return afx::win32::Narrow(text);
    }

    // The centre of a toolbar button, on the screen.
    POINT ButtonCentre(UINT id) const
    {
        RECT r {};
        SendMessageW(toolBar->m_hWnd, TB_GETRECT, id, reinterpret_cast<LPARAM>(&r));
        POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ClientToScreen(toolBar->m_hWnd, &p);
        return p;
    }

    POINT GripperCentre() const
    {
        const CRect grip = toolBar->GetGripperRect();
        POINT p { (grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2 };
        ClientToScreen(toolBar->m_hWnd, &p);
        return p;
    }

    // The middle of a floating bar's caption, on the screen.
    POINT CaptionCentre() const
    {
        RECT r {};
        GetWindowRect(afx::win32::FloatingFrameOf(*toolBar), &r);
        return POINT { (r.left + r.right) / 2,
            r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2 };
    }

    // What the bar is dragged by: its gripper, or its caption while it floats.
    POINT HandleCentre() const { return toolBar->IsFloating() ? CaptionCentre() : GripperCentre(); }

    // A point of the frame's client area, on the screen.
    POINT InFrame(int x, int y) const
    {
        POINT p { x, y };
        ClientToScreen(hFrame, &p);
        return p;
    }

    RECT ClientRect() const
    {
        RECT r {};
        GetClientRect(hFrame, &r);
        return r;
    }

    // The bar's window in the frame's client coordinates.
    RECT BarInFrame() const
    {
        RECT r {};
        GetWindowRect(toolBar->m_hWnd, &r);
        MapWindowPoints(nullptr, hFrame, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // Presses on the gripper (the caption of a floating bar), moves through
    // `via` to `to`, and remembers the tracking rectangle just before the
    // release there.
    CRect DragGripperTo(POINT via, POINT to)
    {
        // A press lost to a late echo of the pointer is pressed again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const POINT grip = HandleCentre();
            PointAt(grip);
            ButtonsAt(grip, { MOUSEEVENTF_LEFTDOWN });
            if (PumpUntil([] { return GetCapture() != nullptr; }, 3000))
                break;
            ButtonsAt(grip, { MOUSEEVENTF_LEFTUP });
            PumpFor(100);
        }
        PointAt(via);
        // The last move the bar saw may be a late echo of an earlier one: the
        // move to the target is sent again until the outline follows it.
        for (int attempt = 0; attempt < 4; ++attempt) {
            PointAt(to);
            if (PumpUntil([&] { return afx::win32::TrackingRect().PtInRect(CPoint { to.x, to.y }); }, 2000))
                break;
        }
        const CRect tracking = afx::win32::TrackingRect();
        ButtonsAt(to, { MOUSEEVENTF_LEFTUP });
        PumpUntil([] { return GetCapture() == nullptr; });
        PumpFor(50);
        return tracking;
    }

    void DoubleClickAt(POINT at)
    {
        PointAt(at);
        ButtonsAt(at, { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
        PumpUntil([&] { return !toolBar->IsFloating(); });
        PumpFor(50);
    }

    CToolBar* toolBar { nullptr };
    CStatusBar* statusBar { nullptr };
};

TEST_F(BarsTest, ToolBarHasTheResourceButtonsAndGreysThoseWithoutHandler)
{
    struct Case {
        UINT id;
        bool enabled;
    } cases[] = {
        { ID_EDIT_CUT, false },
        { ID_EDIT_COPY, false },
        { ID_EDIT_PASTE, false },
        { ID_SEPARATOR, false },
        { ID_APP_ABOUT, true },
    };
    ASSERT_EQ(SendMessageW(toolBar->m_hWnd, TB_BUTTONCOUNT, 0, 0), 5);
    theApp.OnIdle(0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        TBBUTTON button {};
        SendMessageW(toolBar->m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(static_cast<UINT>(button.idCommand), cases[i].id);
        EXPECT_EQ(toolBar->GetItemID(i), cases[i].id);
        EXPECT_EQ((button.fsStyle & BTNS_SEP) != 0, cases[i].id == ID_SEPARATOR);
        EXPECT_EQ(toolBar->IsButtonEnabled(i) != FALSE, cases[i].enabled);
    }
    // Images one per button, in the bitmap's order.
    TBBUTTON about {};
    SendMessageW(toolBar->m_hWnd, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&about));
    EXPECT_EQ(about.iBitmap, 3);
    EXPECT_NE(GetWindowLongPtrW(toolBar->m_hWnd, GWL_STYLE) & TBSTYLE_FLAT, 0);
}

TEST_F(BarsTest, ClickingAnEnabledButtonRunsItsCommand)
{
    theApp.OnIdle(0);
    bool sawAbout = false;
    WhenDialog about { hFrame, [&](HWND dialog) {
                          sawAbout = true;
                          EndDialog(dialog, IDOK);
                      } };
    const POINT button = ButtonCentre(ID_APP_ABOUT);
    PointAt(button);
    ButtonsAt(button, { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
    PumpUntil([&] { return sawAbout; });
    EXPECT_TRUE(sawAbout);
}

TEST_F(BarsTest, ButtonsShowTheirTooltipAndPromptUnderThePointer)
{
    EXPECT_EQ(statusBar->GetPaneText(0), "準備完了");
    EXPECT_EQ(NativePaneText(0), "準備完了");
    const std::string about = "プログラム情報、バージョン、著作権を表示します。";
    PointAt(ButtonCentre(ID_APP_ABOUT));
    PumpUntil([&] { return statusBar->GetPaneText(0) == about; });
    EXPECT_EQ(statusBar->GetPaneText(0), about);
    EXPECT_EQ(NativePaneText(0), about);
    // A greyed button still says what it would do.
    const std::string copy = "選択範囲をコピーしてクリップボードに保存";
    PointAt(ButtonCentre(ID_EDIT_COPY));
    PumpUntil([&] { return statusBar->GetPaneText(0) == copy; });
    EXPECT_EQ(statusBar->GetPaneText(0), copy);

    PointAt(ButtonCentre(ID_APP_ABOUT));
    auto tips = reinterpret_cast<HWND>(SendMessageW(toolBar->m_hWnd, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }));
    wchar_t text[128] {};
    GetWindowTextW(tips, text, 128);
    EXPECT_EQ(afx::win32::Narrow(text), "バージョン情報");

    // Off the bar, the message pane is idle again.
    PointAt(InFrame(ClientRect().right / 2, ClientRect().bottom / 2));
    PumpUntil([&] { return statusBar->GetPaneText(0) == "準備完了"; });
    EXPECT_EQ(statusBar->GetPaneText(0), "準備完了");
}

TEST_F(BarsTest, LockKeyPanesFollowTheKeyboardState)
{
    struct Case {
        bool caps, num, scroll;
    } cases[] = { { true, false, false }, { false, true, false }, { false, false, true }, { true, true, true },
        { false, false, false } };
    BYTE saved[256] {};
    GetKeyboardState(saved);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caps) + std::to_string(c.num) + std::to_string(c.scroll));
        BYTE keys[256] {};
        std::copy(saved, saved + 256, keys);
        keys[VK_CAPITAL] = c.caps ? 1 : 0;
        keys[VK_NUMLOCK] = c.num ? 1 : 0;
        keys[VK_SCROLL] = c.scroll ? 1 : 0;
        SetKeyboardState(keys);
        theApp.OnIdle(0);
        EXPECT_EQ(statusBar->GetPaneText(1), c.caps ? "CAP" : "");
        EXPECT_EQ(statusBar->GetPaneText(2), c.num ? "NUM" : "");
        EXPECT_EQ(statusBar->GetPaneText(3), c.scroll ? "SCRL" : "");
        EXPECT_EQ(NativePaneText(1), c.caps ? "CAP" : "");
        EXPECT_EQ(NativePaneText(2), c.num ? "NUM" : "");
        EXPECT_EQ(NativePaneText(3), c.scroll ? "SCRL" : "");
    }
    SetKeyboardState(saved);
}

TEST_F(BarsTest, StatusPanesSitAtTheRightInTextWidthsAndTheBarAtTheBottom)
{
    RECT panes[4] {};
    for (int i = 0; i < 4; ++i)
        statusBar->GetItemRect(i, &panes[i]);
    for (int i = 1; i < 4; ++i) {
        EXPECT_LE(panes[i - 1].right, panes[i].left);
        EXPECT_GT(panes[i].right - panes[i].left, 0);
    }
    RECT client {};
    GetClientRect(statusBar->m_hWnd, &client);
    EXPECT_GE(panes[3].right, client.right - 20);
    // The message pane takes what the indicators leave.
    EXPECT_GT(panes[0].right - panes[0].left, client.right / 2);

    RECT bar {};
    GetWindowRect(statusBar->m_hWnd, &bar);
    MapWindowPoints(nullptr, hFrame, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.bottom, ClientRect().bottom);
    EXPECT_EQ(bar.right - bar.left, ClientRect().right);
}

// Where the pointer lets go, in the frame's client area, and where the bar lies then.
TEST_F(BarsTest, GripperDragDocksOnEachSideWithItsTrackingRectangle)
{
    struct Case {
        const char* name;
        double x, y; // fractions of the client area
        DWORD side;
    } cases[] = {
        { "left", 0.0, 0.5, CBRS_ALIGN_LEFT },
        { "right", 1.0, 0.5, CBRS_ALIGN_RIGHT },
        { "bottom", 0.5, 1.0, CBRS_ALIGN_BOTTOM },
        { "top", 0.5, 0.0, CBRS_ALIGN_TOP },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT area = ClientRect();
        const POINT to
            = InFrame(std::min<int>(static_cast<int>(area.right * c.x), area.right - 1 - 4) + (c.x == 0 ? 4 : 0),
                std::min<int>(static_cast<int>(area.bottom * c.y), area.bottom - 1 - 4) + (c.y == 0 ? 4 : 0));
        const CRect tracking = DragGripperTo(InFrame(area.right / 2, area.bottom / 2), to);
        const bool vertical = c.side == CBRS_ALIGN_LEFT || c.side == CBRS_ALIGN_RIGHT;
        EXPECT_FALSE(tracking.IsRectEmpty());
        EXPECT_EQ(tracking.Height() > tracking.Width(), vertical);
        EXPECT_TRUE(tracking.PtInRect(CPoint { to.x, to.y }));

        EXPECT_FALSE(toolBar->IsFloating());
        EXPECT_EQ(toolBar->GetDockedSide(), c.side);
        EXPECT_EQ(GetParent(toolBar->m_hWnd), hFrame);
        const RECT bar = BarInFrame();
        const RECT now = ClientRect();
        switch (c.side) {
        case CBRS_ALIGN_LEFT:
            EXPECT_EQ(bar.left, 0);
            break;
        case CBRS_ALIGN_RIGHT:
            EXPECT_EQ(bar.right, now.right);
            break;
        case CBRS_ALIGN_TOP:
            EXPECT_EQ(bar.top, 0);
            break;
        default:
            break;
        }
        EXPECT_EQ(bar.bottom - bar.top > bar.right - bar.left, vertical);
        // The view takes what the bars leave, beside the toolbar, not under it.
        RECT view {};
        GetWindowRect(frame->GetDlgItem(AFX_IDW_PANE_FIRST)->m_hWnd, &view);
        MapWindowPoints(nullptr, hFrame, reinterpret_cast<POINT*>(&view), 2);
        RECT overlap {};
        EXPECT_FALSE(IntersectRect(&overlap, &view, &bar));
        EXPECT_TRUE(afx::win32::TrackingRect().IsRectEmpty());
    }
}

TEST_F(BarsTest, BarFloatsInAToolWindowAndADoubleClickDocksItBack)
{
    const RECT area = ClientRect();
    DragGripperTo(InFrame(area.right / 3, area.bottom / 3), InFrame(area.right / 2, area.bottom / 2));
    ASSERT_TRUE(toolBar->IsFloating());
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    ASSERT_NE(mini, nullptr);
    // Dragged by its caption elsewhere over the view, the small frame goes
    // with the pointer, which keeps its place on the caption.
    RECT placed {};
    GetWindowRect(mini, &placed);
    const POINT held = CaptionCentre();
    const POINT over = InFrame(area.right / 2 + 60, area.bottom / 2 + 40);
    DragGripperTo(InFrame(area.right / 2 + 30, area.bottom / 2 + 20), over);
    ASSERT_TRUE(toolBar->IsFloating());
    ASSERT_EQ(afx::win32::FloatingFrameOf(*toolBar), mini);
    RECT movedTo {};
    GetWindowRect(mini, &movedTo);
    EXPECT_EQ(movedTo.left - placed.left, over.x - held.x);
    EXPECT_EQ(movedTo.top - placed.top, over.y - held.y);
    EXPECT_EQ(GetParent(toolBar->m_hWnd), mini);
    EXPECT_EQ(GetWindow(mini, GW_OWNER), hFrame);
    EXPECT_NE(GetWindowLongPtrW(mini, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_TRUE(IsWindowVisible(mini));
    EXPECT_TRUE(toolBar->IsVisible());
    // The frame still routes and updates the floating bar; its buttons still command.
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), toolBar);
    theApp.OnIdle(0);
    EXPECT_FALSE(toolBar->IsButtonEnabled(0));
    EXPECT_TRUE(toolBar->IsButtonEnabled(4));

    // Hidden and shown again from the View menu's command.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_FALSE(IsWindowVisible(mini));
    EXPECT_FALSE(toolBar->IsVisible());
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_TRUE(IsWindowVisible(mini));

    // A double-click on the small frame's caption: back on the top.
    RECT r {};
    GetWindowRect(mini, &r);
    const POINT caption { (r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYSMCAPTION) / 2 + 1 };
    ASSERT_EQ(SendMessageW(mini, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
    DoubleClickAt(caption);
    EXPECT_FALSE(toolBar->IsFloating());
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    EXPECT_EQ(GetParent(toolBar->m_hWnd), hFrame);
    EXPECT_FALSE(IsWindow(mini));
    EXPECT_EQ(BarInFrame().top, 0);

    // From the left side, floated, a double-click on the caption goes back left.
    DragGripperTo(InFrame(area.right / 2, area.bottom / 2), InFrame(4, area.bottom / 2));
    ASSERT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    DragGripperTo(InFrame(area.right / 3, area.bottom / 2), InFrame(area.right / 2, area.bottom / 2));
    ASSERT_TRUE(toolBar->IsFloating());
    DoubleClickAt(CaptionCentre());
    EXPECT_FALSE(toolBar->IsFloating());
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
}

TEST_F(BarsTest, ClosingTheFrameWhileTheBarFloatsTakesItsSmallFrameAlong)
{
    const RECT area = ClientRect();
    DragGripperTo(InFrame(area.right / 3, area.bottom / 3), InFrame(area.right / 2, area.bottom / 2));
    ASSERT_TRUE(toolBar->IsFloating());
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    HWND bar = toolBar->m_hWnd;
    frame->DestroyWindow();
    PumpFor(50);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_FALSE(IsWindow(mini));
    EXPECT_FALSE(IsWindow(bar));
}

TEST_F(BarsTest, AFloatingBarDestroyedOnItsOwnClosesItsSmallFrame)
{
    const RECT area = ClientRect();
    DragGripperTo(InFrame(area.right / 3, area.bottom / 3), InFrame(area.right / 2, area.bottom / 2));
    ASSERT_TRUE(toolBar->IsFloating());
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    toolBar->DestroyWindow();
    PumpFor(50);
    EXPECT_FALSE(IsWindow(mini));
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), nullptr);
    // Idle updates and layout go on without it.
    theApp.OnIdle(0);
    frame->RecalcLayout();
    EXPECT_NE(statusBar->GetPaneText(0), "");
}

TEST_F(BarsTest, EscapeEndsADragWhereItBegan)
{
    const RECT before = BarInFrame();
    const RECT area = ClientRect();
    const POINT grip = GripperCentre();
    for (int attempt = 0; attempt < 3 && GetCapture() == nullptr; ++attempt) {
        PointAt(grip);
        ButtonsAt(grip, { MOUSEEVENTF_LEFTDOWN });
        PumpUntil([] { return GetCapture() != nullptr; }, 3000);
    }
    const POINT left = InFrame(4, area.bottom / 2);
    PointAt(left);
    ASSERT_TRUE(PumpUntil([] { return !afx::win32::TrackingRect().IsRectEmpty(); }));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return GetCapture() == nullptr; }));
    EXPECT_TRUE(afx::win32::TrackingRect().IsRectEmpty());
    ButtonsAt(left, { MOUSEEVENTF_LEFTUP });
    PumpFor(200);
    EXPECT_FALSE(toolBar->IsFloating());
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    const RECT after = BarInFrame();
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(BarsTest, AClickOnTheGripperMovesNothing)
{
    const RECT before = BarInFrame();
    const POINT grip = GripperCentre();
    PointAt(grip);
    ButtonsAt(grip, { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
    PumpFor(300);
    EXPECT_FALSE(toolBar->IsFloating());
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    const RECT after = BarInFrame();
    EXPECT_TRUE(EqualRect(&before, &after));
}

// The menus' prompts as a user opening them with the keyboard sees them: the
// texts the message pane shows while the menu's own loop runs. The menu is
// closed once one of the awaited texts showed, or after ten seconds.
class MenuPrompts {
public:
    MenuPrompts(CStatusBar& bar, std::set<std::string> awaited)
        : m_bar { bar }
        , m_awaited { std::move(awaited) }
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~MenuPrompts()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Done() const { return m_done; }
    bool SawAwaited() const { return m_sawAwaited; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        MenuPrompts* self = s_current;
        if (self == nullptr || self->m_done)
            return;
        self->m_sawAwaited = self->m_awaited.count(self->m_bar.GetPaneText(0)) == 1;
        if (self->m_sawAwaited || ++self->m_ticks == 200) {
            self->m_done = true;
            EndMenu();
        }
    }
    static inline MenuPrompts* s_current = nullptr;
    CStatusBar& m_bar;
    std::set<std::string> m_awaited;
    int m_ticks { 0 };
    bool m_done { false };
    bool m_sawAwaited { false };
    UINT_PTR m_timer { 0 };
};

TEST_F(BarsTest, MenuItemsAndWindowMenuItemsShowTheirPrompts)
{
    {
        // Alt opens the menu bar on File; Down opens File on its first item.
        MenuPrompts prompts { *statusBar, { "アプリケーションを終了し、ドキュメントの保存を指示" } };
        PressKey(VK_MENU);
        PressKey(VK_DOWN);
        PumpUntil([&] { return prompts.Done(); }, 15000);
        EXPECT_TRUE(prompts.SawAwaited());
    }
    PumpUntil([&] { return statusBar->GetPaneText(0) == "準備完了"; });
    EXPECT_EQ(statusBar->GetPaneText(0), "準備完了");
    {
        // Alt+Space opens the window menu. Which item the system highlights
        // first is its own choice: any of the first three system commands'
        // prompts shows the mapping.
        MenuPrompts prompts { *statusBar,
            { "ウィンドウを通常のサイズに戻す", "ウィンドウの位置を変更", "ウィンドウのサイズを変更" } };
        INPUT inputs[4] {};
        for (INPUT& input : inputs)
            input.type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = VK_MENU;
        inputs[1].ki.wVk = VK_SPACE;
        inputs[2].ki.wVk = VK_SPACE;
        inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
        inputs[3].ki.wVk = VK_MENU;
        inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, inputs, sizeof inputs[0]);
        PressKey(VK_DOWN);
        PumpUntil([&] { return prompts.Done(); }, 15000);
        EXPECT_TRUE(prompts.SawAwaited());
    }
    PumpUntil([&] { return statusBar->GetPaneText(0) == "準備完了"; });
    EXPECT_EQ(statusBar->GetPaneText(0), "準備完了");
}

} // namespace
