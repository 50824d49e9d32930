#pragma once

// The running program inside the test process, on either backend: InitInstance
// as the entry point calls it, its frame in front, ended again after each
// test, and ways to reach the frame's parts through the framework's API.

#include <gtest/gtest.h>

#include <string>

#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/TestHooks.h"
#include "tests/shell/Driver.h"

inline CPoint Centre(const CRect& r) { return CPoint { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

class Shell : public testing::Test {
protected:
    void SetUp() override
    {
        // Away from where the frame comes, so that nothing starts under it.
        shell::PointAt(CPoint { 0, 0 });
        AfxTestHookFailOleInit(false);
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CFrameWnd*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(shell::Activate(*frame));
        shell::RunFor(100);
    }

    void TearDown() override
    {
        if (theApp.m_pMainWnd != nullptr)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.ExitInstance();
        shell::RunFor(20);
        shell::PointAt(CPoint { 0, 0 });
    }

    CToolBar* ToolBar() const { return dynamic_cast<CToolBar*>(frame->GetControlBar(AFX_IDW_TOOLBAR)); }
    CStatusBar* StatusBar() const { return dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR)); }
    CWnd* View() const { return frame->GetDlgItem(AFX_IDW_PANE_FIRST); }
    std::string Pane(int index) const { return StatusBar()->GetPaneText(index); }

    CRect Client() const
    {
        CRect r;
        frame->GetClientRect(&r);
        return r;
    }
    // A window's rectangle in the frame's client coordinates.
    CRect InFrame(const CWnd& wnd) const
    {
        CRect r;
        wnd.GetWindowRect(&r);
        POINT corners[2] { { r.left, r.top }, { r.right, r.bottom } };
        frame->ScreenToClient(&corners[0]);
        frame->ScreenToClient(&corners[1]);
        return CRect { static_cast<int>(corners[0].x), static_cast<int>(corners[0].y), static_cast<int>(corners[1].x),
            static_cast<int>(corners[1].y) };
    }
    // A point of the frame's client area, on the screen.
    CPoint OnScreen(int x, int y) const
    {
        POINT p { x, y };
        frame->ClientToScreen(&p);
        return CPoint { static_cast<int>(p.x), static_cast<int>(p.y) };
    }
    CPoint GripperCentre() const
    {
        const CRect grip = ToolBar()->GetGripperRect();
        POINT p { (grip.left + grip.right) / 2, (grip.top + grip.bottom) / 2 };
        ToolBar()->ClientToScreen(&p);
        return CPoint { static_cast<int>(p.x), static_cast<int>(p.y) };
    }
    // What the bar is dragged by: its gripper, or its caption while it floats.
    CPoint HandleCentre() const { return ToolBar()->IsFloating() ? shell::CaptionCentre(*ToolBar()) : GripperCentre(); }
    CPoint ButtonCentre(int index) const { return Centre(ButtonRect(index)); }
    CRect ButtonRect(int index) const { return shell::ButtonRect(*ToolBar(), index); }

    // Drags the bar by its gripper (its caption while it floats) through the
    // frame's centre to a point of the frame's client area; the outline shown
    // just before the release.
    CRect DragBarTo(CPoint inFrame)
    {
        const CRect area = Client();
        return shell::DragTo(HandleCentre(), OnScreen(area.right / 3, area.bottom / 2), OnScreen(inFrame.x, inFrame.y));
    }

    CFrameWnd* frame { nullptr };
};
