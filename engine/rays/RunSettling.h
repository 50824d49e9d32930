#pragma once

// Settling whole runs of rays at once, and the proof that makes it safe.

#include "engine/Kernels.h"
#include "engine/rays/Neighbourhood.h"
#include "engine/rays/SiteGrid.h"

#include <cstdint>

namespace rays {

using namespace kernels;

// The margin, in pixels and in crossing parameters, by which a run of rays must
// clear everything it is proved against (see the proof below).
constexpr double kRunMargin = 1e-4;
constexpr double kRunParamMargin = 1e-8;

// Settling whole runs of rays at once. Consecutive rays of a site mostly pick the
// same candidate, and a ray that repeats its predecessor's pick adds nothing to
// the result, so rays inside a run are skipped when it is proved that each of them
// would pick that candidate again. The proof, for rays k < l of site u at S that
// both pick candidate c (of u and site w), with R_j the float direction of ray j
// (bounds 0 to 4 are those of one ray's pick, in RayPick.h):
//
// A. DeepCrossing accepts c on rays k and l: computed tc and tr in
//    [kRunParamMargin, 1 - kRunParamMargin], and gives the computed crossing points
//    P_k, P_l relative to S. l - k <= kLongestRun.
// B. ClearRun holds: every site V other than u and w, d = V - S, has
//    2 P.d < |d|^2 - 2 kRunMargin |d| for P = P_k and P = P_l, that is P lies more
//    than kRunMargin inside S's side of the exact bisector of S and V. It tests
//    the listed sites when every site within 2 (max(|P_k|, |P_l|) + kRunMargin) of
//    S is listed (d below says why the others pass), and otherwise the sites in
//    the grid cells that can hold one that fails (ClearOfGrid).
//
// Then every ray j with k < j < l picks c:
// a. Each turn moves a direction by one step, 0.0175 radians, give or take 3e-12
//    (bound 0), so the directions of rays k .. l advance monotonically, over at
//    most kLongestRun steps, well under half a turn. Ray j's line therefore crosses
//    c's line at a point X_j of the segment between X_k and X_l, the exact
//    crossings of rays k and l: its tc lies between theirs and |X_j - S| is at most
//    the larger of theirs.
// b. Bound 3 puts the computed tc, tr within 2e-10 of the exact ones for rays k
//    and l, and for ray j too once its exact tr is at most 1 (bound 2 needs only
//    that). Exact tc_j is between tc_k and tc_l, so in [kRunParamMargin - 2e-10,
//    1 - kRunParamMargin + 2e-10]; exact tr_j = |X_j - S| / |R_j| is at most the
//    larger of tr_k, tr_l times 1 + 1e-11 (bound 0), so below 1 - kRunParamMargin
//    + 3e-10; and exact tr_j is at least 7.8e-6, as for any crossing (bound 2).
//    So ray j's computed tc, tr lie in [0, 1]: it accepts c, at a computed dist
//    at most |X_j - S| + 1.1e-6 (bound 3).
// c. P_k, P_l are within 2e-7 of X_k, X_l (bound 3), so X_k, X_l and S (which is
//    |d| / 2 >= 1/128 inside), and with them the whole triangle S X_k X_l, lie more
//    than kRunMargin - 2e-7 inside S's side of V's bisector: a side is convex. A
//    candidate c' of u and V that ray j accepts has its computed parameters in
//    [0, 1], so the exact crossing Y_j of the two lines has them within 2e-10 of
//    that: Y_j is within 3.6e-5 of V's bisector (bound 1, plus 2e-7 of overshoot)
//    and no more than 2e-7 behind S along the ray. The ray from S to X_j lies in
//    the triangle, so Y_j is past X_j, by at least the change of distance to the
//    bisector, kRunMargin - 2e-7 - 3.6e-5 > 6e-5. c' computes a dist of at least
//    |Y_j - S| - 1.1e-6 > |X_j - S| + 1.1e-6: it neither wins nor ties with c.
// d. A site farther than 2 (max |X| + kRunMargin) from S has its bisector farther
//    than max |X| + kRunMargin from S, clear of the triangle as c needs, so with a
//    list that reaches that far only listed sites need the test; ClearRun's reach
//    adds kCellMargin for |X| - |P|. Sites equal to S are left out: their
//    candidate is NaN, never accepted. So are the sites of w's group: their
//    candidates are c, or c with its ends swapped, whose exact line is c's, so
//    by b each ray of the run accepts the swapped one too, at a dist within
//    1.1e-6 of |X_j - S|, which c' does not reach either. Which of the two a
//    ray picks is decided by their computed dists (SiteWalk::Finish). Near
//    twins of u and sites out of range are not covered by the bounds and are
//    offered on every ray by the driver; what B says of them is not relied on.
// e. The test's own rounding: 2 P.d and the limit are a few products and sums of
//    numbers no larger than |d| max(|d|, 2 |P|) <= 23171^2 (coordinates within
//    kMaxCoord, |P| <= kReach), so together wrong by under 1e-6, against a margin
//    2 kRunMargin |d| >= 3.1e-6 (|d| >= kMinSeparation). The margin is kept this
//    small so that sites a thousandth apart, each beyond the other's twin range,
//    still leave runs to settle between their bisectors.
// Ray l itself is covered by the same argument with j = l, X_j = X_l; with k = l
// it proves the pick of a single ray.
constexpr int kLongestRun = 120;

// Accepts c on the ray with both crossing parameters inside the run margin, and
// gives the crossing point P relative to S (A).
inline bool DeepCrossing(const EdgeRec& c, Vec2 s, double rdx, double rdy, double& px, double& py)
{
    LineCrossing x;
    if (!CrossLines(s, rdx, rdy, c, x))
        return false;
    double tc = x.tc;
    double tr = x.tr;
    constexpr double lo = kRunParamMargin;
    constexpr double hi = 1.0 - kRunParamMargin;
    if (!(tc >= lo && tc <= hi && tr >= lo && tr <= hi))
        return false;
    px = (tc * x.cdx + c.a.x) - s.x;
    py = (tc * x.cdy + c.a.y) - s.y;
    return true;
}

// B for crossing points P1 and P2 of the rays of a site at s, of group u, on its
// candidate with a site of group w.
// When a site beyond the list fails it, blocker is its slot in the grid, else -1.
bool ClearRun(const Neighbourhood& near, const SiteGrid& g, std::int32_t u, Vec2 s, std::int32_t w, double p1x,
    double p1y, double p2x, double p2y, std::int32_t& blocker);

// A guess, for speed only, of the last ray after ray k that still picks c: the
// point Q where c's crossing leaves the part of c that ClearRun would pass, then
// the last ray turned less far than Q. ClearRun checks the guess. When ray k
// crosses c near enough for the list alone to check, the guess stays so. next is
// the site whose bisector ends the clear part, the likely pick of the ray after
// the run, or -1.
int GuessRunEnd(const EdgeRec& c, Vec2 s, std::int32_t w, const Neighbourhood& near, const double* xs, const double* ys,
    int k, double px, double py, std::int32_t& next);

// A guess, for speed only, like GuessRunEnd's, of the last ray after ray k whose
// crossing with c stays clear of the blocker (a slot in the grid) that failed a
// proof.
int GuessBeforeBlocker(
    const EdgeRec& c, Vec2 s, const SiteGrid& g, std::int32_t blocker, const double* xs, const double* ys, int k);

int LastRayBefore(double qx, double qy, const double* xs, const double* ys, int k);

} // namespace rays
