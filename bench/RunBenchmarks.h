#pragma once

// The end of every benchmark program's main, once the program has registered
// its benchmarks and set up what they run in.

#include <benchmark/benchmark.h>

namespace bench {

// Runs the registered benchmarks with Google Benchmark's flags; 1 on a flag it
// does not know.
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
