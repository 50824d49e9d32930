// The program's toolbar and status bar as this system's common controls, the
// floating bar's tool window, and Esc during a drag; what both backends share
// is in tests/shell.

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
#include "tests/shell/win32/ProgramFixture.h"
#include "tests/framework/win32/Pump.h"

namespace {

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
        // A press lost to a late echo of the pointer is pressed again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const POINT grip = GripperCentre();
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

// The small frame as this system's window, and its caption; what floating
// does on both backends is in tests/shell.
TEST_F(BarsTest, BarFloatsInAToolWindowWhoseCaptionDocksItOnADoubleClick)
{
    const RECT area = ClientRect();
    DragGripperTo(InFrame(area.right / 3, area.bottom / 3), InFrame(area.right / 2, area.bottom / 2));
    ASSERT_TRUE(toolBar->IsFloating());
    HWND mini = afx::win32::FloatingFrameOf(*toolBar);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(GetParent(toolBar->m_hWnd), mini);
    EXPECT_NE(GetWindowLongPtrW(mini, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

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
}

// The native control shows what the framework's panes hold.
TEST_F(BarsTest, TheStatusControlShowsThePanesTexts)
{
    EXPECT_EQ(NativePaneText(0), "準備完了");
    const std::string about = "プログラム情報、バージョン、著作権を表示します。";
    RECT button {};
    SendMessageW(toolBar->m_hWnd, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&button));
    POINT centre { (button.left + button.right) / 2, (button.top + button.bottom) / 2 };
    ClientToScreen(toolBar->m_hWnd, &centre);
    PointAt(centre);
    PumpUntil([&] { return NativePaneText(0) == about; });
    EXPECT_EQ(NativePaneText(0), about);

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
        EXPECT_EQ(NativePaneText(1), c.caps ? "CAP" : "");
        EXPECT_EQ(NativePaneText(2), c.num ? "NUM" : "");
        EXPECT_EQ(NativePaneText(3), c.scroll ? "SCRL" : "");
    }
    SetKeyboardState(saved);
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

} // namespace
