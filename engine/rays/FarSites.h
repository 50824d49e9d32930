#pragma once

// The candidates of sites out of the site grid's range (beyond kMaxCoord, or not
// finite): which of them a site's rays may pick, and a floor under every distance
// a ray computes for them, so that each ray offers only the few that can win.

#include "engine/Kernels.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace rays {

using namespace kernels;

// The far bound. For a candidate c with finite ends a, b, let e = b - a and
// q = S - a as CrossLines computes them (the same bits), cross = |q x e| and
// len = |e| as computed, line = cross / len, and size the sum of the absolute
// coordinates of S, a and b (u is 2^-53, the unit roundoff).
//
// F1. A ray accepts c only if line <= |R| (1 + 8u). CrossLines computes the
//     numerator of tr as the same bits as cross, and its denominator
//     rdy ex - rdx ey, at most |R| |e| (1 + 2u) by Cauchy-Schwarz; |tr| <= 1
//     then gives cross <= |R| |e| (1 + 4u), and len >= |e| (1 - 2u). This needs
//     tr to be a number: with size below kFarExactSize (and rays no longer
//     than that) no product overflows, and a zero denominator is no crossing.
//     A zero e gives a zero denominator on every ray: such a c is never
//     accepted. Ends that are not finite give NaN or infinite dists, which
//     never win against a best of at most kNoCrossingYet.
// F2. Every dist RayCrossing computes for c that is a number is at least
//     line (1 - 7u) - 9u size, less underflow: the point it measures to is
//     tc e + a with tc in [0, 1], within 5u size of the exact point on e's line
//     (each coordinate rounds twice), so at least line - 5u size from S, to
//     which cross's own rounding adds 3.1u size; the dist's subtraction,
//     squares, sum and root shrink it by at most 3u. Underflow (len at least
//     kFarShortest) moves it by far less than kFarTiny.
// The floor, line - kFarSlack (line + size) - kFarTiny, is below F2's with room
// for its own rounding; F1 is tested as line > |R| (1 + kFarSlack). A ray's
// pick has dist below kNoCrossingYet, so a floor at or above it rules c out.
//
// F3. Where no ray can accept, by position alone (the box): for sites S and V
//     with every coordinate within kBoxable, where a unit in the last place is
//     at most 1/4, the candidate's computed ends lie within 2 px (8 such units,
//     rotation and rescaling together) of the exactly turned segment, which
//     lies along the bisector of S and V but for the quarter turn's 4.4e-8
//     radians. Ends 1000 apart and 2 px off tilt its line by at most 4e-3
//     radians about a point within 2 px of the midpoint, so the line is at
//     least |d| / 2 (1 - kFarTilt) - 16 from S, d = V - S. A site with a
//     coordinate more than kFarBox (rays + 16) from S's is therefore farther
//     from the line than F1 lets any ray reach.
constexpr double kFarSlack = 0x1p-40;
constexpr double kFarTiny = 1e-150;
constexpr double kFarShortest = 1e-100;
constexpr double kFarExactSize = 0x1p500;
constexpr double kBoxable = 0x1p50;
constexpr double kFarBox = 4.0;
constexpr double kFarTilt = 1e-2;
constexpr double kUlp = 0x1p-53;
// F2's error terms, each far inside the slack that covers them.
static_assert(kFarSlack > 64.0 * (7.0 + 9.0) * kUlp, "the far floor covers F2's rounding with room for its own");
static_assert(kFarTiny < 1e-100 && kFarTiny > 1e-200, "the floor's absolute term covers underflow only");
// F3: |d| / 2 (1 - kFarTilt) - 16 > |R| (1 + kFarSlack) for |d| > kFarBox (|R| + 16).
static_assert(kFarBox / 2.0 * (1.0 - kFarTilt) > 1.0 + kFarSlack, "the box's half-width outgrows the rays");
static_assert(kFarBox / 2.0 * (1.0 - kFarTilt) * 16.0 > 16.0, "the box's half-width covers the ends' rounding");
static_assert(kBoxable * kUlp <= 0.125, "a unit in the last place within kBoxable is at most 1/4");

// The candidate c of a site at s with some far site (or of a far site with any
// other), and the floor of F2 under its dists; false when no ray of s no longer
// than rayBound can pick it (F1, or a floor at or above kNoCrossingYet).
inline bool MayPick(Vec2 s, const EdgeRec& c, double rayBound, double& floor)
{
    if (!(std::isfinite(c.a.x) && std::isfinite(c.a.y) && std::isfinite(c.b.x) && std::isfinite(c.b.y)))
        return false;
    double ex = c.b.x - c.a.x;
    double ey = c.b.y - c.a.y;
    if (ex == 0.0 && ey == 0.0)
        return false;
    double qx = s.x - c.a.x;
    double qy = s.y - c.a.y;
    double cross = std::fabs(qx * ey - qy * ex);
    double len = std::sqrt(ex * ex + ey * ey);
    double line = cross / len;
    double size
        = std::fabs(s.x) + std::fabs(s.y) + std::fabs(c.a.x) + std::fabs(c.a.y) + std::fabs(c.b.x) + std::fabs(c.b.y);
    if (!(size < kFarExactSize && rayBound < kFarExactSize && len >= kFarShortest)) {
        floor = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (line > rayBound * (1.0 + kFarSlack))
        return false;
    floor = line - kFarSlack * (line + size) - kFarTiny;
    return floor < kNoCrossingYet;
}

// A candidate a ray may pick, with the floor under its dists.
struct FarCandidate {
    EdgeRec c;
    double floor;
    std::int32_t v;
};

// Offers the far candidates to a ray, lowest floor first, until a floor is above
// the best dist: that candidate and every later one computes a dist above it (F2)
// and cannot win or tie.
inline void OfferFar(RayChoice& choice, Vec2 s, double rdx, double rdy, const std::vector<FarCandidate>& far)
{
    for (const FarCandidate& f : far) {
        if (f.floor > choice.best)
            break;
        choice.Offer(RayCrossing(s, rdx, rdy, f.c), f.v);
    }
}

// The sites by position for the far searches: those within kBoxable sorted by x,
// all of them and the far ones apart, and the rest (beyond kBoxable or not
// finite), which every search takes whole.
class FarIndex {
public:
    FarIndex(const std::vector<Vec2>& sites, const std::vector<std::int32_t>& outside);

    // The candidates of site u that its rays, none longer than rayBound, may pick,
    // lowest floor first: with every other site when u is far itself, else with
    // the far sites only (the site grid covers the rest).
    void Gather(std::int32_t u, bool uFar, double rayBound, Turn quarter, std::vector<FarCandidate>& out) const;

private:
    struct Entry {
        double x;
        double y;
        std::int32_t id;
    };
    void Search(const std::vector<Entry>& sorted, std::int32_t u, double rayBound, Turn quarter,
        std::vector<FarCandidate>& out) const;
    void Take(std::int32_t u, std::int32_t v, double rayBound, Turn quarter, std::vector<FarCandidate>& out) const;

    const std::vector<Vec2>& m_sites;
    std::vector<Entry> m_all;
    std::vector<Entry> m_far;
    std::vector<std::int32_t> m_hugeAll;
    std::vector<std::int32_t> m_hugeFar;
};

} // namespace rays
