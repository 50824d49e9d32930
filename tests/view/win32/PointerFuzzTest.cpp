// Random pointer input into a real view in a real window, through the system's
// own input path: the pointer moved to a screen point and the buttons pressed
// with SendInput, so that the window under the pointer, the
// view's non-client edge and the double-click synthesis (the view's class has
// CS_DBLCLKS) are the system's; mixed with the five mouse messages sent straight
// to the view with any 16-bit coordinates. After every step the view must agree
// with the model of its state table (tests/view/EditingModel.h): the messages
// that reached it are the ones Windows' rules predict, each ran exactly the
// rebuilds, vertex searches and redraws the table gives it (counted at the
// calls and seen in sentinels left in the lists and marker pixels left in the
// canvas), and the sites, the drag state and the lists are the model's bit for
// bit. At sampled redraws the canvas, read back with GetDIBits, is pixel for
// pixel the rules' picture (tests/view/RuleCanvas.h, which learns the ellipse
// and glyph shapes once from GDI itself).
//
// Windows' rules, where they differ from the Qt backend's emulation:
// - No capture: the view never sets one, so every pointer event goes to the
//   window under the pointer. A press on the view followed by a release
//   elsewhere leaves the view dragging, and it keeps dragging on the next moves
//   over it, button or no button.
// - The view's client edge is non-client area: presses and moves there reach
//   the view as WM_NC* messages, which must change nothing.
// - A second press of the same button is a double-click when it comes within
//   the double-click time and rectangle of the first. Each press's time is set
//   in its INPUT, so the test decides it without waiting: a double-click's
//   second press follows 40 ms after the first at the same point or one pixel
//   away, every other press comes at least twice the double-click time after
//   the one before, or its own double-click rectangle's width away. Points on
//   the rectangle's border and third presses are left out: when those count is
//   not documented.
//
// A fixed seed runs in the suite. A longer run with a new seed, comparing the
// whole canvas after every redraw:
//   TESSELO_POINTER_FUZZ_SEED=random TESSELO_POINTER_FUZZ_STEPS=20000 TESSELO_POINTER_FUZZ_COMPARE_EVERY=1
//   (then) tools/wine/run-gui --timeout 3000 --prefix build/windows/wine/prefix
//   build/windows/tests/view/win32/win32_pointer_fuzz_tests.exe
// (TESSELO_POINTER_FUZZ_TRACE=1 writes each step as it is made, for a run
// that ends without a word.)

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Afxwin.h"
#include "tests/oracle/SiteLists.h"
#include "tests/view/CallCounts.h"
#include "tests/view/EditingModel.h"
#include "tests/view/FuzzEnvironment.h"
#include "tests/view/PointerFuzzDriver.h"
#include "tests/view/RuleCanvas.h"
#include "tests/view/StepProbe.h"
#include "tests/view/TestView.h"
#include "view/ChildView.h"

namespace {

using sitelists::Rng;

// The view with its state open to the test and every mouse message logged on
// its way into the message map.
class LoggingView : public CTestView {
public:
    std::vector<LoggedMessage> log;
    // What ran outside any mouse message (a paint, a timer).
    CallCounts unattributed;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool client = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
        const bool nonClient = message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK;
        if (!client && !nonClient)
            return CChildView::WindowProc(message, wParam, lParam);
        Add(unattributed, TakeCallCounts());
        const LRESULT result = CChildView::WindowProc(message, wParam, lParam);
        log.push_back(
            { { client ? message : 0, CPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) } }, TakeCallCounts() });
        return result;
    }

private:
    static void Add(CallCounts& to, const CallCounts& c)
    {
        to.compute += c.compute;
        to.findVertices += c.findVertices;
        to.redraws += c.redraws;
    }
};

constexpr DWORD kSettleMs = 15;

// Runs what is queued, then until nothing more comes for a moment: the input
// of SendInput reaches the queue asynchronously.
void Pump(DWORD quietMs)
{
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, quietMs, QS_ALLINPUT) == WAIT_TIMEOUT)
            return;
    }
}

// The absolute input coordinate of pixel v of n: 0 to 65535 span the screen,
// and this one lies inside the pixel's share, away from its ends.
LONG Normalised(LONG v, LONG n) { return static_cast<LONG>((std::int64_t { v } * 65536 + 65536 / 4) / n) + 1; }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

