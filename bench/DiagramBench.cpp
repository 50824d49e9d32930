// Compute and FindVertices on uniform random integer sites on the canvas, fixed
// seed, fast engine beside the plain one. Run through scripts/bench.
#include "engine/Diagram.h"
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

void AllSizes(benchmark::internal::Benchmark* b)
{
    for (int n : { 10, 50, 100, 200, 500, 1000, 2000, 5000 })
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

BENCHMARK_MAIN();
