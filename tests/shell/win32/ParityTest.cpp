// Where the Windows program once did otherwise than the Linux one: each case
// here has a twin of the same name in tests/shell/qt/ParityTest.cpp, and both
// programs must pass it. Input goes through the system's own input path.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/AboutDlg.h"
#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/win32/Dock.h"
#include "res/resource.h"
#include "tests/shell/win32/ProgramFixture.h"
#include "tests/framework/win32/Pump.h"

namespace {

// Button events at a screen point, each carrying the point, in one SendInput.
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

// Moves the pointer there until it stays: a late echo of an earlier move may
// take it back on a busy machine.
void PointAt(POINT at)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        ButtonsAt(at, { 0 });
        const auto there = [&] {
            POINT now {};
            GetCursorPos(&now);
            return now.x == at.x && now.y == at.y;
        };
        if (PumpUntil(there, 1000)) {
            PumpFor(100);
            if (there())
                return;
        }
    }
}

// Alt+F4 as the keyboard gives it.
void PressAltF4()
{
    INPUT inputs[4] {};
    for (INPUT& input : inputs)
        input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = VK_MENU;
    inputs[1].ki.wVk = VK_F4;
    inputs[2].ki.wVk = VK_F4;
    inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
    inputs[3].ki.wVk = VK_MENU;
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof inputs[0]);
}

class ParityTest : public ProgramTest {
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

    POINT GripperCentre() const
    {
        const CRect grip = toolBar->GetGripperRect();
        POINT p { (grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2 };
        ClientToScreen(toolBar->m_hWnd, &p);
        return p;
    }

    POINT InFrame(int x, int y) const
    {
        POINT p { x, y };
        ClientToScreen(hFrame, &p);
        return p;
    }

    RECT BarInFrame() const
    {
        RECT r {};
        GetWindowRect(toolBar->m_hWnd, &r);
        MapWindowPoints(nullptr, hFrame, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // Presses the gripper (again, if a late echo of the pointer lost the press).
    void PressGripper()
    {
        for (int attempt = 0; attempt < 3 && GetCapture() == nullptr; ++attempt) {
            const POINT grip = GripperCentre();
            PointAt(grip);
            ButtonsAt(grip, { MOUSEEVENTF_LEFTDOWN });
            PumpUntil([] { return GetCapture() != nullptr; }, 3000);
        }
    }

    CToolBar* toolBar { nullptr };
    CStatusBar* statusBar { nullptr };
};

} // namespace

TEST_F(ParityTest, EscapeEndsADragWhereItBegan)
{
    const RECT before = BarInFrame();
    RECT area {};
    GetClientRect(hFrame, &area);
    const POINT left = InFrame(4, area.bottom / 2);
    PressGripper();
    PointAt(left);
    ASSERT_TRUE(PumpUntil([] { return !afx::win32::TrackingRect().IsRectEmpty(); }));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return GetCapture() == nullptr; }));
    ButtonsAt(left, { MOUSEEVENTF_LEFTUP });
    PumpFor(200);
    EXPECT_FALSE(toolBar->IsFloating());
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    const RECT after = BarInFrame();
    EXPECT_TRUE(EqualRect(&before, &after));
    // The next drag is a drag again.
    PressGripper();
    PointAt(left);
    PumpUntil([] { return !afx::win32::TrackingRect().IsRectEmpty(); });
    ButtonsAt(left, { MOUSEEVENTF_LEFTUP });
    PumpUntil([&] { return toolBar->GetDockedSide() == CBRS_ALIGN_LEFT; });
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
}

TEST_F(ParityTest, AltF4ClosesTheAboutBoxAsCancel)
{
    bool pressed = false;
    WhenDialog when { hFrame, [&](HWND) {
                         if (!pressed)
                             PressAltF4();
                         pressed = true;
                     } };
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_TRUE(when.Seen());
    EXPECT_TRUE(IsWindow(hFrame)) << "the frame stays";
}

namespace {

void PressKeys(std::initializer_list<WORD> keys)
{
    for (const WORD vk : keys)
        PressKey(vk);
}

bool InMenuMode(DWORD flags)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & flags) == flags;
}

