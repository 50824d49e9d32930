// Random pointer input through the real message path of the view: window-system
// events into its top-level window (press, release, move, left and right
// double-clicks, at points inside the client area, outside it, off the window,
// and beyond the 1024 x 768 canvas in a larger window) mixed with the five mouse
// messages sent straight to the view with any 16-bit coordinates, negative ones
// included. After every step the view must agree with a model of its state
// table: the same sites bit for bit, the same drag state, a drag index that is
// -1 or names a site, and rebuild, vertex search and redraw run exactly as often
// as the table says, counted at the calls and seen in sentinels left in the
// lists and marker pixels left in the canvas. A redrawn canvas keeps its frame,
// and at sampled steps it is, pixel for pixel, the picture the drawing rules
// make of the model's lists (tests/view/RuleCanvas.h). The site count grows in
// rounds towards a few hundred before a clear.
//
// A fixed seed runs in the test suites. For a longer run with a new seed,
// comparing the whole canvas after every redraw:
//   TESSELO_POINTER_FUZZ_SEED=random TESSELO_POINTER_FUZZ_STEPS=50000 TESSELO_POINTER_FUZZ_COMPARE_EVERY=1
//   (then) build/default/tests/view/qt/pointer_fuzz_tests

#include "tests/oracle/SiteLists.h"
#include "tests/view/CallCounts.h"
#include "tests/view/EditingModel.h"
#include "tests/view/FuzzEnvironment.h"
#include "tests/view/qt/MessageLog.h"
#include "tests/view/PointerFuzzDriver.h"
#include "tests/view/RuleCanvas.h"
#include "tests/view/StepProbe.h"
#include "tests/view/qt/ViewFixture.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sitelists::Rng;

constexpr COLORREF kMarker = StepProbe<CTestView>::kMarker;

void QuietOutsideWindowWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // QtTest warns about every event it sends past the window's size, which
    // this test does on purpose.
    if (text.contains("occurs outside target window"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg)
        std::abort();
}

