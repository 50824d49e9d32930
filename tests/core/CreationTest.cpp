// The order in which the core creates and destroys a window, over the
// windowless test backend: what PreCreateWindow, a refused creation and a
// refusing WM_CREATE handler leave, and an object that deletes itself when
// its window is gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Wnd.h"
#include "framework/core/Backend.h"

namespace {

std::vector<std::string> g_log;

class CLoggedWnd : public CWnd {
public:
    explicit CLoggedWnd(std::string name, bool preCreate = true, int createResult = 0)
        : m_name { std::move(name) }
        , m_preCreate { preCreate }
        , m_createResult { createResult }
    {
    }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return m_preCreate && CWnd::PreCreateWindow(cs); }
    afx_msg int OnCreate(LPCREATESTRUCT)
    {
        g_log.push_back(m_name + " create");
        return m_createResult;
    }
    afx_msg void OnDestroy() { g_log.push_back(m_name + " destroy " + (m_hWnd != nullptr ? "bound" : "unbound")); }
    void PostNcDestroy() override { g_log.push_back(m_name + " post " + (m_hWnd != nullptr ? "bound" : "unbound")); }
    DECLARE_MESSAGE_MAP()

    std::string m_name;
    bool m_preCreate;
    int m_createResult;
};

BEGIN_MESSAGE_MAP(CLoggedWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP();

// A heap window that goes with its window, as frames do.
class CSelfDeletingWnd : public CLoggedWnd {
public:
    using CLoggedWnd::CLoggedWnd;

protected:
    void PostNcDestroy() override
    {
        CLoggedWnd::PostNcDestroy();
        delete this;
    }
};

class CreationTest : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(CreationTest, ACreationThatMakesNoWindowLetsTheObjectGoWithoutAMessage)
{
    const struct {
        const char* name;
        bool preCreate;
        LPCTSTR wndClass;
        DWORD style;
    } cases[] = {
        { "PreCreateWindow refuses", false, nullptr, WS_OVERLAPPED },
        { "unknown class", true, "no such class", WS_OVERLAPPED },
        { "child without a parent", true, nullptr, WS_CHILD },
    };
    for (const auto& c : cases) {
        g_log.clear();
        CLoggedWnd wnd { "w", c.preCreate };
        EXPECT_FALSE(wnd.CreateEx(0, c.wndClass, nullptr, c.style, CRect { 0, 0, 10, 10 }, nullptr, 0)) << c.name;
        EXPECT_EQ(wnd.GetSafeHwnd(), nullptr) << c.name;
        EXPECT_EQ(g_log, std::vector<std::string> { "w post unbound" }) << c.name;
    }
}

TEST_F(CreationTest, ARefusingCreateHandlerGetsItsWindowDestroyedAgain)
{
    CLoggedWnd wnd { "w", true, -1 };
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 10, 10 }, nullptr, 0));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string> { "w create", "w destroy bound", "w post unbound" }));
    // The object can make a window again.
    g_log.clear();
    CLoggedWnd again { "again" };
    ASSERT_TRUE(again.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 10, 10 }, nullptr, 0));
    EXPECT_TRUE(again.DestroyWindow());
    EXPECT_FALSE(again.DestroyWindow());
    EXPECT_EQ(g_log, (std::vector<std::string> { "again create", "again destroy bound", "again post unbound" }));
}

TEST_F(CreationTest, ObjectsThatDeleteThemselvesGoChildFirstWithEveryBondEnded)
{
    auto* parent = new CSelfDeletingWnd { "parent" };
    auto* child = new CSelfDeletingWnd { "child" };
    ASSERT_TRUE(parent->CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 100, 100 }, nullptr, 0));
    ASSERT_TRUE(child->Create(nullptr, nullptr, WS_VISIBLE, CRect { 5, 5, 50, 50 }, parent, 7));
    EXPECT_EQ(parent->GetDlgItem(7), child);
    g_log.clear();
    EXPECT_TRUE(parent->DestroyWindow());
    EXPECT_EQ(g_log,
        (std::vector<std::string> {
            "parent destroy bound", "child destroy bound", "child post unbound", "parent post unbound" }));
}

} // namespace
