#pragma once

// The loops that take four doubles at a time, each built twice, for AVX2 and for
// the baseline instruction set, with the same operations in the same order, so
// that both give the same bits. Which one runs is chosen once, at run time
// (engine/SimdPath.h), by the callers, so that no call goes through a wrapper.

#include "engine/Kernels.h"
#include "engine/SimdPath.h"

#include <cstddef>
#include <cstdint>

namespace rays {

using kernels::Turn;

constexpr int kLanes = 4;
// Sites whose rays are traced side by side.
constexpr int kGroup = 16;

// The ClearRun test for the listed sites, four at a time. Sites beyond the reach
// are left out (RunReach); the padding entries pass.
__attribute__((target("avx2"))) bool ClearOfAllAvx2(double p1x, double p1y, double p2x, double p2y, double w,
    double reach2, const double* xs, const double* ys, const double* d2s, const double* limits, const double* ids,
    std::size_t count);
bool ClearOfAllBaseline(double p1x, double p1y, double p2x, double p2y, double w, double reach2, const double* xs,
    const double* ys, const double* d2s, const double* limits, const double* ids, std::size_t count);
inline bool ClearOfAll(double p1x, double p1y, double p2x, double p2y, double w, double reach2, const double* xs,
    const double* ys, const double* d2s, const double* limits, const double* ids, std::size_t count)
{
    return simd::UseAvx2() ? ClearOfAllAvx2(p1x, p1y, p2x, p2y, w, reach2, xs, ys, d2s, limits, ids, count)
                           : ClearOfAllBaseline(p1x, p1y, p2x, p2y, w, reach2, xs, ys, d2s, limits, ids, count);
}

// The parameter along c (start a, direction d, relative to S) where, moving up
// or down from where the rays cross it, c stops being clear of the listed sites
// other than w: the nearest t with a + t b = limit, a = 2 a.v, b = 2 d.v for a
// site at v, among those that P(t) approaches, and that site in next. The end of
// c, less the margin, and next -1, when none does.
__attribute__((target("avx2"))) double ClearUntilAvx2(bool up, double ax, double ay, double dx, double dy, double w,
    const double* xs, const double* ys, const double* limits, const double* ids, std::size_t count, std::int32_t& next);
double ClearUntilBaseline(bool up, double ax, double ay, double dx, double dy, double w, const double* xs,
    const double* ys, const double* limits, const double* ids, std::size_t count, std::int32_t& next);
inline double ClearUntil(bool up, double ax, double ay, double dx, double dy, double w, const double* xs,
    const double* ys, const double* limits, const double* ids, std::size_t count, std::int32_t& next)
{
    return simd::UseAvx2() ? ClearUntilAvx2(up, ax, ay, dx, dy, w, xs, ys, limits, ids, count, next)
                           : ClearUntilBaseline(up, ax, ay, dx, dy, w, xs, ys, limits, ids, count, next);
}

// The ray directions E - S of up to kGroup sites at once, each chain turned
// exactly as one site's rays are: the chains are independent, and running them
// side by side, kLanes to a vector and several vectors at a time, hides the
// latency of each. Entry (ray * kGroup + site) of xs and ys.
__attribute__((target("avx2"))) void TraceRaysAvx2(const Vec2* s, int count, Turn step, double* xs, double* ys);
void TraceRaysBaseline(const Vec2* s, int count, Turn step, double* xs, double* ys);
inline void TraceRays(const Vec2* s, int count, Turn step, double* xs, double* ys)
{
    if (simd::UseAvx2())
        TraceRaysAvx2(s, count, step, xs, ys);
    else
        TraceRaysBaseline(s, count, step, xs, ys);
}

} // namespace rays
