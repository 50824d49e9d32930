// Where the Windows program once did otherwise than the Linux one: each case
// here has a twin of the same name in tests/app/ParityTest.cpp, and both
// programs must pass it. Input goes through the system's own input path.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "app/AboutDlg.h"
#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/win32/Dock.h"
#include "res/resource.h"
#include "tests/win32/ProgramFixture.h"
#include "tests/win32/Pump.h"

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
