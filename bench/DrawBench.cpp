// The view's redraw and the two edits that end in it, on uniform random integer
// sites, fixed seed, on the offscreen platform:
//   taskset -c <one core> build/default/bench/draw_bench --benchmark_repetitions=5
#include "bench/RunBenchmarks.h"
#include "tests/oracle/SiteLists.h"
#include "view/ChildView.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "framework/Platform.h"

namespace {

// Opens the view's drawing and editing steps to the benchmarks.
class CBenchView : public CChildView {
public:
    using CChildView::DrawDiagram;
    using CChildView::m_diagram;
    using CChildView::m_dragIndex;
    using CChildView::MoveDraggedSite;
    using CChildView::OnLButtonDblClk;
};

// A view in a top-level window, as the frame hosts it, holding n sites.
struct Hosted {
    explicit Hosted(int n)
    {
        host.CreateEx(0, nullptr, "draw bench", WS_OVERLAPPED, CRect { 0, 0, 1030, 775 }, nullptr, 0);
        view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 1028, 772 }, &host, AFX_IDW_PANE_FIRST);
        sitelists::Rng rng { 20240601 };
        view.m_diagram.sites = sitelists::Uniform(rng, n);
        view.m_diagram.Compute();
        view.m_diagram.FindVertices();
        view.DrawDiagram();
    }
    CWnd host;
    CBenchView view;
};

void DrawDiagram(benchmark::State& state)
{
    Hosted h { int(state.range(0)) };
    for (auto _ : state)
        h.view.DrawDiagram();
    state.counters["edges"] = double(h.view.m_diagram.edges.size());
}

// Site 0 moved back and forth by a few pixels: Compute, then DrawDiagram.
void DragStep(benchmark::State& state)
{
    Hosted h { int(state.range(0)) };
    h.view.m_dragIndex = 0;
    const Vec2 start = h.view.m_diagram.sites[0];
    const CPoint there[] = { { int(start.x) + 3, 768 - int(start.y) }, { int(start.x), 768 - int(start.y) } };
    int step = 0;
    for (auto _ : state)
        h.view.MoveDraggedSite(there[step++ % 2]);
}

// A double-click adding one site to n - 1: Compute, FindVertices, DrawDiagram.
// Taking the site out again is not timed apart; it is one pop of a list.
void Addition(benchmark::State& state)
{
    Hosted h { int(state.range(0)) - 1 };
    for (auto _ : state) {
        h.view.OnLButtonDblClk(0, CPoint { 517, 381 });
        h.view.m_diagram.sites.pop_back();
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int n : { 100, 1000, 5000 })
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(DrawDiagram)->Apply(Sizes);
BENCHMARK(DragStep)->Apply(Sizes);
BENCHMARK(Addition)->Apply(Sizes);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CPlatform platform { argc, argv };
    return bench::RunBenchmarks(argc, argv);
}
