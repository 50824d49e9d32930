// The program's toolbar and status bar on the real system: the common
// controls under the framework, docking done by the framework, and input
// through the system's own input path.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/TestHooks.h"
#include "framework/win32/Dock.h"
#include "framework/win32/Text.h"
#include "res/resource.h"
#include "tests/win32/Pump.h"

namespace {

class BarsTest : public testing::Test {
protected:
    void SetUp() override
    {
        AfxWinInit();
        AfxTestHookFailOleInit(false);
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CFrameWnd*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        hFrame = frame->m_hWnd;
        toolBar = dynamic_cast<CToolBar*>(frame->GetControlBar(AFX_IDW_TOOLBAR));
        statusBar = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR));
        ASSERT_NE(toolBar, nullptr);
        ASSERT_NE(statusBar, nullptr);
        SetForegroundWindow(hFrame);
        PumpFor(100);
    }

    void TearDown() override
    {
        if (theApp.m_pMainWnd != nullptr)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.ExitInstance();
        SetCursorPos(0, 0);
        PumpFor(20);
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

    // Presses on the gripper, moves through `via` to `to`, and remembers the
    // tracking rectangle just before the release there.
    CRect DragGripperTo(POINT via, POINT to)
    {
        MouseAt(GripperCentre(), { MOUSEEVENTF_LEFTDOWN });
        MouseAt(via, {});
        MouseAt(to, {});
        const CRect tracking = afx::win32::TrackingRect();
        MouseAt(to, { MOUSEEVENTF_LEFTUP });
        return tracking;
    }

    CFrameWnd* frame { nullptr };
    HWND hFrame { nullptr };
    CToolBar* toolBar { nullptr };
    CStatusBar* statusBar { nullptr };
};

TEST_F(BarsTest, ToolBarHasTheResourceButtonsAndGreysThoseWithoutHandler)
{
    struct Case {
        UINT id;
        bool enabled;
    } cases[] = {
        { ID_EDIT_CUT, false }, { ID_EDIT_COPY, false }, { ID_EDIT_PASTE, false }, { ID_SEPARATOR, false },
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
    ClickAt(ButtonCentre(ID_APP_ABOUT));
    PumpFor(600);
    EXPECT_TRUE(sawAbout);
}

TEST_F(BarsTest, ButtonsShowTheirTooltipAndPromptUnderThePointer)
{
    EXPECT_EQ(statusBar->GetPaneText(0), "準備完了");
    EXPECT_EQ(NativePaneText(0), "準備完了");
    MouseAt(ButtonCentre(ID_APP_ABOUT), {});
    EXPECT_EQ(statusBar->GetPaneText(0), "プログラム情報、バージョン、著作権を表示します。");
    EXPECT_EQ(NativePaneText(0), "プログラム情報、バージョン、著作権を表示します。");
    // A greyed button still says what it would do.
    MouseAt(ButtonCentre(ID_EDIT_COPY), {});
    EXPECT_EQ(statusBar->GetPaneText(0), "選択範囲をコピーしてクリップボードに保存");

    MouseAt(ButtonCentre(ID_APP_ABOUT), {});
    auto tips = reinterpret_cast<HWND>(SendMessageW(toolBar->m_hWnd, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    for (int i = 0; i < 40 && !IsWindowVisible(tips); ++i)
        PumpFor(50);
    EXPECT_TRUE(IsWindowVisible(tips));
    wchar_t text[128] {};
    GetWindowTextW(tips, text, 128);
    EXPECT_EQ(afx::win32::Narrow(text), "バージョン情報");

    // Off the bar, the message pane is idle again.
    MouseAt(InFrame(ClientRect().right / 2, ClientRect().bottom / 2), {});
    PumpFor(500);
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
        const POINT to = InFrame(std::min<int>(static_cast<int>(area.right * c.x), area.right - 1 - 4) + (c.x == 0 ? 4 : 0),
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
        case CBRS_ALIGN_LEFT: EXPECT_EQ(bar.left, 0); break;
        case CBRS_ALIGN_RIGHT: EXPECT_EQ(bar.right, now.right); break;
        case CBRS_ALIGN_TOP: EXPECT_EQ(bar.top, 0); break;
        default: break;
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
    MouseAt(caption, { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
    EXPECT_FALSE(toolBar->IsFloating());
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    EXPECT_EQ(GetParent(toolBar->m_hWnd), hFrame);
    EXPECT_FALSE(IsWindow(mini));
    EXPECT_EQ(BarInFrame().top, 0);

    // From the left side, floated, a double-click on the gripper goes back left.
    DragGripperTo(InFrame(area.right / 2, area.bottom / 2), InFrame(4, area.bottom / 2));
    ASSERT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    DragGripperTo(InFrame(area.right / 3, area.bottom / 2), InFrame(area.right / 2, area.bottom / 2));
    ASSERT_TRUE(toolBar->IsFloating());
    MouseAt(GripperCentre(), { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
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

TEST_F(BarsTest, AClickOnTheGripperMovesNothing)
{
    const RECT before = BarInFrame();
    MouseAt(GripperCentre(), { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
    EXPECT_FALSE(toolBar->IsFloating());
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    const RECT after = BarInFrame();
    EXPECT_TRUE(EqualRect(&before, &after));
}

// The menus' prompts as a user opening them with the keyboard sees them: the
// texts the message pane showed while the menu's own loop ran.
class MenuPrompts {
public:
    MenuPrompts(CStatusBar& bar, int ticks) : m_bar { bar }, m_ticks { ticks }
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 60, &Tick);
    }
    ~MenuPrompts()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    const std::set<std::string>& Seen() const { return m_seen; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        MenuPrompts* self = s_current;
        if (self == nullptr)
            return;
        self->m_seen.insert(self->m_bar.GetPaneText(0));
        if (--self->m_ticks == 0)
            EndMenu();
    }
    static inline MenuPrompts* s_current = nullptr;
    CStatusBar& m_bar;
    int m_ticks;
    UINT_PTR m_timer { 0 };
    std::set<std::string> m_seen;
};

TEST_F(BarsTest, MenuItemsAndWindowMenuItemsShowTheirPrompts)
{
    {
        // Alt opens the menu bar on File; Down opens File on its first item.
        MenuPrompts prompts { *statusBar, 12 };
        PressKey(VK_MENU);
        PressKey(VK_DOWN);
        PumpFor(1000);
        EXPECT_EQ(prompts.Seen().count("アプリケーションを終了し、ドキュメントの保存を指示"), 1u);
    }
    PumpFor(100);
    EXPECT_EQ(statusBar->GetPaneText(0), "準備完了");
    {
        // Alt+Space opens the window menu on its first item, Restore.
        MenuPrompts prompts { *statusBar, 12 };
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
        PumpFor(1000);
        // Which item the system highlights first is its own choice: any of
        // the first three system commands' prompts shows the mapping.
        const auto& seen = prompts.Seen();
        EXPECT_TRUE(seen.count("ウィンドウを通常のサイズに戻す") == 1 || seen.count("ウィンドウの位置を変更") == 1
            || seen.count("ウィンドウのサイズを変更") == 1);
    }
    PumpFor(100);
    EXPECT_EQ(statusBar->GetPaneText(0), "準備完了");
}

} // namespace
