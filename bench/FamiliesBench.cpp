// Compute and FindVertices on each input family at 1000 and 5000 sites, with an
// exact sweep construction of the same sites' diagram (Boost.Polygon's
// construct_voronoi) timed beside them as the yardstick. The sweep takes integer
// coordinates only, so the real-valued family has no sweep entry.
//   taskset -c <core> build/default/bench/families_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include "bench/RunBenchmarks.h"
#include "engine/Diagram.h"
#include "tests/oracle/SiteFamilies.h"

#include <benchmark/benchmark.h>
#include <boost/polygon/voronoi.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using sitefamilies::Family;
using sitefamilies::Sites;

constexpr int kSizes[] = { 1000, 5000 };

Sites Draw(const Family& family, int n)
{
    sitefamilies::Rng rng { 20261224 };
    return family.generator.make(rng, n);
}

// FindVertices reads what Compute leaves, and Compute on the slow families takes
// long: each family's diagram is computed once for all the benchmarks that need it.
const Diagram& Computed(const Family& family, int n)
{
    static std::map<std::pair<std::string, int>, Diagram> cache;
    auto key = std::make_pair(std::string(family.generator.name), n);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Diagram d;
        d.sites = Draw(family, n);
        d.Compute();
        it = cache.emplace(key, std::move(d)).first;
    }
    return it->second;
}

void SiteCounters(benchmark::State& state, const Sites& sites)
{
    state.counters["sites"] = double(sites.size());
    state.counters["repeats"] = double(sitefamilies::Repeats(sites));
}

void Compute(benchmark::State& state, Family family, int n)
{
    Diagram d;
    d.sites = Draw(family, n);
    for (auto _ : state) {
        d.Compute();
        benchmark::DoNotOptimize(d.edges.data());
    }
    SiteCounters(state, d.sites);
    state.counters["edges"] = double(d.edges.size());
}

void FindVertices(benchmark::State& state, Family family, int n)
{
    Diagram d = Computed(family, n);
    for (auto _ : state) {
        d.FindVertices();
        benchmark::DoNotOptimize(d.vertices.data());
    }
    SiteCounters(state, d.sites);
    state.counters["edges"] = double(d.edges.size());
    state.counters["vertices"] = double(d.vertices.size());
}

void Sweep(benchmark::State& state, Family family, int n)
{
    Sites sites = Draw(family, n);
    std::vector<boost::polygon::point_data<int>> points;
    for (Vec2 s : sites)
        points.emplace_back(int(s.x), int(s.y));
    boost::polygon::voronoi_diagram<double> vd;
    for (auto _ : state) {
        // The builder appends to the diagram it is given.
        vd.clear();
        boost::polygon::construct_voronoi(points.begin(), points.end(), &vd);
        benchmark::DoNotOptimize(vd.vertices().data());
    }
    SiteCounters(state, sites);
    state.counters["vertices"] = double(vd.num_vertices());
}

// Stacked: every site but one on one pixel, as double-clicks on one spot give,
// and one other site. Its edges are copies of one edge, which once made the
// vertex finder's line index hold every pair of them.
Sites Stacked(sitefamilies::Rng&, int n)
{
    Sites s(std::size_t(n - 1), Vec2 { 300.0, 200.0 });
    s.push_back({ 700.0, 500.0 });
    return s;
}

// The far family: sites beyond the site grid's range of +-8192, where a screen
// larger than that puts them. "far-scaled" is the uniform family with every
// coordinate times 10^6; "far-beside" the uniform family plus a tenth as many
// sites again just beyond x = 8192, among themselves as dense; "far-shifted" the
// uniform family moved 10,000 px to the right, every site beyond the range;
// "far-crowd" every site in a strip just beyond x = 8192, 507 px wide and as
// tall as the canvas, as a fuzz run found the far walk slow on.
Sites FarScaled(sitefamilies::Rng& rng, int n)
{
    Sites s = sitefamilies::UniformCanvas(rng, n);
    for (Vec2& p : s)
        p = { p.x * 1e6, p.y * 1e6 };
    return s;
}

Sites FarBeside(sitefamilies::Rng& rng, int n)
{
    Sites s = sitefamilies::UniformCanvas(rng, n);
    for (Vec2 p : sitefamilies::UniformCanvas(rng, n / 10))
        s.push_back({ p.x + 8193.0, p.y });
    return s;
}

Sites FarShifted(sitefamilies::Rng& rng, int n)
{
    Sites s = sitefamilies::UniformCanvas(rng, n);
    for (Vec2& p : s)
        p.x += 10000.0;
    return s;
}

Sites FarCrowd(sitefamilies::Rng& rng, int n) { return sitelists::Uniform(rng, n, 8193, 8700, 0, 767); }

// The families at the engine's edges beside the usual ones: everything on one
// point, and sites beyond the grid.
std::vector<Family> WithEdgeFamilies(std::vector<Family> families)
{
    families.push_back({ { "stacked", Stacked }, true });
    families.push_back({ { "far-scaled", FarScaled }, true });
    families.push_back({ { "far-beside", FarBeside }, true });
    families.push_back({ { "far-shifted", FarShifted }, true });
    families.push_back({ { "far-crowd", FarCrowd }, true });
    return families;
}

} // namespace

int main(int argc, char** argv)
{
    for (const Family& family : WithEdgeFamilies(sitefamilies::Families())) {
        for (int n : kSizes) {
            std::string suffix = std::string("/") + family.generator.name + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(("Compute" + suffix).c_str(), Compute, family, n)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("FindVertices" + suffix).c_str(), FindVertices, family, n)
                ->Unit(benchmark::kMillisecond);
            if (family.integer)
                benchmark::RegisterBenchmark(("Sweep" + suffix).c_str(), Sweep, family, n)
                    ->Unit(benchmark::kMillisecond);
        }
    }
    return bench::RunBenchmarks(argc, argv);
}
