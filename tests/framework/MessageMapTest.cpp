// Message maps, creation and destruction of CWnd, the same on every backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Afxwin.h"

namespace {

std::vector<std::string> g_log;

class CBaseWnd : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        g_log.push_back("base paint");
        CWnd::OnPaint();
    }
    afx_msg void OnTimer(UINT_PTR id) { g_log.push_back("base timer " + std::to_string(id)); }
    afx_msg void OnCmdAbout() { g_log.push_back("about"); }
    afx_msg void OnUpdateAbout(CCmdUI* pCmdUI)
    {
        pCmdUI->SetCheck(1);
        g_log.push_back("update about");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_COMMAND(ID_APP_ABOUT, OnCmdAbout)
    ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAbout)
END_MESSAGE_MAP();

class CDerivedWnd : public CBaseWnd {
public:
    explicit CDerivedWnd(std::string name = "derived", int createResult = 0)
        : m_name { std::move(name) }
        , m_createResult { createResult }
    {
    }
    LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessage(m, w, l); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        g_log.push_back(m_name + " create");
        return CBaseWnd::OnCreate(cs) == -1 ? -1 : m_createResult;
    }
    afx_msg void OnDestroy()
    {
        g_log.push_back(m_name + " destroy");
        CBaseWnd::OnDestroy();
    }
    afx_msg void OnTimer(UINT_PTR id) { g_log.push_back("derived timer " + std::to_string(id)); }
    void PostNcDestroy() override { g_log.push_back(m_name + " post"); }
    DECLARE_MESSAGE_MAP()

    std::string m_name;
    int m_createResult;
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP();

class WindowTest : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(WindowTest, DispatchTakesTheMostDerivedEntryThenTheBaseThenDefault)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 100, 100 }, nullptr, 0));
    g_log.clear();
    wnd.Send(WM_TIMER, 7);
    wnd.Send(WM_PAINT);
    // No entry anywhere: default processing, which answers 0.
    EXPECT_EQ(wnd.Send(WM_RBUTTONUP), 0);
    EXPECT_EQ(g_log, (std::vector<std::string> { "derived timer 7", "base paint" }));
}

TEST_F(WindowTest, CommandsAndUpdateRequestsAreFoundInTheBaseMap)
{
    CDerivedWnd wnd;
    EXPECT_TRUE(wnd.OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(wnd.OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr));
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(wnd.OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);

    struct CItem : CCmdUI {
        BOOL enabled { -1 };
        void Enable(BOOL on) override
        {
            CCmdUI::Enable(on);
            enabled = on;
        }
    } about, exit;
    about.m_nID = ID_APP_ABOUT;
    exit.m_nID = ID_APP_EXIT;
    EXPECT_TRUE(about.DoUpdate(&wnd, TRUE));
    // No handler for the command: the item is disabled.
    EXPECT_FALSE(exit.DoUpdate(&wnd, TRUE));
    EXPECT_EQ(exit.enabled, FALSE);
    EXPECT_EQ(g_log, (std::vector<std::string> { "about", "update about" }));
}

TEST_F(WindowTest, CreateFailsForAnUnregisteredClassOrAChildWithoutParent)
{
    CWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, "no such class", nullptr, WS_OVERLAPPED, CRect {}, nullptr, 0));
    EXPECT_FALSE(wnd.Create(nullptr, nullptr, WS_VISIBLE, CRect {}, nullptr, 1));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
}

TEST_F(WindowTest, DestroyGoesParentFirstAndPostNcDestroyChildFirst)
{
    CDerivedWnd parent { "parent" };
    CDerivedWnd child { "child" };
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 100, 100 }, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect { 5, 6, 50, 60 }, &parent, 42));
    EXPECT_EQ(parent.GetDlgItem(42), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetDlgCtrlID(), 42);
    g_log.clear();
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_EQ(g_log, (std::vector<std::string> { "parent destroy", "child destroy", "child post", "parent post" }));
    EXPECT_EQ(parent.GetSafeHwnd(), nullptr);
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
}

TEST_F(WindowTest, ChildMemberDestroyedBeforeItsParentWindowLeavesThePairSound)
{
    auto parent = std::make_unique<CWnd>();
    auto child = std::make_unique<CDerivedWnd>("child");
    ASSERT_TRUE(parent->CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 100, 100 }, nullptr, 0));
    ASSERT_TRUE(child->Create(nullptr, nullptr, WS_VISIBLE, CRect { 0, 0, 50, 50 }, parent.get(), 1));
    child.reset();
    EXPECT_EQ(parent->GetDlgItem(1), nullptr);
    parent.reset();
}

TEST_F(WindowTest, SameClassSettingsGiveTheSameRegisteredName)
{
    LPCTSTR a
        = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    LPCTSTR b
        = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    LPCTSTR c = AfxRegisterWndClass(0);
    EXPECT_EQ(a, b);
    EXPECT_STRNE(a, c);
}

} // namespace