// Walks the menu bar from a timer inside the menu's own loop: once F10 has
// put the keyboard on the bar, two rights go to 表示 and two downs open it on
// its second item; once that item's prompt shows, Esc closes the pop-up and
// leaves the title highlighted, and the message pane is read a little later.
class ClosedPopupProbe {
public:
    explicit ClosedPopupProbe(CStatusBar& bar)
        : m_bar { bar }
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~ClosedPopupProbe()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Done() const { return m_done; }
    bool SawItem() const { return m_sawItem; }
    const std::string& Text() const { return m_text; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ClosedPopupProbe* self = s_current;
        if (self == nullptr || self->m_done)
            return;
        if (++self->m_ticks == 400) {
            self->m_done = true;
            EndMenu();
            return;
        }
        switch (self->m_step) {
        case 0:
            if (InMenuMode(GUI_INMENUMODE)) {
                PressKeys({ VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN });
                self->m_step = 1;
            }
            break;
        case 1:
            if (self->m_bar.GetPaneText(0) == "ステータス バーの表示/非表示") {
                self->m_sawItem = true;
                PressKey(VK_ESCAPE);
                self->m_step = 2;
            }
            break;
        default:
            // A few quiet ticks with the bar alone in menu mode, so that
            // whatever the close sends has arrived.
            if (!InMenuMode(GUI_INMENUMODE) || InMenuMode(GUI_POPUPMENUMODE) || ++self->m_quiet < 4)
                break;
            self->m_text = self->m_bar.GetPaneText(0);
            self->m_done = true;
            EndMenu();
            break;
        }
    }
    static inline ClosedPopupProbe* s_current = nullptr;
    CStatusBar& m_bar;
    UINT_PTR m_timer { 0 };
    int m_ticks { 0 };
    int m_step { 0 };
    int m_quiet { 0 };
    bool m_sawItem { false };
    bool m_done { false };
    std::string m_text;
};

} // namespace

TEST_F(ParityTest, ThePromptEndsWhenThePopupClosesOnTheMenuBar)
{
    ClosedPopupProbe probe { *statusBar };
    PressKey(VK_F10);
    PumpUntil([&] { return probe.Done(); }, 30000);
    EXPECT_TRUE(probe.SawItem());
    EXPECT_EQ(probe.Text(), "準備完了");
}

TEST_F(ParityTest, ABarDownASideDrawsItsSeparatorsAcrossIt)
{
    frame->DockControlBar(toolBar, AFX_IDW_DOCKBAR_LEFT);
    RedrawWindow(toolBar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(200);
    RECT client {};
    GetClientRect(toolBar->m_hWnd, &client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    HDC dc = GetDC(toolBar->m_hWnd);
    int separators = 0;
    for (int i = 0; i < toolBar->GetCount(); ++i) {
        if (toolBar->GetItemID(i) != ID_SEPARATOR)
            continue;
        ++separators;
        RECT item {};
        SendMessageW(toolBar->m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // The row of the separator's place that is most drawn on.
        int widest = 0;
        for (int y = item.top; y < item.bottom; ++y) {
            int drawn = 0;
            for (int x = client.left; x < client.right; ++x)
                drawn += GetPixel(dc, x, y) != face ? 1 : 0;
            widest = std::max(widest, drawn);
        }
        EXPECT_GE(widest, (client.right - client.left) * 3 / 4)
            << "separator " << i << " in " << item.left << "," << item.top << "," << item.right << "," << item.bottom
            << " of a bar " << client.right << " wide";
    }
    ReleaseDC(toolBar->m_hWnd, dc);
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
    AfxWinInit();
    // 129 names no menu and no accelerators.
    bool deleted = false;
    auto* frame = new SelfDeletingFrame { deleted };
    EXPECT_FALSE(frame->LoadFrame(129));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(FindWindowW(nullptr, L"Tesselo"), nullptr);
}

// A window whose creator names no class gets the framework's plain one: it
// paints its own background, so the class erases nothing under it.
TEST(ParityWindowClass, AWindowOfNoNamedClassHasNoBackgroundBrush)
{
    AfxWinInit();
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "plain", WS_POPUP, CRect { 0, 0, 50, 40 }, nullptr, 0));
    EXPECT_EQ(GetClassLongPtrW(wnd.m_hWnd, GCLP_HBRBACKGROUND), 0);
    EXPECT_NE(GetClassLongPtrW(wnd.m_hWnd, GCL_STYLE) & CS_DBLCLKS, 0);
    wnd.DestroyWindow();
}

TEST_F(ParityTest, AFloatingBarShowsItsTooltipsAndPrompts)
{
    frame->FloatControlBar(toolBar, CPoint { 300, 300 });
    PumpUntil([&] { return IsWindowVisible(afx::win32::FloatingFrameOf(*toolBar)) != FALSE; });
    PumpFor(100);
    RECT r {};
    SendMessageW(toolBar->m_hWnd, TB_GETRECT, ID_APP_ABOUT, reinterpret_cast<LPARAM>(&r));
    POINT about { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    ClientToScreen(toolBar->m_hWnd, &about);
    PointAt(about);
    const std::string prompt = "プログラム情報、バージョン、著作権を表示します。";
    EXPECT_TRUE(PumpUntil([&] { return statusBar->GetPaneText(0) == prompt; }));
    auto tips = reinterpret_cast<HWND>(SendMessageW(toolBar->m_hWnd, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }));
    wchar_t text[128] {};
    GetWindowTextW(tips, text, 128);
    EXPECT_EQ(std::wstring { text }, L"バージョン情報");
}

namespace {

// Whether `upper` lies above `lower` among the top-level windows.
bool Above(HWND upper, HWND lower)
{
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper)
            return true;
        if (w == lower)
            return false;
    }
    return false;
}

} // namespace

