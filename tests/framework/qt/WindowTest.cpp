// A refused creation and timers of CWnd on the Qt backend; message maps,
// creation and destruction as both backends have them are in
// tests/framework/MessageMapTest.cpp.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/framework/qt/TestWindows.h"

namespace {

// A window whose creation handler refuses, with what reaches it logged.
class CRefusingWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT)
    {
        log.push_back("create");
        return -1;
    }
    afx_msg void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override { log.push_back("post"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefusingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP();

// As Windows does it: the window that was made is destroyed, WM_DESTROY
// included. (Wine destroys it without WM_DESTROY, so this case is not among
// those both backends run.)
TEST(WindowTest, CreateFailsWhenTheCreationHandlerRefuses)
{
    CRefusingWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 10, 10 }, nullptr, 0));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(wnd.log, (std::vector<std::string> { "create", "destroy", "post" }));
}

// A timer whose handler is slower than its period gets one expiry after each
// handling, never a queue of them.
class CSlowTimerWnd : public CWnd {
public:
    int ticks { 0 };

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        ++ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSlowTimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP();

TEST(WindowTest, TimerExpiriesAreCoalescedBehindASlowHandler)
{
    CSlowTimerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 10, 10 }, nullptr, 0));
    ASSERT_EQ(wnd.SetTimer(3, 10, nullptr), 3u);
    const auto start = std::chrono::steady_clock::now();
    QTest::qWait(600);
    // A busy machine may give the loop less time, never more ticks: at 10 ms a
    // queue would hold dozens, while 60 ms handlers fit one tick each.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wnd.ticks >= 3; }, 5000)) << wnd.ticks;
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(wnd.ticks, elapsed / 60 + 1);
    EXPECT_TRUE(wnd.KillTimer(3));
    const int ticks = wnd.ticks;
    QTest::qWait(100);
    EXPECT_EQ(wnd.ticks, ticks);
    EXPECT_FALSE(wnd.KillTimer(3));
}

} // namespace
