#include "engine/SimdPath.h"

namespace {

bool HasAvx2()
{
    // Static initialisers may run before the compiler's own processor probe.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

} // namespace

namespace simd {

// Until this initialiser runs (an engine call from another static initialiser),
// the flag is false and the baseline runs: slower, the same bits.
bool g_avx2 = HasAvx2();

} // namespace simd

bool SimdPathAvailable(SimdPath path) { return path == SimdPath::Baseline || HasAvx2(); }

SimdPath ActiveSimdPath() { return simd::g_avx2 ? SimdPath::Avx2 : SimdPath::Baseline; }

void SelectSimdPath(SimdPath path)
{
    if (SimdPathAvailable(path))
        simd::g_avx2 = path == SimdPath::Avx2;
}
