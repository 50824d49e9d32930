// The floating bar's small frame on the Windows program, read from what each
// backend draws itself: each case here has a twin of the same name in
// tests/shell/qt/ParityTest.cpp, both carry the label `behaviour`, and both
// programs must pass them. The rest of the behaviour suite is written once
// (tests/shell/*.cpp).

#include <gtest/gtest.h>

#include "app/AboutDlg.h"
#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/win32/Dock.h"
#include "tests/framework/win32/Pump.h"
#include "tests/shell/win32/ProgramFixture.h"

namespace {

class ParityTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        toolBar = dynamic_cast<CToolBar*>(frame->GetControlBar(AFX_IDW_TOOLBAR));
        ASSERT_NE(toolBar, nullptr);
    }

    CToolBar* toolBar { nullptr };
};

} // namespace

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
