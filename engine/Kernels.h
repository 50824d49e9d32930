#pragma once

// The arithmetic every result depends on, in one place, operation for operation:
// a bisector candidate, a ray's crossing with one, a Heron triangle. The fast
// paths differ from a plain loop only in which of these they call, never in how.

#include "engine/Diagram.h"
#include "engine/Trig.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kernels {

// The single-precision number nearest to pi/2, widened: every candidate is turned
// about 4.37e-8 radians past the exact perpendicular, and results depend on it.
constexpr double kQuarterTurn = 1.5707963705062866;
// 3.1415926 / 180, a little less than one degree.
constexpr double kRayStep = 0.017453292222222222;
constexpr double kHalf = 0.5;
constexpr double kCandidateLength = 1000.0;
constexpr double kRayLength = 1000.0;
constexpr double kNoCrossingYet = 100000.0;
constexpr int kRaysPerSite = 360;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The unit roundoff of a double, 2^-53: the unit every bound on rounding is counted in.
constexpr double kUlp = 0x1p-53;

inline std::int32_t Count(std::size_t size) { return static_cast<std::int32_t>(size); }

// cos and sin of an angle, taken once per call and reused: they are the same
// bits every time, so this is the same as evaluating them per use.
struct Turn {
    double c;
    double s;
};

inline Turn TurnOf(double angle)
{
    trig::CosSin cs = trig::CosSinOf(angle);
    return { cs.c, cs.s };
}

// RotateSegment with its cosine and sine already taken.
inline void Rotate(EdgeRec& segment, Turn turn)
{
    double mx = (segment.a.x + segment.b.x) * kHalf;
    double my = (segment.a.y + segment.b.y) * kHalf;
    for (Vec2* p : { &segment.a, &segment.b }) {
        double dx = p->x - mx;
        double dy = p->y - my;
        p->x = mx + (turn.c * dx - turn.s * dy);
        p->y = my + (turn.s * dx + turn.c * dy);
    }
}

// The candidate of sites i < j: a pure function of the two sites, so it may be
// made whenever it is needed instead of being kept for every pair.
inline EdgeRec MakeCandidate(Vec2 si, Vec2 sj, std::int32_t i, std::int32_t j, Turn quarter)
{
    EdgeRec r;
    r.a = si;
    r.b = sj;
    Rotate(r, quarter);
    double mx = (r.b.x + r.a.x) * kHalf;
    double my = (r.b.y + r.a.y) * kHalf;
    double dy = r.b.y - r.a.y;
    double dx = r.b.x - r.a.x;
    double len = std::sqrt(dy * dy + dx * dx);
    // Coincident sites give len 0, s infinite and all four coordinates NaN.
    double s = kCandidateLength / len;
    r.a.x = (r.a.x - mx) * s + mx;
    r.a.y = (r.a.y - my) * s + my;
    r.b.x = (r.b.x - mx) * s + mx;
    r.b.y = (r.b.y - my) * s + my;
    r.siteA = i;
    r.siteB = j;
    r.kept = 0;
    return r;
}

// The candidate shared by sites u and v, whichever is the lower.
inline EdgeRec CandidateOf(const std::vector<Vec2>& sites, std::int32_t u, std::int32_t v, Turn quarter)
{
    std::int32_t i = u < v ? u : v;
    std::int32_t j = u < v ? v : u;
    return MakeCandidate(sites[i], sites[j], i, j, quarter);
}

// Where the ray s -> s + (rdx, rdy) meets the line of candidate c: tc along c
// (0 at a, 1 at b) and tr along the ray (0 at s, 1 at its end), with c's
// direction (cdx, cdy). False when they are parallel (den is 0); a NaN den goes
// on. Every test of a ray against a candidate starts here, so all of them round
// alike.
struct LineCrossing {
    double cdx;
    double cdy;
    double tc;
    double tr;
};

inline bool CrossLines(Vec2 s, double rdx, double rdy, const EdgeRec& c, LineCrossing& x)
{
    x.cdx = c.b.x - c.a.x;
    x.cdy = c.b.y - c.a.y;
    double den = rdy * x.cdx - rdx * x.cdy;
    if (den == 0.0)
        return false;
    double qx = s.x - c.a.x;
    double qy = s.y - c.a.y;
    x.tc = (rdy * qx - rdx * qy) / den;
    x.tr = (qx * x.cdy - qy * x.cdx) / den;
    return true;
}

// Distance from s to where the ray s -> s + (rdx, rdy) crosses candidate c. A ray
// that does not cross gives NaN, as does a NaN candidate: either way it loses dist < best.
inline double RayCrossing(Vec2 s, double rdx, double rdy, const EdgeRec& c)
{
    LineCrossing x;
    if (!CrossLines(s, rdx, rdy, c, x) || x.tc < 0.0 || x.tc > 1.0 || x.tr < 0.0 || x.tr > 1.0)
        return kNaN;
    double px = x.tc * x.cdx + c.a.x;
    double py = x.tc * x.cdy + c.a.y;
    double ddy = s.y - py;
    double ddx = s.x - px;
    return std::sqrt(ddy * ddy + ddx * ddx);
}

// A ray's running choice: the lowest-numbered candidate at the least distance
// below the start value, as a walk in candidate order with a strict dist < best
// keeps it. For one site, candidate order is the order of the other site's index,
// so candidates may be offered in any order and the outcome is the same.
struct RayChoice {
    double best { kNoCrossingYet };
    std::int32_t other { -1 };

    bool Offer(double dist, std::int32_t v)
    {
        if (dist < best || (dist == best && other != -1 && v < other)) {
            best = dist;
            other = v;
            return true;
        }
        return false;
    }
};

} // namespace kernels