class PointerFuzz : public testing::Test {
protected:
    void SetUp() override
    {
        screen = { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
        ASSERT_GE(screen.cx, 1200);
        ASSERT_GE(screen.cy, 960);
        // Off the window to come: a window that appears under the pointer is
        // sent a move, which would land in the first step.
        last = { 2, screen.cy - 2 };
        SetCursorPos(last.x, last.y);
        Pump(20);
        // Larger than the canvas, so that the client area reaches past it, and
        // with room around it on the screen.
        ASSERT_TRUE(host.CreateEx(
            0, nullptr, "pointer fuzz", WS_OVERLAPPED | WS_VISIBLE, CRect { 40, 30, 40 + 1120, 30 + 900 }, nullptr, 0));
        CRect hostClient;
        host.GetClientRect(&hostClient);
        ASSERT_TRUE(view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW,
            CRect { 0, 0, hostClient.Width() - 6, hostClient.Height() - 6 }, &host, AFX_IDW_PANE_FIRST));
        SetForegroundWindow(host.GetSafeHwnd());
        CDC* windowDC = view.GetDC();
        rules.emplace(windowDC);
        view.ReleaseDC(windowDC);
        ASSERT_FALSE(HasFailure()) << "the rules could not learn GDI's shapes";
        Pump(50);
        GetWindowRect(host.GetSafeHwnd(), &hostRect);
        POINT hostOrigin {};
        ClientToScreen(host.GetSafeHwnd(), &hostOrigin);
        hostClientRect
            = { hostOrigin.x, hostOrigin.y, hostOrigin.x + hostClient.Width(), hostOrigin.y + hostClient.Height() };
        GetWindowRect(view.GetSafeHwnd(), &viewRect);
        RECT client {};
        GetClientRect(view.GetSafeHwnd(), &client);
        POINT origin {};
        ClientToScreen(view.GetSafeHwnd(), &origin);
        clientRect = { origin.x, origin.y, origin.x + client.right, origin.y + client.bottom };
        ASSERT_GT(client.right, 1024);
        ASSERT_GT(client.bottom, 768);
        ASSERT_TRUE(Inside(hostRect, { viewRect.right, viewRect.bottom }));
        ASSERT_GT(clientRect.left, viewRect.left) << "the view has no client edge";
        doubleClickTime = GetDoubleClickTime();
        doubleClickSize = { GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK) };
        ASSERT_GE(doubleClickTime, 100u);
        ASSERT_GE(doubleClickSize.cx, 3);
        ASSERT_GE(doubleClickSize.cy, 3);
        clock = GetTickCount();
        WatchCalls(&view.m_diagram, &view.m_memDC);
        view.log.clear();
        view.unattributed = {};
    }

    void TearDown() override
    {
        if (held != 0)
            Button(held == 1 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
        Pump(5);
        WatchCalls(nullptr, nullptr);
        view.DestroyWindow();
        host.DestroyWindow();
    }

    // --- the system's side, as the view sees it --------------------------------

    enum class Target { Other, Edge, Client };

    // Without a capture every pointer event goes to the window under the
    // pointer; over the view's border it is a non-client message.
    Target TargetAt(POINT p) const
    {
        if (Inside(clientRect, p))
            return Target::Client;
        return Inside(viewRect, p) ? Target::Edge : Target::Other;
    }

    // A press on the frame's title bar or border starts the system's own
    // modal loop of moving or sizing it, which would hold the test until a
    // release that it cannot send from inside it: presses keep off there.
    bool Pressable(POINT p) const { return !Inside(hostRect, p) || Inside(hostClientRect, p); }

    void Predict(POINT p, UINT id, std::vector<Message>& out) const
    {
        if (TargetAt(p) == Target::Client)
            out.push_back({ id, CPoint { p.x - clientRect.left, p.y - clientRect.top } });
    }

    // The pointer at p, the system's move message with it when it moved.
    void MoveTo(POINT p, std::vector<Message>& out)
    {
        if (p.x == last.x && p.y == last.y)
            return;
        Predict(p, WM_MOUSEMOVE, out);
        last = p;
        Visit(p);
        // Under Wine the X pointer follows the system's one behind, and at
        // times the system's is taken back from it: the move is made again
        // until the pointer stays where it was put.
        for (int tries = 0;; ++tries) {
            Send(MOUSEEVENTF_MOVE);
            Pump(kSettleMs);
            POINT now {};
            GetCursorPos(&now);
            if (now.x == p.x && now.y == p.y)
                break;
            ++retries;
            ASSERT_LT(tries, 10) << "the pointer stays at (" << now.x << "," << now.y << "), not (" << p.x << "," << p.y
                                 << ")";
        }
    }

    // A mouse event at the pointer's place, given with it: a button's event
    // must not depend on where the system last had the pointer.
    void Send(DWORD flags)
    {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = Normalised(last.x, screen.cx);
        input.mi.dy = Normalised(last.y, screen.cy);
        input.mi.time = clock;
        SendInput(1, &input, sizeof input);
    }

    void Button(DWORD flags)
    {
        Send(flags);
        Pump(2);
    }

    // A press that is no double-click by time: the last press is long past.
    void LonePress(bool left, std::vector<Message>& out)
    {
        clock = std::max<DWORD>(clock, GetTickCount()) + 2 * doubleClickTime;
        Predict(last, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, out);
        held = left ? 1 : 2;
        Button(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
    }

    void Release(std::vector<Message>& out)
    {
        const bool left = held == 1;
        clock += 20;
        Predict(last, left ? WM_LBUTTONUP : WM_RBUTTONUP, out);
        held = 0;
        Button(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
    }

    // Press, release, then a second press and release: within the time and
    // the rectangle a double-click, else two clicks (late, or too far away).
    void Clicks(bool left, int how, std::vector<Message>& out)
    {
        const UINT down = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        const POINT first = last;
        LonePress(left, out);
        Release(out);
        POINT second = first;
        bool together = true;
        if (how == 1) {
            // One pixel off, when that keeps it over the same part of the view.
            const POINT q { first.x + rng.Range(-1, 1), first.y + rng.Range(-1, 1) };
            if (TargetAt(q) == TargetAt(first) && Pressable(q) && q.y >= 0 && q.x >= 0 && q.x < screen.cx
                && q.y < screen.cy)
                second = q;
        } else if (how == 2) {
            // A whole rectangle's width away: two clicks, however quick.
            const int dx = doubleClickSize.cx * (rng.Range(0, 1) ? 1 : -1);
            const int dy = doubleClickSize.cy * (rng.Range(0, 1) ? 1 : -1);
            second = { std::clamp<LONG>(first.x + dx, 0, screen.cx - 1),
                std::clamp<LONG>(first.y + dy, 0, screen.cy - 1) };
            if ((std::abs(second.x - first.x) < doubleClickSize.cx && std::abs(second.y - first.y) < doubleClickSize.cy)
                || !Pressable(second))
                second = { first.x - dx, first.y - dy };
            if (!Pressable(second)) {
                second = first;
                how = 3;
            }
            together = false;
        }
        MoveTo(second, out);
        if (how == 3) {
            // Too late: twice the double-click time after the first.
            LonePress(left, out);
        } else {
            clock += 20;
            const bool doubled = together && TargetAt(second) == TargetAt(first);
            Predict(second, doubled ? (left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK) : down, out);
            held = left ? 1 : 2;
            Button(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
        }
        Release(out);
    }

    void Trace(const std::string& text) const
    {
        if (trace) {
            std::fprintf(stderr, "  %s\n", text.c_str());
            std::fflush(stderr);
        }
    }

    void Visit(POINT p)
    {
        if (TargetAt(p) == Target::Client)
            visited.push_back(CPoint { p.x - clientRect.left, p.y - clientRect.top });
    }

    // --- making the steps -----------------------------------------------------

    PointerLayout Layout() const { return { clientRect, viewRect, CRect { 0, 0, screen.cx, screen.cy } }; }

    // One step: real input, or one message sent to the view. Returns what
    // should reach the view, in order, and a line for the log.
    std::vector<Message> Step(std::string& what)
    {
        const PointerStep step = planner.Next(
            rng, model, Layout(), held != 0, CPoint { last.x, last.y }, [this](CPoint p) { return Pressable(p); });
        if (step.kind == PointerStep::Kind::Send) {
            Trace("send " + Describe(step.message));
            return SendToView(view, step.message, what);
        }
        std::vector<Message> out;
        const POINT p { step.at.x, step.at.y };
        std::ostringstream line;
        line << "screen (" << p.x << "," << p.y << ") ";
        Trace(line.str() + std::to_string(int(step.kind)));
        MoveTo(p, out);
        switch (step.kind) {
        case PointerStep::Kind::PressOrRelease:
            if (held != 0) {
                line << (held == 1 ? "left" : "right") << " release";
                Release(out);
            } else {
                line << "left press";
                LonePress(true, out);
            }
            break;
        case PointerStep::Kind::DoubleClick: {
            const int how = rng.Range(0, 9) < 6 ? rng.Range(0, 1) : rng.Range(2, 3);
            static const char* const kHow[]
                = { "double-click", "double-click one pixel apart", "two clicks too far apart", "two clicks too late" };
            line << (step.left ? "left " : "right ") << kHow[how];
            Clicks(step.left, how, out);
            break;
        }
        default:
            line << "move";
            break;
        }
        what = line.str();
        return out;
    }

    // --- observing the view ----------------------------------------------------

    // Exactly the predicted messages, each applied to the model and running
    // what the table gives it; the non-client ones and everything between
    // them nothing. Besides those, Wine sends moves to where the pointer was
    // put earlier (its X pointer follows the system's one behind, and the X
    // server's reports of it come late: on a loaded machine seen eleven steps
    // late): such a move is taken as the move it is, and the model applies it
    // too, so the state stays exact. A move to where the pointer never was
    // still fails.
    void CheckMessages(const std::vector<Message>& predicted, Calls& want, const std::string& where)
    {
        const std::vector<LoggedMessage> log = std::exchange(view.log, {});
        const CallCounts between = std::exchange(view.unattributed, {});
        CheckDelivered(log, between, predicted, model, want, where, [this](const Message& m) {
            const bool repeat
                = m.id == WM_MOUSEMOVE && std::find(visited.begin(), visited.end(), m.point) != visited.end();
            repeats += repeat;
            return repeat;
        });
    }

    // The canvas bitmap's pixels as the rules' COLORREFs, read with GetDIBits,
    // which wants the bitmap out of every device context meanwhile.
    std::vector<COLORREF> Canvas()
    {
        std::vector<std::uint32_t> bits(std::size_t { 1024 } * 768);
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 1024;
        info.bmiHeader.biHeight = -768; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const HDC dc = view.m_memDC.GetSafeHdc();
        const HBITMAP stand = CreateCompatibleBitmap(dc, 1, 1);
        const HGDIOBJ canvas = SelectObject(dc, stand);
        EXPECT_EQ(canvas, view.m_canvasBitmap.GetSafeHandle());
        const int rows = GetDIBits(dc, static_cast<HBITMAP>(canvas), 0, 768, bits.data(), &info, DIB_RGB_COLORS);
        SelectObject(dc, canvas);
        DeleteObject(stand);
        EXPECT_EQ(rows, 768);
        std::vector<COLORREF> pixels(bits.size());
        for (std::size_t k = 0; k < bits.size(); ++k)
            pixels[k] = RGB((bits[k] >> 16) & 0xff, (bits[k] >> 8) & 0xff, bits[k] & 0xff);
        return pixels;
    }

    // GDI's lines are its own where the exact line passes halfway between
    // two pixels: either may be the line's there.
    std::string CompareCanvas() { return rules->Compare(model.diagram, Canvas(), true); }

    PointerSteps planner { { 12, 60, 3, 150, 25, 40, 8, 100, 20 }, 25 };

    CWnd host;
    LoggingView view;
    std::optional<RuleCanvas> rules;
    SIZE screen {};
    RECT hostRect {};
    RECT hostClientRect {};
    RECT viewRect {};
    RECT clientRect {};
    UINT doubleClickTime { 0 };
    SIZE doubleClickSize {};
    StepProbe<LoggingView> probe;
    int repeats { 0 };
    int retries { 0 };
    bool trace { false };
    // Where the pointer was put over the client area in this run.
    std::vector<CPoint> visited;

    Rng rng { 0 };
    EditingModel model;
    // The button held down: 0 none, 1 left, 2 right.
    int held { 0 };
    POINT last {};
    // The time stamp of the last button event.
    DWORD clock { 0 };
};

// Each way of clicking twice, with either button, on the canvas and on the
// view's edge: only a second press within the double-click time and
// rectangle, over the client area, is a double-click.
TEST_F(PointerFuzz, SecondPressesAreDoubleClicksByTheSystemsRules)
{
    const POINT canvas { clientRect.left + 300, clientRect.top + 200 };
    const POINT edge { viewRect.left, clientRect.top + 200 };
    struct Case {
        POINT at;
        bool left;
        int how;
        UINT second; // what the second press makes at the view; 0 nothing
    };
    const Case cases[] = {
        { canvas, true, 0, WM_LBUTTONDBLCLK },
        { canvas, false, 0, WM_RBUTTONDBLCLK },
        { canvas, true, 1, WM_LBUTTONDBLCLK },
        { canvas, true, 2, WM_LBUTTONDOWN },
        { canvas, false, 2, WM_RBUTTONDOWN },
        { canvas, true, 3, WM_LBUTTONDOWN },
        { canvas, false, 3, WM_RBUTTONDOWN },
        { edge, true, 0, 0 },
    };
    rng = Rng { 7 };
    for (const Case& c : cases) {
        std::vector<Message> predicted;
        MoveTo(c.at, predicted);
        Clicks(c.left, c.how, predicted);
        const std::string where = "case " + std::to_string(&c - cases);
        std::vector<UINT> presses;
        for (const Message& m : predicted) {
            if (m.id != WM_MOUSEMOVE && m.id != WM_LBUTTONUP && m.id != WM_RBUTTONUP)
                presses.push_back(m.id);
        }
        const std::vector<UINT> want = c.second == 0
            ? std::vector<UINT> {}
            : std::vector<UINT> { UINT(c.left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN), c.second };
        ASSERT_EQ(presses, want) << where;
        Calls calls;
        CheckMessages(predicted, calls, where);
        ASSERT_FALSE(HasFatalFailure());
        // A right double-click clears; a left one adds a site where it lands.
        ASSERT_EQ(sitelists::FirstDifference(model.diagram, view.m_diagram), "") << where;
    }
}

TEST_F(PointerFuzz, EveryStepMatchesTheStateTable)
{
    const std::uint64_t seed = SeedFromEnvironment(0x90147e5);
    const int steps = IntFromEnvironment("TESSELO_POINTER_FUZZ_STEPS", 300);
    // Each step's line as it is made, for a run that ends without a word.
    trace = IntFromEnvironment("TESSELO_POINTER_FUZZ_TRACE", 0) != 0;
    CanvasSampling sampling { IntFromEnvironment("TESSELO_POINTER_FUZZ_COMPARE_EVERY", 8) };
    int doubleClicks = 0;
    std::size_t mostSites = 0;
    rng = Rng { seed };
    StepTrail trail { seed };
    for (int step = 0; step < steps; ++step) {
        const bool canvasWasReady = view.m_canvasReady;
        probe.Leave(view);
        std::string what;
        Visit(last);
        const std::vector<Message> predicted = Step(what);
        const bool sent = what.starts_with("send ");
        for (const Message& m : predicted) {
            if (!sent && (m.id == WM_LBUTTONDBLCLK || m.id == WM_RBUTTONDBLCLK))
                ++doubleClicks;
        }
        if (trace) {
            std::fprintf(stderr, "step %d: %s\n", step, what.c_str());
            std::fflush(stderr);
        }
        const std::string where = trail.Where(step, what, predicted);
        Calls want;
        CheckMessages(predicted, want, where);
        if (HasFatalFailure())
            return;
        probe.Check(view, model.diagram, want, canvasWasReady, where);
        if (HasFatalFailure())
            return;
        CheckViewState(view.m_diagram, view.m_dragIndex, view.m_dragging, model, where);
        if (HasFatalFailure())
            return;
        mostSites = std::max(mostSites, model.diagram.sites.size());
        if (sampling.Due(want)) {
            ASSERT_EQ(CompareCanvas(), "") << where;
        }
        if (want.clear)
            planner.EndRound();
    }
    // The run must have exercised the synthesis, not only sent messages.
    EXPECT_GT(doubleClicks, 0);
    std::printf("seed %llu: %d steps agree with the state table, up to %zu sites, %d rounds, %d double-clicks "
                "made by the system, %d repeated moves, %d moves made again; %d canvases are the rules' picture\n",
        static_cast<unsigned long long>(seed), steps, mostSites, planner.Rounds(), doubleClicks, repeats, retries,
        sampling.Compared());
}

} // namespace
