// Compute and FindVertices on uniform random integer sites on the canvas, fixed
// seed, fast engine beside the plain one, and the fast engine again on the
// baseline SIMD path. Run through scripts/bench.
#include "engine/Diagram.h"
#include "engine/SimdPath.h"
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/SiteLists.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<Vec2> Sites(int n)
{
    sitelists::Rng rng { 20240601 };
    return sitelists::Uniform(rng, n);
}

void Compute(benchmark::State& state)
{
    Diagram d;
    d.sites = Sites(int(state.range(0)));
    for (auto _ : state) {
        d.Compute();
        benchmark::DoNotOptimize(d.edges.data());
    }
    state.counters["edges"] = double(d.edges.size());
}

void PlainComputeBench(benchmark::State& state)
{
    Diagram d;
    d.sites = Sites(int(state.range(0)));
    for (auto _ : state) {
        PlainCompute(d);
        benchmark::DoNotOptimize(d.edges.data());
    }
    state.counters["edges"] = double(d.edges.size());
}

void FindVertices(benchmark::State& state)
{
    Diagram d;
    d.sites = Sites(int(state.range(0)));
    d.Compute();
    for (auto _ : state) {
        d.FindVertices();
        benchmark::DoNotOptimize(d.vertices.data());
    }
    state.counters["vertices"] = double(d.vertices.size());
}

void PlainFindVerticesBench(benchmark::State& state)
{
    Diagram d;
    d.sites = Sites(int(state.range(0)));
    d.Compute();
    for (auto _ : state) {
        PlainFindVertices(d);
        benchmark::DoNotOptimize(d.vertices.data());
    }
    state.counters["vertices"] = double(d.vertices.size());
}

// The engine with its four-lane loops on the baseline instruction set, as on a
// processor without AVX2; the path in use before is restored afterwards.
template <void (*Run)(benchmark::State&)> void OnBaseline(benchmark::State& state)
{
    SimdPath before = ActiveSimdPath();
    SelectSimdPath(SimdPath::Baseline);
    Run(state);
    SelectSimdPath(before);
}

void AllSizes(benchmark::internal::Benchmark* b)
{
    for (int n : { 10, 50, 100, 200, 500, 1000, 2000, 5000 })
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void BaselineSizes(benchmark::internal::Benchmark* b)
{
    for (int n : { 200, 1000, 5000 })
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void OracleSizes(benchmark::internal::Benchmark* b)
{
    for (int n : { 10, 50, 100, 200 })
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(Compute)->Apply(AllSizes);
BENCHMARK(PlainComputeBench)->Name("PlainCompute")->Apply(OracleSizes);
BENCHMARK(FindVertices)->Apply(AllSizes);
BENCHMARK(PlainFindVerticesBench)->Name("PlainFindVertices")->Apply(AllSizes);
BENCHMARK(OnBaseline<Compute>)->Name("BaselineCompute")->Apply(BaselineSizes);
BENCHMARK(OnBaseline<FindVertices>)->Name("BaselineFindVertices")->Apply(BaselineSizes);

BENCHMARK_MAIN();
