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
//   (then) build/default/tests/view/pointer_fuzz_tests

#include "tests/oracle/SiteLists.h"
#include "tests/view/CallCounts.h"
#include "tests/view/EditingModel.h"
#include "tests/view/FuzzEnvironment.h"
#include "tests/view/MessageLog.h"
#include "tests/view/RuleCanvas.h"
#include "tests/view/StepProbe.h"
#include "tests/view/ViewFixture.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sitelists::Rng;
using sitelists::Same;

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

    // --- drawing the inputs ----------------------------------------------------

    QPoint RandomWindowPoint()
    {
        QPoint p;
        switch (rng.Range(0, 5)) {
        case 0:
        case 1: // on the canvas
            p = clientRect.topLeft() + QPoint { rng.Range(0, 1023), rng.Range(0, 767) };
            break;
        case 2: { // within reach of a site, or just out of it
            if (model.diagram.sites.empty())
                return RandomWindowPoint();
            const Vec2 s = model.diagram.sites[rng.Range(0, int(model.diagram.sites.size()) - 1)];
            p = clientRect.topLeft() + QPoint { int(s.x) + rng.Range(-9, 9), 768 - int(s.y) + rng.Range(-9, 9) };
            break;
        }
        case 3: // in the client area past the canvas
            p = clientRect.topLeft()
                + QPoint { rng.Range(1024, clientRect.width() - 1), rng.Range(0, clientRect.height() - 1) };
            if (rng.Range(0, 1) == 0)
                p = clientRect.topLeft()
                    + QPoint { rng.Range(0, clientRect.width() - 1), rng.Range(768, clientRect.height() - 1) };
            break;
        case 4: // the view's edge and the host around it
            p = QPoint { rng.Range(-3, 3) + (rng.Range(0, 1) ? viewRect.left() : viewRect.right()),
                rng.Range(viewRect.top(), viewRect.bottom() + 4) };
            break;
        default: // anywhere, off the window included
            p = QPoint { rng.Range(-60, kHostWidth + 60), rng.Range(-60, kHostHeight + 60) };
            break;
        }
        // QtTest takes the point (0, 0) to mean the middle of the window.
        return p.isNull() ? QPoint { 1, 0 } : p;
    }

    CPoint RandomMessagePoint() { return ::RandomMessagePoint(rng, model.diagram, RoundSize() <= kWideRangeSites); }

    // One step: real window-system events, or one message sent to the view.
    // Returns what reached the view, in order, and a line for the log.
    std::vector<Message> Step(std::string& what)
    {
        const bool growing = model.diagram.sites.size() < RoundSize();
        std::vector<Message> out;
        // On the way to a round's size, additions come often, so that large
        // diagrams are dragged, picked and cleared within a short run.
        if (growing && rng.Range(0, 99) < 40) {
            const CPoint q { rng.Range(0, 1023), rng.Range(0, 767) };
            out.push_back({ WM_LBUTTONDBLCLK, q });
            what = "send " + Describe(out.back());
            view.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(q.x, q.y));
            return out;
        }
        const int kind = rng.Range(0, 99);
        if (kind < 35) {
            // A message carries 16-bit coordinates: the model gets what arrives.
            const LPARAM lParam = [this] {
                const CPoint q = RandomMessagePoint();
                return MAKELPARAM(q.x, q.y);
            }();
            const CPoint p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            static constexpr UINT kIds[] = { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE,
                WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_RBUTTONDOWN };
            UINT id = kIds[rng.Range(0, 7)];
            // Additions stop and clears come once a round's size is reached.
            if ((id == WM_LBUTTONDBLCLK && !growing) || (id == WM_RBUTTONDBLCLK && (growing || rng.Range(0, 1) != 0)))
                id = WM_MOUSEMOVE;
            out.push_back({ id, p });
            what = "send " + Describe(out.back());
            view.SendMessage(id, 0, lParam);
            return out;
        }
        QPoint p = RandomWindowPoint();
        if (p == last)
            p += QPoint { 1, 0 };
        std::ostringstream line;
        line << "window (" << p.x() << "," << p.y() << ") ";
        if (kind < 60) {
            line << "move";
            MoveTo(p, out);
        } else if (kind < 75) {
            MoveTo(p, out);
            if (held & Qt::LeftButton) {
                line << "left release";
                ModelRelease(p, Qt::LeftButton, WM_LBUTTONUP, out);
                QTest::mouseRelease(window, Qt::LeftButton, {}, p);
            } else {
                line << "left press";
                ModelPress(p, Qt::LeftButton, WM_LBUTTONDOWN, out);
                QTest::mousePress(window, Qt::LeftButton, {}, p);
            }
        } else if (held == Qt::NoButton && (kind < 93 ? growing : !growing && rng.Range(0, 2) == 0)) {
            // A double-click is press, release, double-click, release.
            const bool left = kind < 93;
            line << (left ? "left" : "right") << " double-click";
            MoveTo(p, out);
            const Qt::MouseButton button = left ? Qt::LeftButton : Qt::RightButton;
            const UINT down = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
            const UINT up = left ? WM_LBUTTONUP : WM_RBUTTONUP;
            ModelPress(p, button, down, out);
            ModelRelease(p, button, up, out);
            ModelPress(p, button, left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK, out);
            ModelRelease(p, button, up, out);
            QTest::mouseDClick(window, button, {}, p);
        } else {
            line << "move";
            MoveTo(p, out);
        }
        what = line.str();
        return out;
    }

    // --- observing the view ----------------------------------------------------

    void LeaveSentinels() { probe.Leave(view); }

    void CheckCalls(const Calls& want, bool canvasWasReady, const std::string& where)
    {
        probe.Check(view, model.diagram, want, canvasWasReady, where);
    }

    // A message sent straight to the view must run what the table gives it.
    // The window system's events must make exactly the messages the model
    // predicts, each running exactly its own rebuilds, vertex searches and
    // redraws, and the events that make no message nothing.
    void CheckCounts(bool sent, const std::vector<Message>& delivered, const std::vector<CallCounts>& perMessage,
        const std::string& where)
    {
        const std::vector<LoggedMessage> log = messages->Take();
        const CallCounts unattributed = messages->TakeUnattributed();
        if (sent) {
            ASSERT_TRUE(log.empty()) << where;
            ASSERT_EQ(unattributed, perMessage.at(0))
                << where << ": the message ran " << unattributed.compute << " rebuilds, " << unattributed.findVertices
                << " vertex searches, " << unattributed.redraws << " redraws";
            return;
        }
        ASSERT_EQ(unattributed, CallCounts {}) << where << ": ran with no message";
        std::size_t k = 0;
        for (const LoggedMessage& entry : log) {
            const std::string ran = Describe(entry.message) + " ran " + std::to_string(entry.ran.compute)
                + " rebuilds, " + std::to_string(entry.ran.findVertices) + " vertex searches, "
                + std::to_string(entry.ran.redraws) + " redraws";
            if (entry.message.id == 0) {
                ASSERT_EQ(entry.ran, CallCounts {}) << where << "\nan event outside the client area: " << ran;
                continue;
            }
            ASSERT_LT(k, delivered.size()) << where << "\nnot predicted: " << ran;
            ASSERT_EQ(Describe(entry.message), Describe(delivered[k])) << where;
            ASSERT_EQ(entry.ran, perMessage[k]) << where << "\n" << ran;
            ++k;
        }
        ASSERT_EQ(k, delivered.size()) << where << ": messages predicted but not made";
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

    void CheckState(const std::string& where)
    {
        const Diagram& d = view.m_diagram;
        ASSERT_TRUE(view.m_dragIndex == -1 || (view.m_dragIndex >= 0 && view.m_dragIndex < int(d.sites.size())))
            << where << ": drag index " << view.m_dragIndex << " with " << d.sites.size() << " sites";
        ASSERT_EQ(view.m_dragIndex, model.dragIndex) << where;
        ASSERT_EQ(view.m_dragging, model.dragging) << where;
        ASSERT_EQ(d.sites.size(), model.diagram.sites.size()) << where;
        for (std::size_t k = 0; k < d.sites.size(); ++k)
            ASSERT_TRUE(Same(d.sites[k], model.diagram.sites[k])) << where << ": site " << k;
        ASSERT_EQ(sitelists::FirstDifference(model.diagram, d), "") << where;
    }

    static constexpr std::size_t kWideRangeSites = 40;
    // The sizes the rounds grow to, in turn; each ends with a clear.
    static constexpr std::size_t kRoundSizes[] = { 12, 60, 3, 250, 25, 40, 8, 150, 20, 100 };
    std::size_t RoundSize() const { return kRoundSizes[round % std::size(kRoundSizes)]; }
    std::size_t round { 0 };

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
    // The whole canvas is compared after every so many redraws, and after
    // every clear.
    const int compareEvery = std::max(1, IntFromEnvironment("TESSELO_POINTER_FUZZ_COMPARE_EVERY", 25));
    RuleCanvas rules;
    int redraws = 0;
    int compared = 0;
    std::size_t mostSites = 0;
    rng = Rng { seed };
    std::deque<std::string> recent;
    for (int step = 0; step < steps; ++step) {
        const bool canvasWasReady = view.m_canvasReady;
        LeaveSentinels();
        std::string what;
        const std::vector<Message> delivered = Step(what);
        Calls want;
        std::vector<CallCounts> perMessage;
        for (const Message& m : delivered) {
            Calls one;
            model.Apply(m, one);
            perMessage.push_back(one.counts);
            want.counts.compute += one.counts.compute;
            want.counts.findVertices += one.counts.findVertices;
            want.counts.redraws += one.counts.redraws;
            want.clear = want.clear || one.clear;
        }

        recent.push_back(what);
        if (recent.size() > 12)
            recent.pop_front();
        std::string where
            = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + what + "; view got";
        for (const Message& m : delivered)
            where += " " + Describe(m);
        where += ")\nrecent steps:";
        for (const std::string& r : recent)
            where += "\n  " + r;

        CheckCounts(what.starts_with("send "), delivered, perMessage, where);
        if (HasFatalFailure())
            return;
        CheckCalls(want, canvasWasReady, where);
        if (HasFatalFailure())
            return;
        CheckState(where);
        if (HasFatalFailure())
            return;
        if (want.Drawn())
            CheckFrame(where);
        if (HasFailure())
            return;
        mostSites = std::max(mostSites, model.diagram.sites.size());
        redraws += want.counts.redraws;
        if (want.Drawn() && (want.clear || redraws >= compareEvery)) {
            redraws = 0;
            ++compared;
            ASSERT_EQ(rules.Compare(model.diagram, view.m_memDC), "") << where;
        }
        if (want.clear)
            ++round;
    }
    std::printf("seed %llu: %d steps agree with the state table, up to %zu sites, %d rounds; %d canvases are the "
                "rules' picture\n",
        static_cast<unsigned long long>(seed), steps, mostSites, int(round), compared);
}

} // namespace
