#pragma once

// The program started as its own start-up starts it, its frame in front, and
// ended again after each test.

#include <gtest/gtest.h>

#include "app/TesseloApp.h"
#include "framework/TestHooks.h"
#include "tests/framework/win32/Pump.h"

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        AfxWinInit();
        AfxTestHookFailOleInit(false);
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CFrameWnd*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        hFrame = frame->m_hWnd;
        SetForegroundWindow(hFrame);
        PumpUntil([&] { return IsWindowVisible(hFrame) && GetForegroundWindow() == hFrame; });
        PumpFor(100);
    }

    void TearDown() override
    {
        if (theApp.m_pMainWnd != nullptr)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.ExitInstance();
        PumpFor(20);
    }

    CFrameWnd* frame { nullptr };
    HWND hFrame { nullptr };
};
