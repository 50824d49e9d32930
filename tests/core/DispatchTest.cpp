// Messages through CWnd's WindowProc and the application's idle, with the
// test backend: no window system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Wnd.h"
#include "framework/WinApp.h"
#include "framework/core/Backend.h"
#include "tests/core/TestBackend.h"

namespace {

constexpr UINT kAbout = 0xE140;

class CProbeWnd : public CWnd {
public:
    std::vector<std::string> log;
    bool dispatchingInHandler { false };

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        dispatchingInHandler = afx::Dispatching();
        log.push_back("timer " + std::to_string(id));
        // The inner message finishes before Default() of the outer one runs,
        // which must still see the outer message.
        SendMessage(WM_SIZE, 0, 0);
        Default();
    }
    afx_msg void OnSize(UINT, int, int) { log.push_back("size"); }
    afx_msg LRESULT OnIdleUpdate(WPARAM wParam, LPARAM)
    {
        log.push_back("idle " + std::to_string(wParam));
        return 0;
    }
    afx_msg void OnAbout() { log.push_back("about"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
    ON_COMMAND(kAbout, OnAbout)
END_MESSAGE_MAP();

class DispatchTest : public testing::Test {
protected:
    void SetUp() override { g_defaultMessages.clear(); }
    // Default processing is the window's: the probe gets one, and what its
    // creation sent is forgotten.
    static void Create(CWnd& wnd)
    {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect { 0, 0, 10, 10 }, nullptr, 0));
        g_defaultMessages.clear();
    }
};

} // namespace

TEST_F(DispatchTest, DeliveredMessagesReachTheMapOrTheDefaultProcessing)
{
    CProbeWnd wnd;
    Create(wnd);
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT result;
        std::vector<std::string> log;
        std::vector<UINT> defaults;
    } cases[] = {
        { WM_SIZE, 0, 0, { "size" }, {} },
        // Not in the map: the default processing, with its result.
        { WM_MOUSEMOVE, 7, 7, {}, { WM_MOUSEMOVE } },
        // A command goes to the maps by its id; an unknown one falls to the default.
        { WM_COMMAND, kAbout, 0, { "about" }, {} },
        { WM_COMMAND, kAbout + 1, static_cast<LRESULT>(kAbout + 1), {}, { WM_COMMAND } },
    };
    for (const Case& c : cases) {
        wnd.log.clear();
        g_defaultMessages.clear();
        EXPECT_EQ(afx::Deliver(&wnd, c.message, c.wParam, 0), c.result) << c.message;
        EXPECT_EQ(wnd.log, c.log) << c.message;
        EXPECT_EQ(g_defaultMessages, c.defaults) << c.message;
    }
    EXPECT_EQ(afx::Deliver(nullptr, WM_SIZE, 0, 0), 0);
}

TEST_F(DispatchTest, DefaultProcessesTheMessageItsHandlerIsRunningFor)
{
    CProbeWnd wnd;
    Create(wnd);
    EXPECT_FALSE(afx::Dispatching());
    afx::Deliver(&wnd, WM_TIMER, 3, 0);
    EXPECT_EQ(wnd.log, (std::vector<std::string> { "timer 3", "size" }));
    EXPECT_EQ(g_defaultMessages, std::vector<UINT> { WM_TIMER });
    EXPECT_TRUE(wnd.dispatchingInHandler);
    EXPECT_FALSE(afx::Dispatching());

    // Outside any handler there is nothing to process.
    g_defaultMessages.clear();
    struct Exposed : CProbeWnd {
        LRESULT CallDefault() { return Default(); }
    } exposed;
    EXPECT_EQ(exposed.CallDefault(), 0);
    EXPECT_TRUE(g_defaultMessages.empty());
}

TEST_F(DispatchTest, IdleAsksTheMainWindowToUpdateWhateverItIs)
{
    CWinApp app;
    CProbeWnd wnd;
    app.m_pMainWnd = &wnd;
    // No window behind the object yet: nothing to update.
    EXPECT_FALSE(app.OnIdle(0));
    EXPECT_TRUE(wnd.log.empty());

    wnd.m_hWnd = reinterpret_cast<HWND>(&wnd);
    EXPECT_FALSE(app.OnIdle(0));
    wnd.m_hWnd = nullptr;
    EXPECT_EQ(wnd.log, std::vector<std::string> { "idle 1" });
}
