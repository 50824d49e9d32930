// Compute on the canvas families from 2000 to 20,000 sites, to see that its time
// grows linearly, and on each family at 1000 and 5000 sites on both instruction
// sets, to compare the baseline path with the AVX2 one.
//   taskset -c <core> build/default/bench/growth_bench --benchmark_repetitions=3
//       --benchmark_report_aggregates_only=true
#include "bench/RunBenchmarks.h"
#include "engine/Diagram.h"
#include "engine/SimdPath.h"
#include "tests/oracle/SiteFamilies.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using sitefamilies::Family;

void Compute(benchmark::State& state, Family family, int n, SimdPath path)
{
    SimdPath before = ActiveSimdPath();
    SelectSimdPath(path);
    sitefamilies::Rng rng { 20261224 };
    Diagram d;
    d.sites = family.generator.make(rng, n);
    for (auto _ : state) {
        d.Compute();
        benchmark::DoNotOptimize(d.edges.data());
    }
    SelectSimdPath(before);
    state.counters["sites"] = double(n);
    state.counters["edges"] = double(d.edges.size());
}

} // namespace

int main(int argc, char** argv)
{
    for (const Family& family : sitefamilies::Families()) {
        std::string name = family.generator.name;
        for (int n : { 2000, 5000, 10000, 20000 })
            benchmark::RegisterBenchmark(
                ("Compute/" + name + "/" + std::to_string(n)).c_str(), Compute, family, n, SimdPath::Avx2)
                ->Unit(benchmark::kMillisecond);
        for (int n : { 1000, 5000 }) {
            for (SimdPath path : { SimdPath::Avx2, SimdPath::Baseline }) {
                const char* label = path == SimdPath::Avx2 ? "Avx2Compute/" : "BaselineCompute/";
                benchmark::RegisterBenchmark((label + name + "/" + std::to_string(n)).c_str(), Compute, family, n, path)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return bench::RunBenchmarks(argc, argv);
}
