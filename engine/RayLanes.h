#pragma once

// The loops that take four doubles at a time, each built twice, for AVX2 and for
// the baseline instruction set, with the same operations in the same order, so
// that both give the same bits. Which one runs is chosen once, at run time
// (engine/SimdPath.h).

#include "engine/Kernels.h"

#include <cstddef>
#include <cstdint>

namespace rays {

using kernels::Turn;

constexpr int kLanes = 4;
// Sites whose rays are traced side by side.
constexpr int kGroup = 16;

// The test of B for the listed sites, four at a time. Sites beyond the reach are
// left out (bound d); the padding entries pass.
bool ClearOfAll(double p1x, double p1y, double p2x, double p2y, double w, double reach2, const double* xs,
    const double* ys, const double* d2s, const double* limits, const double* ids, std::size_t count);

// The parameter along c (start a, direction d, relative to S) where, moving up
// or down from where the rays cross it, c stops being clear of the listed sites
// other than w: the nearest t with a + t b = limit, a = 2 a.v, b = 2 d.v for a
// site at v, among those that P(t) approaches, and that site in next. The end of
// c, less the margin, and next -1, when none does.
double ClearUntil(bool up, double ax, double ay, double dx, double dy, double w, const double* xs,
    const double* ys, const double* limits, const double* ids, std::size_t count, std::int32_t& next);

// The ray directions E - S of up to kGroup sites at once, each chain turned
// exactly as one site's rays are: the chains are independent, and running them
// side by side, kLanes to a vector and several vectors at a time, hides the
// latency of each. Entry (ray * kGroup + site) of xs and ys.
void TraceRays(const Vec2* s, int count, Turn step, double* xs, double* ys);

} // namespace rays
