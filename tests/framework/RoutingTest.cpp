// Command routing of a frame: its own maps, base maps included, come before the
// application's, for commands and for update requests alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Afxext.h"

namespace {

// Not a standard command: only the maps below know it.
constexpr UINT ID_SHARED = 0x8123;
constexpr UINT ID_APP_ONLY = 0x8124;

std::vector<std::string> g_log;

class CRoutingApp : public CWinApp {
protected:
    afx_msg void OnShared() { g_log.push_back("app command"); }
    afx_msg void OnUpdateShared(CCmdUI* pCmdUI)
    {
        g_log.push_back("app update");
        pCmdUI->SetCheck(2);
    }
    afx_msg void OnAppOnly() { g_log.push_back("app-only command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingApp, CWinApp)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_UPDATE_COMMAND_UI(ID_SHARED, OnUpdateShared)
    ON_COMMAND(ID_APP_ONLY, OnAppOnly)
    // The frame's base map answers this one too.
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateShared)
END_MESSAGE_MAP()

class CRoutingFrame : public CFrameWnd {
protected:
    afx_msg void OnShared() { g_log.push_back("frame command"); }
    afx_msg void OnUpdateShared(CCmdUI* pCmdUI)
    {
        g_log.push_back("frame update");
        pCmdUI->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingFrame, CFrameWnd)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_UPDATE_COMMAND_UI(ID_SHARED, OnUpdateShared)
END_MESSAGE_MAP()

struct CItem : CCmdUI {
    int check { -1 };
    void SetCheck(int nCheck) override { check = nCheck; }
};

class FrameRouting : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    CRoutingApp app;
    CRoutingFrame frame;
};

TEST_F(FrameRouting, FramesOwnMapWinsOverTheApplicationForCommandsAndUpdates)
{
    ASSERT_EQ(AfxGetApp(), &app);
    EXPECT_TRUE(frame.OnCmdMsg(ID_SHARED, CN_COMMAND, nullptr, nullptr));
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(frame.OnCmdMsg(ID_SHARED, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &frame);

    CItem item;
    item.m_nID = ID_SHARED;
    EXPECT_TRUE(item.DoUpdate(&frame, TRUE));
    EXPECT_EQ(item.check, 1);
    EXPECT_EQ(g_log, (std::vector<std::string> { "frame command", "frame update" }));
}

TEST_F(FrameRouting, FramesBaseMapWinsOverTheApplicationToo)
{
    // CFrameWnd's own entry for the lock pane, a map below the frame's class.
    CItem item;
    item.m_nID = ID_INDICATOR_CAPS;
    EXPECT_TRUE(item.DoUpdate(&frame, TRUE));
    EXPECT_EQ(item.check, -1);
    EXPECT_EQ(g_log, std::vector<std::string> {});
}

TEST_F(FrameRouting, WhatNoFrameMapHandlesGoesOnToTheApplication)
{
    EXPECT_TRUE(frame.OnCmdMsg(ID_APP_ONLY, CN_COMMAND, nullptr, nullptr));
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(frame.OnCmdMsg(ID_APP_ONLY, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &app);
    EXPECT_FALSE(frame.OnCmdMsg(ID_APP_ONLY + 1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_log, std::vector<std::string> { "app-only command" });
}

} // namespace
