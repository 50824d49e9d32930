#include "engine/SimdPath.h"

namespace {

SimdPath Detect()
{
    // Static initialisers may run before the compiler's own processor probe.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? SimdPath::Avx2 : SimdPath::Baseline;
}

SimdPath& Active()
{
    static SimdPath path = Detect();
    return path;
}

} // namespace

bool SimdPathAvailable(SimdPath path)
{
    switch (path) {
    case SimdPath::Baseline:
        return true;
    case SimdPath::Avx2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }
    return false;
}

SimdPath ActiveSimdPath() { return Active(); }

void SelectSimdPath(SimdPath path)
{
    if (SimdPathAvailable(path))
        Active() = path;
}

namespace simd {

bool UseAvx2() { return Active() == SimdPath::Avx2; }

} // namespace simd
