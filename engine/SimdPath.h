#pragma once

// Which copy of the engine's four-lane loops runs. The engine takes the best the
// processor supports; tests and benchmarks may pick one to compare the two, whose
// results are the same bits.
enum class SimdPath { Baseline, Avx2 };

bool SimdPathAvailable(SimdPath path);
SimdPath ActiveSimdPath();
// Refused, keeping the current path, when the processor lacks the one asked for.
void SelectSimdPath(SimdPath path);

namespace simd {

// The test in the loops' callers: one load of a flag.
extern bool g_avx2;
inline bool UseAvx2() { return g_avx2; }

} // namespace simd