class PointerFuzz : public testing::Test {
protected:
    void SetUp() override
    {
        qInstallMessageHandler(QuietOutsideWindowWarnings);
        // Larger than the canvas, so that the client area reaches past it.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "pointer fuzz", WS_OVERLAPPED | WS_VISIBLE,
            CRect { 0, 0, kHostWidth, kHostHeight }, nullptr, 0));
        ASSERT_TRUE(view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, kHostWidth - 4, kHostHeight - 4 },
            &host, AFX_IDW_PANE_FIRST));
        window = AfxWindowOf(view);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QWidget* widget = AfxWidgetOf(view);
        viewRect = QRect { widget->mapTo(widget->window(), QPoint { 0, 0 }), widget->size() };
        CRect client;
        view.GetClientRect(&client);
        clientRect = QRect { AfxClientToWindow(view, { 0, 0 }), QSize { client.Width(), client.Height() } };
        ASSERT_GT(clientRect.width(), 1024);
        ASSERT_GT(clientRect.height(), 768);
        WatchCalls(&view.m_diagram, &view.m_memDC);
        messages = std::make_unique<MessageLog>(AfxWidgetOf(view), view);
    }

    void TearDown() override
    {
        messages.reset();
        WatchCalls(nullptr, nullptr);
        // QtTest remembers held buttons across tests.
        if (held & Qt::LeftButton)
            QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint { kHostWidth + 50, 5 });
        qInstallMessageHandler(nullptr);
    }

    static constexpr int kHostWidth = 1320;
    static constexpr int kHostHeight = 1000;

    // --- the window system's side, as the view sees it -------------------------

    enum class Target { None, View, Other };

    // Where the window system sends an event at window point p: to the widget
    // that took the press while a button is held, else to the one under p.
    Target TargetAt(QPoint p) const
    {
        if (held != Qt::NoButton)
            return grab;
        return viewRect.contains(p) ? Target::View : Target::Other;
    }

    // The view turns what reaches it over its client area into a message.
    void Deliver(Target target, QPoint p, UINT id, std::vector<Message>& out) const
    {
        if (target == Target::View && clientRect.contains(p))
            out.push_back({ id, CPoint { p.x() - clientRect.left(), p.y() - clientRect.top() } });
    }

    void ModelPress(QPoint p, Qt::MouseButton button, UINT id, std::vector<Message>& out)
    {
        if (held == Qt::NoButton)
            grab = TargetAt(p);
        held |= button;
        Deliver(grab, p, id, out);
    }

    void ModelRelease(QPoint p, Qt::MouseButton button, UINT id, std::vector<Message>& out)
    {
        const Target target = TargetAt(p);
        held &= ~Qt::MouseButtons(button);
        if (held == Qt::NoButton)
            grab = Target::None;
        Deliver(target, p, id, out);
    }

    // Moves the pointer to p first when it is elsewhere: the window system
    // reports a press or release at a new place after a move there.
    void MoveTo(QPoint p, std::vector<Message>& out)
    {
        if (p == last)
            return;
        Deliver(TargetAt(p), p, WM_MOUSEMOVE, out);
        QTest::mouseMove(window, p);
        last = p;
    }

    // --- making the steps -----------------------------------------------------

    PointerLayout Layout() const
    {
        auto rect = [](QRect r) { return CRect { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() }; };
        return { rect(clientRect), rect(viewRect), CRect { -60, -60, kHostWidth + 61, kHostHeight + 61 } };
    }

    // One step: real window-system events, or one message sent to the view.
    // Returns what reached the view, in order, and a line for the log.
    std::vector<Message> Step(std::string& what)
    {
        const PointerStep step
            = planner.Next(rng, model, Layout(), held != Qt::NoButton, CPoint { last.x(), last.y() });
        if (step.kind == PointerStep::Kind::Send)
            return SendToView(view, step.message, what);
        std::vector<Message> out;
        // QtTest takes the point (0, 0) to mean the middle of the window.
        const QPoint p = step.at == CPoint {} ? QPoint { 1, 0 } : QPoint { step.at.x, step.at.y };
        std::ostringstream line;
        line << "window (" << p.x() << "," << p.y() << ") ";
        MoveTo(p, out);
        switch (step.kind) {
        case PointerStep::Kind::PressOrRelease:
            if (held & Qt::LeftButton) {
                line << "left release";
                ModelRelease(p, Qt::LeftButton, WM_LBUTTONUP, out);
                QTest::mouseRelease(window, Qt::LeftButton, {}, p);
            } else {
                line << "left press";
                ModelPress(p, Qt::LeftButton, WM_LBUTTONDOWN, out);
                QTest::mousePress(window, Qt::LeftButton, {}, p);
            }
            break;
        case PointerStep::Kind::DoubleClick: {
            // A double-click is press, release, double-click, release.
            line << (step.left ? "left" : "right") << " double-click";
            const Qt::MouseButton button = step.left ? Qt::LeftButton : Qt::RightButton;
            const UINT down = step.left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
            const UINT up = step.left ? WM_LBUTTONUP : WM_RBUTTONUP;
            ModelPress(p, button, down, out);
            ModelRelease(p, button, up, out);
            ModelPress(p, button, step.left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK, out);
            ModelRelease(p, button, up, out);
            QTest::mouseDClick(window, button, {}, p);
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

    // The window system's events must make exactly the messages the model
    // predicts, each running exactly its own rebuilds, vertex searches and
    // redraws, and the events that make no message nothing. A message sent
    // straight to the view passes no event filter: what ran is its handling.
    void CheckMessages(bool sent, const std::vector<Message>& predicted, Calls& want, const std::string& where)
    {
        std::vector<LoggedMessage> log = messages->Take();
        CallCounts unattributed = messages->TakeUnattributed();
        if (sent) {
            ASSERT_TRUE(log.empty()) << where;
            log.push_back({ predicted.at(0), std::exchange(unattributed, {}) });
        }
        CheckDelivered(log, unattributed, predicted, model, want, where);
    }

    // Every pixel of the canvas's outermost rows and columns is the frame's
    // black or an edge's red, unless a site, its label or a vertex lies over it.
    void CheckFrame(const std::string& where)
    {
        const Diagram& d = model.diagram;
        if (labelExtent.cx == 0) {
            const char* widest = "-2147483648";
            labelExtent = view.m_memDC.GetTextExtent(widest, lstrlen(widest));
        }
        std::vector<QRect> covered;
        auto pixel = [](Vec2 v) { return QPoint { TruncateToInt32(v.x), TruncateToInt32(768.0 - v.y) }; };
        for (Vec2 s : d.sites) {
            const QPoint p = pixel(s);
            covered.push_back(QRect { p - QPoint { 3, 3 }, QSize { 7, 7 } });
            covered.push_back(
                QRect { p + QPoint { -11, 19 }, QSize { int(labelExtent.cx) + 3, int(labelExtent.cy) + 3 } });
        }
        for (Vec2 v : d.vertices) {
            const QPoint p = pixel(v);
            covered.push_back(QRect { p - QPoint { 5, 5 }, QSize { 11, 11 } });
        }
        auto check = [&](int x, int y) {
            const COLORREF c = view.m_memDC.GetPixel(x, y);
            if (c == RGB(0, 0, 0) || c == RGB(255, 0, 0))
                return true;
            for (const QRect& r : covered) {
                if (r.contains(x, y))
                    return c != kMarker;
            }
            ADD_FAILURE() << where << ": frame pixel (" << x << "," << y << ") is " << std::hex << c;
            return false;
        };
        for (int x = 0; x < 1024; ++x) {
            if (!check(x, 0) || !check(x, 767))
                return;
        }
        for (int y = 0; y < 768; ++y) {
            if (!check(0, y) || !check(1023, y))
                return;
        }
        if (!d.sites.empty() || !d.vertices.empty())
            return;
        // Nothing to draw: a white canvas inside the frame, every pixel of it.
        for (int y = 1; y < 767; ++y) {
            for (int x = 1; x < 1023; ++x)
                ASSERT_EQ(view.m_memDC.GetPixel(x, y), RGB(255, 255, 255)) << where << " at " << x << "," << y;
        }
    }

    // The sizes the rounds grow to, in turn; on the way to one, additions
    // come often, so that large diagrams are dragged, picked and cleared
    // within a short run.
    PointerSteps planner { { 12, 60, 3, 250, 25, 40, 8, 150, 20, 100 }, 40 };

    CWnd host;
    CTestView view;
    std::unique_ptr<MessageLog> messages;
    QWindow* window { nullptr };
    QRect viewRect;
    QRect clientRect;
    CSize labelExtent;
    StepProbe<CTestView> probe;

    Rng rng { 0 };
    EditingModel model;
    Qt::MouseButtons held { Qt::NoButton };
    Target grab { Target::None };
    QPoint last { -100000, -100000 };
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSteps = 600;
#else
constexpr int kSteps = 2500;
#endif

TEST_F(PointerFuzz, EveryStepMatchesTheStateTable)
{
    const std::uint64_t seed = SeedFromEnvironment(0x90147e5);
    const int steps = IntFromEnvironment("TESSELO_POINTER_FUZZ_STEPS", kSteps);
    RuleCanvas rules;
    CanvasSampling sampling { IntFromEnvironment("TESSELO_POINTER_FUZZ_COMPARE_EVERY", 25) };
    std::size_t mostSites = 0;
    rng = Rng { seed };
    StepTrail trail { seed };
    for (int step = 0; step < steps; ++step) {
        const bool canvasWasReady = view.m_canvasReady;
        probe.Leave(view);
        std::string what;
        const std::vector<Message> predicted = Step(what);
        const std::string where = trail.Where(step, what, predicted);
        Calls want;
        CheckMessages(what.starts_with("send "), predicted, want, where);
        if (HasFatalFailure())
            return;
        probe.Check(view, model.diagram, want, canvasWasReady, where);
        if (HasFatalFailure())
            return;
        CheckViewState(view.m_diagram, view.m_dragIndex, view.m_dragging, model, where);
        if (HasFatalFailure())
            return;
        if (want.Drawn())
            CheckFrame(where);
        if (HasFailure())
            return;
        mostSites = std::max(mostSites, model.diagram.sites.size());
        if (sampling.Due(want)) {
            ASSERT_EQ(rules.Compare(model.diagram, view.m_memDC), "") << where;
        }
        if (want.clear)
            planner.EndRound();
    }
    std::printf("seed %llu: %d steps agree with the state table, up to %zu sites, %d rounds; %d canvases are the "
                "rules' picture\n",
        static_cast<unsigned long long>(seed), steps, mostSites, planner.Rounds(), sampling.Compared());
}

} // namespace
