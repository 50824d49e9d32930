// The two degenerate editing sessions of tools/degenerate/run, in-process and
// repeatable: each input's cost split into Compute, FindVertices and
// DrawDiagram, and the whole input as the view's message map runs it.
//
//   one-pixel   799 sites on client (512, 384), the 800th added there
//   far-site    1000 sites spread over the canvas, one added at client (9000, 384),
//               then moved by a few pixels as a drag does
//
// A double-click on the pixel of an existing site is four messages: the press
// picks that site, the release moves it onto the same point (a rebuild and a
// redraw), the double-click adds the new site, the last release finds no drag.
// "DoubleClick" sends all four, as the platform delivers them.
//
//   taskset -c <core> build/default/bench/degenerate_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include "bench/DegenerateSessions.h"
#include "bench/RunBenchmarks.h"
#include "engine/Diagram.h"
#include "framework/Afxwin.h"
#include "view/ChildView.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CBenchView : public CChildView {
public:
    using CChildView::DrawDiagram;
    using CChildView::m_diagram;
};

// One view for every benchmark, wide enough for the far site to be inside its
// client area, as on the 9500 pixel wide screen of the real session.
CBenchView* g_view = nullptr;

std::vector<Vec2> ToSites(const std::vector<CPoint>& clicks)
{
    std::vector<Vec2> sites;
    for (CPoint p : clicks)
        sites.push_back({ double(p.x), double(768 - p.y) });
    return sites;
}

struct Session {
    std::string name;
    std::vector<Vec2> before; // the sites before the timed addition
    CPoint added;
};

std::vector<Session> Sessions()
{
    using namespace degenerate;
    return {
        { "one-pixel/800", ToSites(std::vector<CPoint>(kOnePixelAdditions - 1, kOnePixel)), kOnePixel },
        { "far-site/1001", ToSites(SpreadSites()), kFarSite },
    };
}

void Send(UINT message, CPoint p) { g_view->SendMessage(message, 0, MAKELPARAM(p.x, p.y)); }

// The diagram as the addition leaves it; FindVertices and DrawDiagram read it.
void LoadAfterAddition(const Session& s)
{
    Diagram& d = g_view->m_diagram;
    d.sites = s.before;
    d.sites.push_back({ double(s.added.x), double(768 - s.added.y) });
    d.Compute();
    d.FindVertices();
}

void Compute(benchmark::State& state, const Session& s)
{
    LoadAfterAddition(s);
    Diagram d;
    d.sites = g_view->m_diagram.sites;
    for (auto _ : state) {
        d.Compute();
        benchmark::DoNotOptimize(d.edges.data());
    }
    state.counters["edges"] = double(d.edges.size());
}

void FindVertices(benchmark::State& state, const Session& s)
{
    LoadAfterAddition(s);
    Diagram d = g_view->m_diagram;
    for (auto _ : state) {
        d.FindVertices();
        benchmark::DoNotOptimize(d.vertices.data());
    }
    state.counters["vertices"] = double(d.vertices.size());
}

void DrawDiagram(benchmark::State& state, const Session& s)
{
    LoadAfterAddition(s);
    for (auto _ : state)
        g_view->DrawDiagram();
}

void DoubleClick(benchmark::State& state, const Session& s)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_view->m_diagram.sites = s.before;
        state.ResumeTiming();
        Send(WM_LBUTTONDOWN, s.added);
        Send(WM_LBUTTONUP, s.added);
        Send(WM_LBUTTONDBLCLK, s.added);
        Send(WM_LBUTTONUP, s.added);
    }
}

// One pointer move of a drag of the added site: a rebuild without vertices and
// a redraw. The site goes back and forth by a few pixels so that every move
// changes it.
void DragMove(benchmark::State& state, const Session& s)
{
    LoadAfterAddition(s);
    Send(WM_LBUTTONDOWN, s.added);
    CPoint to = s.added;
    for (auto _ : state) {
        to.x = to.x == s.added.x ? s.added.x + degenerate::kDragStep : s.added.x;
        Send(WM_MOUSEMOVE, to);
    }
    Send(WM_LBUTTONUP, s.added);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CPlatform platform { argc, argv };
    CWnd host;
    CBenchView view;
    if (!host.CreateEx(
            0, nullptr, "degenerate bench", WS_OVERLAPPED | WS_VISIBLE, CRect { 0, 0, 9504, 908 }, nullptr, 0))
        return 1;
    if (!view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 9500, 904 }, &host, AFX_IDW_PANE_FIRST))
        return 1;
    g_view = &view;

    static const std::vector<Session> sessions = Sessions();
    for (const Session& s : sessions) {
        const auto reg = [&](const char* what, void (*fn)(benchmark::State&, const Session&)) {
            benchmark::RegisterBenchmark((std::string(what) + "/" + s.name).c_str(), fn, s)
                ->Unit(benchmark::kMillisecond);
        };
        reg("Compute", Compute);
        reg("FindVertices", FindVertices);
        reg("DrawDiagram", DrawDiagram);
        reg("DoubleClick", DoubleClick);
        if (s.added.x > 1024)
            reg("DragMove", DragMove);
    }
    return bench::RunBenchmarks(argc, argv);
}