TEST_F(ParityTest, AFloatingBarStaysInFrontOfItsFrameAfterTheAboutBox)
{
    // Windows keeps owned windows above their owner. Wine's desktop restacks
    // the frame over the bar's small frame as the box closes, telling neither
    // window of it, so there is nothing the program could answer.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr)
        GTEST_SKIP() << "Wine's desktop stacks an owner over its owned window after a modal box";
    RECT r {};
    GetWindowRect(hFrame, &r);
    frame->FloatControlBar(toolBar, CPoint { r.left + 200, r.top + 200 });
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    ASSERT_NE(mini, nullptr);
    PumpUntil([&] { return IsWindowVisible(mini) != FALSE; });
    PumpFor(100);
    ASSERT_TRUE(Above(mini, hFrame));
    for (int round = 0; round < 2; ++round) {
        WhenDialog when { hFrame, [](HWND) { PressKey(VK_ESCAPE); } };
        CAboutDlg about;
        about.DoModal();
        EXPECT_TRUE(when.Seen());
        PumpUntil([&] { return GetForegroundWindow() == hFrame; });
        PumpFor(200);
        EXPECT_TRUE(Above(mini, hFrame)) << "round " << round;
        EXPECT_TRUE(IsWindowVisible(mini)) << "round " << round;
    }
}

namespace {

// Walks the menus from a timer inside the menu's own loop and reads which
// title and which item the system highlights: F10 puts the keyboard on
// ファイル, Right and Down open 編集 (all greyed) on its first item, and one
// more Down goes over the separator to the third (切り取り).
class HighlightProbe {
public:
    explicit HighlightProbe(HWND frame)
        : m_menu { GetMenu(frame) }
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~HighlightProbe()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Done() const { return m_done; }
    // The highlighted title after F10 alone, and the highlighted item of 編集
    // with its greyed state, as positions (-1 for none).
    int title { -1 };
    int item { -1 };
    bool itemGreyed { false };

private:
    static int Highlighted(HMENU menu)
    {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
                return i;
        }
        return -1;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HighlightProbe* self = s_current;
        if (self == nullptr || self->m_done)
            return;
        HMENU edit = GetSubMenu(self->m_menu, 1);
        if (++self->m_ticks == 400) {
            self->m_done = true;
            EndMenu();
            return;
        }
        if (self->m_step == 0 && InMenuMode(GUI_INMENUMODE) && Highlighted(self->m_menu) >= 0) {
            self->title = Highlighted(self->m_menu);
            PressKeys({ VK_RIGHT, VK_DOWN, VK_DOWN });
            self->m_step = 1;
        } else if (self->m_step == 1 && Highlighted(edit) == 2) {
            // A few ticks more: the second Down may still be on its way.
            if (++self->m_quiet < 4)
                return;
            self->item = Highlighted(edit);
            self->itemGreyed = (GetMenuState(edit, static_cast<UINT>(self->item), MF_BYPOSITION) & MF_GRAYED) != 0;
            self->m_done = true;
            EndMenu();
        }
    }
    static inline HighlightProbe* s_current = nullptr;
    HMENU m_menu;
    UINT_PTR m_timer { 0 };
    int m_ticks { 0 };
    int m_step { 0 };
    int m_quiet { 0 };
    bool m_done { false };
};

} // namespace

TEST_F(ParityTest, TheKeyboardsPlaceInTheMenusIsHighlightedGreyedItemsIncluded)
{
    HighlightProbe probe { hFrame };
    PressKey(VK_F10);
    PumpUntil([&] { return probe.Done(); }, 30000);
    EXPECT_EQ(probe.title, 0);
    EXPECT_EQ(probe.item, 2);
    EXPECT_TRUE(probe.itemGreyed);
}

TEST_F(ParityTest, TheFloatingBarsCaptionIsDrawnActiveWhileTheProgramIs)
{
    frame->FloatControlBar(toolBar, CPoint { 300, 300 });
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    ASSERT_NE(mini, nullptr);
    PumpUntil([&] { return IsWindowVisible(mini) != FALSE; });
    // The caption's colour just inside its left end, where no text is.
    const auto captionColour = [&] {
        RedrawWindow(mini, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(100);
        HDC dc = GetWindowDC(mini);
        const int x = GetSystemMetrics(SM_CXFIXEDFRAME) + 2;
        const int y = GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2;
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(mini, dc);
        return colour;
    };
    ASSERT_EQ(GetActiveWindow(), hFrame);
    EXPECT_EQ(captionColour(), GetSysColor(COLOR_ACTIVECAPTION));
    // While the About box has the activation, both captions are inactive.
    COLORREF underBox = CLR_INVALID;
    WhenDialog when { hFrame, [&](HWND) {
                         if (underBox == CLR_INVALID)
                             underBox = captionColour();
                         PressKey(VK_ESCAPE);
                     } };
    CAboutDlg about;
    about.DoModal();
    EXPECT_TRUE(when.Seen());
    EXPECT_EQ(underBox, GetSysColor(COLOR_INACTIVECAPTION));
    PumpUntil([&] { return GetActiveWindow() == hFrame; });
    EXPECT_EQ(captionColour(), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(ParityTest, TheFloatingBarsSmallFrameIsTheFrameworksOwnToolWindow)
{
    frame->FloatControlBar(toolBar, CPoint { 300, 300 });
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    ASSERT_NE(mini, nullptr);
    // A tool window of the frame's with the framework's small caption and no
    // box to minimise or maximise it.
    const LONG_PTR style = GetWindowLongPtrW(mini, GWL_STYLE);
    EXPECT_NE(GetWindowLongPtrW(mini, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION), WS_POPUP | WS_CAPTION);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(GetWindow(mini, GW_OWNER), hFrame);
}

TEST_F(ParityTest, TheFloatingBarHasACaptionThatDocksItAndNoGripper)
{
    frame->DockControlBar(toolBar, AFX_IDW_DOCKBAR_LEFT);
    frame->FloatControlBar(toolBar, CPoint { 300, 300 });
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    ASSERT_NE(mini, nullptr);
    PumpUntil([&] { return IsWindowVisible(mini) != FALSE; });
    EXPECT_TRUE(toolBar->GetGripperRect().IsRectEmpty());
    // Nothing but the face before the first button, where a gripper would be.
    RedrawWindow(toolBar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(100);
    RECT window {};
    GetWindowRect(toolBar->m_hWnd, &window);
    POINT client {};
    ClientToScreen(toolBar->m_hWnd, &client);
    RECT item {};
    SendMessageW(toolBar->m_hWnd, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int first = client.x - window.left + item.left;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    HDC dc = GetWindowDC(toolBar->m_hWnd);
    int drawn = 0;
    for (int y = 3; y < window.bottom - window.top - 3; ++y) {
        for (int x = 0; x < first + 2; ++x)
            drawn += GetPixel(dc, x, y) != face ? 1 : 0;
    }
    ReleaseDC(toolBar->m_hWnd, dc);
    EXPECT_EQ(drawn, 0) << "pixels other than the face before the first button, at " << first;
    // The caption lies above the bar, in the small frame; a double-click on
    // it docks the bar where it last was.
    RECT r {};
    GetWindowRect(mini, &r);
    const POINT caption { (r.left + r.right) / 2,
        r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2 };
    EXPECT_LT(caption.y, window.top);
    ASSERT_EQ(SendMessageW(mini, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
    PointAt(caption);
    ButtonsAt(caption, { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
    EXPECT_TRUE(PumpUntil([&] { return !toolBar->IsFloating(); }));
    EXPECT_EQ(toolBar->GetDockedSide(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(GetParent(toolBar->m_hWnd), hFrame);
    EXPECT_FALSE(toolBar->GetGripperRect().IsRectEmpty()) << "docked again, the bar has its gripper";
}
