#pragma once

// The walk over the rays of a far site ring by ring of cells about it (FarRing),
// with runs of rays proved whole (FarRun) and sites ruled out by position
// (FarDisk); for FarSites.cpp, and for the tests of its proofs.

#include "engine/EdgeCopies.h"
#include "engine/Kernels.h"
#include "engine/rays/Bounds.h"
#include "engine/rays/FarSites.h"
#include "engine/rays/RaySelection.h"
#include "engine/rays/RunSettling.h"
#include "engine/rays/SiteGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace rays {

// The key of the pair of u and v, whichever is the lower, added to keys.
inline void MarkPair(std::vector<std::uint64_t>& keys, std::int32_t u, std::int32_t v)
{
    keys.push_back(PairKey(std::min(u, v), std::max(u, v)));
}

// A site of the walk ring by ring, and once made, its candidate with what the
// run proofs test of it: q = S - a, e = b - a and n2 = q x e as CrossLines
// computes them, and S's side of its line, sign(n2), folded into ge and
// gn2 = |n2|. Its floor, kept apart, is until made FarRing's by the sites'
// distance; after, the larger of that and FarFloor's, or infinite when no ray
// can pick it.
struct FarEntry {
    EdgeRec c;
    bool runLine;
    double qx, qy;
    double ex, ey;
    double n2;
    double gex, gey, gn2;
    std::int32_t v;
    // Its place in the list.
    std::size_t listed;
};

// The rays of a far site walked ring by ring of cells about it (FarRing), with
// the runs between rays picked in full proved whole (FarRun).
class FarWalk {
public:
    FarWalk(const std::vector<Vec2>& sites, const FarIndex::Cells& g, std::int32_t u, Turn quarter, const double* rdx,
        const double* rdy, double longest, double shortest)
        : m_sites(sites)
        , m_g(g)
        , m_u(u)
        , m_s(sites[u])
        , m_quarter(quarter)
        , m_rdx(rdx)
        , m_rdy(rdy)
        , m_longest(longest)
    {
        m_half = kFarBox * (longest + 16.0);
        // Every site of the box has coordinates within |S| + half, and every
        // end of their candidates within 1000 more (FarRing's U), which
        // rounds up to the binary exponent's next power.
        double sMax = std::max(std::fabs(m_s.x), std::fabs(m_s.y));
        double magnitude = sMax + m_half + 1000.0;
        m_ulp = std::ldexp(1.0, std::ilogb(magnitude) + 1) * kUlp;
        m_cx = CellOf(m_s.x, g.x0, g.inverse, g.nx);
        m_cy = CellOf(m_s.y, g.y0, g.inverse, g.ny);
        m_margin = kFarRunMargin + kFarRunUlps * m_ulp;
        m_shortest = shortest;
        m_eps = kFarDiskSlack + kFarDiskUlps * m_ulp;
        // FarDisk holds for sites at least this far off, squared.
        double near = (kFarRunLine + 16.0 * m_ulp) / (0.5 * (1.0 - kFarTilt)) * (1.0 + 1e-12);
        m_diskNear2 = near * near;
        // FarRun's checks of the rays themselves.
        double turnError = 2.0 * kUlp * (6.0 * longest + sMax) / shortest;
        m_runs = m_margin <= kFarRunMaxMargin && longest <= kFarRunRay && longest <= shortest * (1.0 + kFarLengthSpread)
            && turnError * kLongestRun <= kFarTurnSlack;
    }

    // A listed site relative to S, with |d|^2, or -1 where FarDisk does not
    // hold, and the FarRing floor it was listed by: ascending over a ring's
    // first entries (m_ringSorted), and none after them lower.
    struct At {
        double dx, dy, d2;
        double listed;
    };

    // A ray's pick: the site, or -1, and its entry in the list.
    struct Pick {
        std::int32_t v { -1 };
        std::int32_t entry { -1 };
    };

    void Walk(std::vector<std::uint64_t>& keys)
    {
        Pick at = PickRay(0, -1);
        if (at.v != -1)
            MarkPair(keys, m_u, at.v);
        int k = 0;
        while (k < kRaysPerSite - 1) {
            int l = std::min(std::max(GuessRunEnd(k, at), k + 1), kRaysPerSite - 1);
            for (;;) {
                Pick next = Picked(l, at.entry);
                bool copy = next.v != at.v && next.v != -1 && at.v != -1
                    && edgecopies::SameBits(m_sites[next.v], m_sites[at.v]);
                if (l > k + 1 && (next.v == at.v || copy) && ProveRun(k, l, at)) {
                    if (at.v != -1 && !m_copies.empty()) [[unlikely]]
                        PickCopies(k, l, at, keys);
                    if (next.v != at.v) {
                        MarkPair(keys, m_u, next.v);
                        at = next;
                    }
                    k = l;
                    break;
                }
                if (l > k + 1) {
                    // Short of the site that took over, or halfway.
                    int before = next.entry != -1 && next.v != at.v && !copy ? RayBefore(k, at, next.entry) : l;
                    l = before > k && before < l ? before : k + (l - k) / 2;
                    continue;
                }
                k = l;
                if (next.v != at.v && next.v != -1)
                    MarkPair(keys, m_u, next.v);
                at = next;
                break;
            }
        }
    }

private:
    // The run proofs, which a whole walk rarely shows apart from the run-end
    // guesses that overlap them, are reached directly by their tests.
    friend struct FarWalkProbe;

    double Rdx(int ray) const { return m_rdx[std::size_t(ray) * kGroup]; }
    double Rdy(int ray) const { return m_rdy[std::size_t(ray) * kGroup]; }

    // Guesses, for speed only, of where a run of rays ends. The held
    // candidate's crossing points relative to S are t e - q, moving with t
    // up when n2 < 0 ((a - S) x e > 0) as the rays turn counter-clockwise; a
    // listed site at d takes over near where that meets its bisector,
    // 2 (t e - q).d = |d|^2.
    struct Along {
        double tk;
        bool up;
    };
    bool AlongHeld(int k, const FarEntry& h, Along& along) const
    {
        LineCrossing x;
        if (!CrossLines(m_s, Rdx(k), Rdy(k), h.c, x))
            return false;
        along = { x.tc, h.n2 < 0.0 };
        return true;
    }
    // The bisector's t and whether it lies ahead of tk and before end.
    static bool Meets(const FarEntry& h, const At& a, Along along, double end, double& t)
    {
        double toward = 2.0 * (h.ex * a.dx + h.ey * a.dy);
        double reach = (a.dx * a.dx + a.dy * a.dy) + 2.0 * (h.qx * a.dx + h.qy * a.dy);
        // Compared without dividing.
        double sign = toward < 0.0 ? -1.0 : 1.0;
        double r = sign * reach, lo = sign * toward * along.tk, hi = sign * toward * end;
        if (!(along.up ? (r > lo && r < hi) : (r < lo && r > hi)))
            return false;
        t = reach / toward;
        return true;
    }
    // The last ray after k with the point of the held candidate at t still
    // ahead, counter-clockwise: within a run's turn, under half a turn, the
    // rays before it all have it ahead and those after none.
    int LastRayBefore(int k, const FarEntry& h, double t) const
    {
        double qx = t * h.ex - h.qx, qy = t * h.ey - h.qy;
        int lo = k, hi = std::min(k + kLongestRun, kRaysPerSite - 1) + 1;
        while (hi - lo > 1) {
            int mid = (lo + hi) / 2;
            if (Rdx(mid) * qy - Rdy(mid) * qx > 0.0)
                lo = mid;
            else
                hi = mid;
        }
        return lo;
    }

    // The last ray after k that likely picks what ray k picks: short of the
    // first bisector of a site the rays met, or of the candidate's end; a
    // fixed stride for a run of rays that pick nothing.
    int GuessRunEnd(int k, Pick at) const
    {
        // Where FarRun's checks of the rays fail, no run is ever proved: a
        // longer guess would only be halved back to the next ray, a failed
        // proof at each step.
        if (!m_runs)
            return k;
        if (at.v == -1)
            return k + (m_complete ? kEmptyStride : 1);
        // A pick found by its own disk search is not listed, and starts no run.
        if (at.entry == -1)
            return k;
        const FarEntry& h = Entry(std::size_t(at.entry));
        Along along;
        if (!AlongHeld(k, h, along))
            return k;
        double end = along.up ? 1.0 : 0.0;
        double px = along.tk * h.ex - h.qx, py = along.tk * h.ey - h.qy;
        double near = 2.0 * std::sqrt(px * px + py * py) + m_g.size;
        for (const FarEntry& f : m_made) {
            double t = 0.0;
            if (f.v != h.v && !(m_floor[f.listed] > near) && Meets(h, m_at[f.listed], along, end, t))
                end = t;
        }
        return LastRayBefore(k, h, end);
    }

    // The last ray after k short of the bisector of the listed site that a
    // later ray picked instead.
    int RayBefore(int k, Pick at, std::int32_t taker) const
    {
        // No listed candidate is held: nothing to measure along.
        if (at.entry == -1)
            return k;
        const FarEntry& h = Entry(std::size_t(at.entry));
        Along along;
        double t = 0.0;
        if (!AlongHeld(k, h, along) || !Meets(h, m_at[std::size_t(taker)], along, along.up ? 2.0 : -1.0, t))
            return k;
        return LastRayBefore(k, h, t);
    }

    // A guess, for speed only, of how long a run of rays that pick nothing is.
    static constexpr int kEmptyStride = 32;
    // For speed only: the rings listed for all of a site's rays before a
    // pick searches its own disk, and those a proof may list.
    static constexpr int kPickRings = 4;
    static constexpr int kProofRings = 8;
    // For speed only: how many of a ring's sites are listed in order.
    static constexpr std::size_t kNearFirst = 48;

    // The pick of ray `ray`, found in full once.
    Pick Picked(int ray, std::int32_t hint)
    {
        if (!m_known[ray]) {
            m_picks[ray] = PickRay(ray, hint);
            m_known[ray] = true;
        }
        return m_picks[ray];
    }

    // The ray's pick among every candidate that can win: the hint (the last
    // pick) first, then ring by ring those whose floor (FarFloor) is not above
    // the best, adding rings one at a time until the next one's floor
    // (FarRing) is above it.
    Pick PickRay(int ray, std::int32_t hint)
    {
        double rdx = Rdx(ray), rdy = Rdy(ray);
        RayChoice choice;
        Pick pick;
        if (hint != -1 && choice.Offer(RayCrossing(m_s, rdx, rdy, Entry(std::size_t(hint)).c), m_v[hint]))
            pick.entry = hint;
        std::size_t ring = 0;
        double diskFor = -1.0, reach = 0.0;
        for (;;) {
            for (; ring < m_ringStart.size(); ++ring) {
                if (m_ringFloor[ring] > choice.best)
                    break;
                std::size_t end = ring + 1 < m_ringStart.size() ? m_ringStart[ring + 1] : m_v.size();
                for (std::size_t k = m_ringStart[ring]; k < end; ++k) {
                    // A ring is listed nearest first by FarRing's floor, which
                    // its entries' floors only ever rise from: the rest of the
                    // ring is above it too.
                    if (m_at[k].listed > choice.best && k < m_ringSorted[ring])
                        break;
                    if (std::int32_t(k) == hint || m_floor[k] > choice.best)
                        continue;
                    if (choice.best != diskFor) {
                        diskFor = choice.best;
                        reach = DiskReach(diskFor);
                    }
                    if (DotUp(k, rdx, rdy) < DiskFloor(k, reach) || !Ready(k, choice.best))
                        continue;
                    const FarEntry& f = Entry(k);
                    if (choice.Offer(RayCrossing(m_s, rdx, rdy, f.c), f.v))
                        pick.entry = std::int32_t(k);
                }
            }
            if (Covers(choice.best))
                break;
            if (m_ring >= kPickRings) {
                SearchDisk(ray, choice, pick);
                break;
            }
            AddRing();
        }
        pick.v = choice.other;
        if (pick.v == -1)
            pick.entry = -1;
        return pick;
    }

    // Sites of the rings not listed that lie in the ray's disk (FarDisk), for a
    // pick that the listed rings leave open: rows of cells that meet the disk,
    // and in each row the columns that can, the disk shrinking as the best
    // does (a smaller one lies inside). Cell numbers put a site at most 16 of
    // the grid's units in the last place beyond its cell (Cells::ulp); every
    // bound is widened by twice that and a relative 1e-9.
    void SearchDisk(int ray, RayChoice& choice, Pick& pick)
    {
        const FarIndex::Cells& g = m_g;
        double rdx = Rdx(ray), rdy = Rdy(ray);
        double length = std::sqrt(rdx * rdx + rdy * rdy);
        double t = 0.0, cx = 0.0, cy = 0.0, rho = 0.0;
        auto disk = [&] {
            t = DiskReach(choice.best);
            cx = m_s.x + rdx * (t / length);
            cy = m_s.y + rdy * (t / length);
            rho = (t + m_eps) * (1.0 + 1e-9) + 32.0 * g.ulp + 4.0 * m_ulp;
        };
        disk();
        double slack = 32.0 * g.ulp + g.size * 1e-9;
        int rowHi = CellOf(cy + rho, g.y0, g.inverse, g.ny);
        for (int row = CellOf(cy - rho, g.y0, g.inverse, g.ny); row <= rowHi; ++row) {
            double bandLo = g.y0 + double(row) * g.size - slack;
            double bandHi = g.y0 + double(row + 1) * g.size + slack;
            double dy = std::max({ 0.0, bandLo - cy, cy - bandHi });
            if (dy > rho)
                continue;
            double half = std::sqrt(rho * rho - dy * dy) * (1.0 + 1e-9) + slack;
            int colHi = CellOf(cx + half, g.x0, g.inverse, g.nx);
            for (int col = CellOf(cx - half, g.x0, g.inverse, g.nx); col <= colHi; ++col) {
                // The listed rings were offered already.
                if (std::max(std::abs(col - m_cx), std::abs(row - m_cy)) < m_ring)
                    continue;
                for (std::int32_t v : g.sites.Of(row * g.nx + col)) {
                    Vec2 p = m_sites[v];
                    double dx = p.x - m_s.x, dyv = p.y - m_s.y;
                    if (v == m_u || std::fabs(dx) > m_half || std::fabs(dyv) > m_half || Shadowed(v))
                        continue;
                    double d2 = dx * dx + dyv * dyv;
                    if (kFarRingSlope * (std::sqrt(d2) * (1.0 - 1e-12)) - kFarRingUlps * m_ulp > choice.best)
                        continue;
                    if (d2 >= m_diskNear2 && DotUpAt(dx, dyv, rdx, rdy) < DiskFloorAt(d2, t))
                        continue;
                    EdgeRec c = CandidateOf(m_sites, m_u, v, m_quarter);
                    double floor = 0.0;
                    if (!MayPick(m_s, c, m_longest, floor) || floor > choice.best)
                        continue;
                    if (choice.Offer(RayCrossing(m_s, rdx, rdy, c), v)) {
                        pick.entry = -1;
                        disk();
                    }
                }
            }
        }
    }

    // The rays strictly inside a proved run pick the held candidate or one of
    // the copies its proof found (FarRunMargin): which, their own dists decide.
    // Kept out of the walk's loop, which seldom needs it.
    [[gnu::noinline]] void PickCopies(int k, int l, Pick at, std::vector<std::uint64_t>& keys)
    {
        for (int j = k + 1; j < l; ++j) {
            double rdx = Rdx(j), rdy = Rdy(j);
            RayChoice choice;
            choice.Offer(RayCrossing(m_s, rdx, rdy, Entry(std::size_t(at.entry)).c), at.v);
            for (std::size_t q : m_copies)
                choice.Offer(RayCrossing(m_s, rdx, rdy, Entry(q).c), m_v[q]);
            if (choice.other != at.v && choice.other != -1)
                MarkPair(keys, m_u, choice.other);
        }
    }

    bool ProveRun(int k, int l, Pick at)
    {
        m_copies.clear();
        if (at.v == -1)
            return ProveEmpty(k, l);
        return at.entry != -1 && ProveHeld(k, l, at.entry);
    }

    // FarRun for rays k < l that both pick the entry's site.
    bool ProveHeld(int k, int l, std::int32_t entry)
    {
        const FarEntry& h = Entry(std::size_t(entry));
        if (!m_runs || !h.runLine)
            return false;
        double pkx = 0.0, pky = 0.0, plx = 0.0, ply = 0.0;
        if (!DeepCrossing(h.c, m_s, Rdx(k), Rdy(k), pkx, pky) || !DeepCrossing(h.c, m_s, Rdx(l), Rdy(l), plx, ply))
            return false;
        // FarRunReach: only candidates that may compute a dist within this are tested.
        double reach = std::sqrt(std::max(pkx * pkx + pky * pky, plx * plx + ply * ply)) * (1.0 + 1e-12) + m_margin;
        while (!Covers(reach) && m_ring < kProofRings)
            AddRing();
        if (!Covers(reach))
            return false;
        double disk = DiskReach(reach);
        // Making candidates below may move h.
        std::int32_t heldV = h.v;
        Vec2 held = m_sites[heldV];
        for (std::size_t ring = 0; ring < m_ringStart.size() && !(m_ringFloor[ring] > reach); ++ring) {
            std::size_t end = ring + 1 < m_ringStart.size() ? m_ringStart[ring + 1] : m_v.size();
            for (std::size_t q = m_ringStart[ring]; q < end && !(m_at[q].listed > reach && q < m_ringSorted[ring]);
                 ++q) {
                // Not ahead of these rays within the reach (FarDisk): no better pick.
                if (m_floor[q] > reach || OutOfDisks(q, k, l, disk) || m_v[q] == heldV || !Ready(q, reach))
                    continue;
                const FarEntry& f = Entry(q);
                // FarRunMargin.
                if (!f.runLine)
                    return false;
                if (edgecopies::SameBits(m_sites[f.v], held)) {
                    // A copy after the held site, of c's very bits, computes
                    // c's dists on every ray and loses each tie; any other
                    // copy is picked between the run's ends by its dists.
                    if (!(f.v > heldV && SameEnds(f.c, Entry(std::size_t(entry)).c)))
                        m_copies.push_back(q);
                    continue;
                }
                double limit = m_margin * (std::fabs(f.ex) + std::fabs(f.ey));
                if (!((pkx * f.gey - pky * f.gex) + f.gn2 > limit && (plx * f.gey - ply * f.gex) + f.gn2 > limit))
                    return false;
            }
        }
        return true;
    }

    static bool SameEnds(const EdgeRec& l, const EdgeRec& r)
    {
        return edgecopies::SameBits(l.a, r.a) && edgecopies::SameBits(l.b, r.b);
    }

    // FarEmptyRun for rays k < l that both pick nothing.
    bool ProveEmpty(int k, int l)
    {
        if (!m_runs || !m_complete)
            return false;
        double scale = kFarSignUlps * kUlp * m_longest;
        double reach = DiskReach(kNoCrossingYet);
        for (std::size_t q = 0; q < m_v.size(); ++q) {
            // Never picked: the start value is below every dist it computes;
            // or never met by these rays (FarDisk).
            if (m_floor[q] > kNoCrossingYet || OutOfDisks(q, k, l, reach) || !Ready(q, kNoCrossingYet))
                continue;
            const FarEntry& f = Entry(q);
            double q1 = std::fabs(f.qx) + std::fabs(f.qy);
            double e1 = std::fabs(f.ex) + std::fabs(f.ey);
            double n1k = Rdy(k) * f.qx - Rdx(k) * f.qy;
            double n1l = Rdy(l) * f.qx - Rdx(l) * f.qy;
            double dk = Rdy(k) * f.ex - Rdx(k) * f.ey;
            double dl = Rdy(l) * f.ex - Rdx(l) * f.ey;
            double bk = n1k - dk, bl = n1l - dl;
            double sides = scale * (q1 + e1);
            bool oneSide
                = (std::fabs(n1k) > sides && std::fabs(n1l) > sides && std::fabs(bk) > sides && std::fabs(bl) > sides)
                && ((n1k > 0.0 && n1l > 0.0 && bk > 0.0 && bl > 0.0)
                    || (n1k < 0.0 && n1l < 0.0 && bk < 0.0 && bl < 0.0));
            if (oneSide)
                continue;
            double dens = scale * e1;
            bool behind = std::fabs(dk) > dens && std::fabs(dl) > dens && (dk > 0.0) == (dl > 0.0)
                && std::fabs(f.n2) > 8.0 * kUlp * q1 * e1 && q1 >= kFarSmallest && (f.n2 > 0.0) != (dk > 0.0);
            if (!behind)
                return false;
        }
        return true;
    }

    // True when no candidate left out can compute a dist at or below bound.
    bool Covers(double bound) const { return m_complete || m_nextFloor > bound; }
    void Cover(double bound)
    {
        while (!Covers(bound))
            AddRing();
    }

    // Ring `m_ring` of cells about u, nearest first; the walk is complete when
    // no later ring holds a site whose candidate a ray can pick.
    void AddRing()
    {
        const FarIndex::Cells& g = m_g;
        int ring = m_ring++;
        // A site of a later ring is in a cell at least ring + 1 columns or rows
        // away, so at least ring cells off in x or y, less the rounding of cell
        // numbers (Cells::ulp) and of the cell size.
        double beyond = double(ring) * g.size * (1.0 - 1e-9) - 16.0 * g.ulp;
        // FarBox: cells wholly beyond the box hold no site a ray can pick.
        if (beyond - g.size > m_half
            || (m_cx - ring < 0 && m_cy - ring < 0 && m_cx + ring >= g.nx && m_cy + ring >= g.ny)) {
            m_complete = true;
            return;
        }
        m_ringStart.push_back(m_v.size());
        m_ringFloor.push_back(m_nextFloor);
        for (int y = std::max(m_cy - ring, 0); y <= std::min(m_cy + ring, g.ny - 1); ++y) {
            bool edgeRow = y == m_cy - ring || y == m_cy + ring;
            for (int x = std::max(m_cx - ring, 0); x <= std::min(m_cx + ring, g.nx - 1); ++x) {
                if (!edgeRow && x != m_cx - ring && x != m_cx + ring)
                    continue;
                for (std::int32_t v : g.sites.Of(y * g.nx + x)) {
                    Vec2 p = m_sites[v];
                    if (v == m_u || std::fabs(p.x - m_s.x) > m_half || std::fabs(p.y - m_s.y) > m_half || Shadowed(v))
                        continue;
                    m_ringSites.push_back({ RingFloor(p), v });
                }
            }
        }
        // The nearest kNearFirst first and in order, so that a ray or a
        // proof among them stops at the first whose floor is above its bound:
        // none after it, sorted or not, has a lower one. Ties by site.
        auto nearer = [](const RingSite& l, const RingSite& r) {
            return l.floor < r.floor || (l.floor == r.floor && l.v < r.v);
        };
        std::size_t sorted = std::min(m_ringSites.size(), kNearFirst);
        std::nth_element(m_ringSites.begin(), m_ringSites.begin() + std::ptrdiff_t(sorted), m_ringSites.end(), nearer);
        std::sort(m_ringSites.begin(), m_ringSites.begin() + std::ptrdiff_t(sorted), nearer);
        m_ringSorted.push_back(m_v.size() + sorted);
        for (const RingSite& r : m_ringSites)
            Add(r.v, m_sites[r.v], r.floor);
        m_ringSites.clear();
        m_nextFloor = kFarRingSlope * beyond - kFarRingUlps * m_ulp;
        // FarAccept: FarRing's floor is under the line's distance too, so past
        // the longest ray no later site's candidate is accepted at all.
        if (m_nextFloor > m_longest * (1.0 + kFarSlack))
            m_complete = true;
    }

    // Whether a copy of v before it in index order, on the same side of u,
    // has v's candidate to the bit: v then only ever loses a tie to it, in
    // every pick and every proof. Copies of u itself have no candidate a ray
    // accepts (NaN), and all but the first after u are passed over too.
    bool Shadowed(std::int32_t v) const
    {
        std::int32_t before = m_g.previousCopy[std::size_t(v)];
        return before != -1 && (v < m_u || before >= m_u);
    }

    // Site v, its candidate made only when a ray or a proof needs it: FarRing,
    // with the sites' distance computed to a relative 1e-12, bounds its dists.
    double RingFloor(Vec2 p) const
    {
        double dx = p.x - m_s.x, dy = p.y - m_s.y;
        return kFarRingSlope * (std::sqrt(dx * dx + dy * dy) * (1.0 - 1e-12)) - kFarRingUlps * m_ulp;
    }
    void Add(std::int32_t v, Vec2 p, double floor)
    {
        m_v.push_back(v);
        m_slot.push_back(-1);
        double dx = p.x - m_s.x, dy = p.y - m_s.y;
        double d2 = dx * dx + dy * dy;
        m_floor.push_back(floor);
        // Sites too near for FarDisk are never ruled out by it.
        m_at.push_back({ dx, dy, d2 >= m_diskNear2 ? d2 : -1.0, floor });
    }

    // FarDisk's bound on the part of the ray where a pick at dist at most
    // bound meets its candidate.
    double DiskReach(double bound) const
    {
        return std::min(bound, m_longest) + kFarDiskGrow + kFarDiskGrowUlps * m_ulp;
    }
    // FarDisk's least d.r for a site in the disk of reach t, times the
    // shortest ray, so that d.R below it rules the site out; -infinity for
    // a site FarDisk does not hold for, or where the disk takes in S.
    double DiskFloor(std::size_t k, double t) const { return DiskFloorAt(m_at[k].d2, t); }
    double DiskFloorAt(double d2, double t) const
    {
        double spare = d2 * (1.0 - 1e-12) - (2.0 * t * m_eps + m_eps * m_eps) * (1.0 + 1e-12);
        if (!(d2 >= 0.0 && spare > 0.0))
            return -std::numeric_limits<double>::infinity();
        return spare / (2.0 * t) * (1.0 - 1e-12) * m_shortest;
    }
    // d.R as computed, raised by far more than its rounding.
    double DotUp(std::size_t k, double rdx, double rdy) const { return DotUpAt(m_at[k].dx, m_at[k].dy, rdx, rdy); }
    double DotUpAt(double dx, double dy, double rdx, double rdy) const
    {
        return (dx * rdx + dy * rdy) + 1e-12 * (std::fabs(dx) + std::fabs(dy)) * m_longest;
    }
    // FarDisk: no ray between k and l meets site k's candidate within t.
    bool OutOfDisks(std::size_t q, int k, int l, double t) const
    {
        double floor = DiskFloor(q, t);
        if (!(DotUp(q, Rdx(k), Rdy(k)) < floor && DotUp(q, Rdx(l), Rdy(l)) < floor))
            return false;
        // Both ends are below: so is every ray between, unless d's direction
        // lies between them (or too near either to tell).
        const At& a = m_at[q];
        double err = 1e-12 * (std::fabs(a.dx) + std::fabs(a.dy)) * m_longest;
        double afterK = Rdx(k) * a.dy - Rdy(k) * a.dx;
        double beforeL = a.dx * Rdy(l) - a.dy * Rdx(l);
        return afterK < -err || beforeL < -err;
    }

    // Whether the entry's candidate may compute a dist at or below bound,
    // made first if it may.
    bool Ready(std::size_t k, double bound)
    {
        if (m_floor[k] > bound)
            return false;
        if (m_slot[k] == -1)
            Make(k);
        return !(m_floor[k] > bound);
    }

    const FarEntry& Entry(std::size_t k) const { return m_made[std::size_t(m_slot[k])]; }

    void Make(std::size_t k)
    {
        m_slot[k] = std::int32_t(m_made.size());
        FarEntry& f = m_made.emplace_back();
        f.v = m_v[k];
        f.listed = k;
        f.c = CandidateOf(m_sites, m_u, f.v, m_quarter);
        double floor = 0.0;
        if (!MayPick(m_s, f.c, m_longest, floor)) {
            m_floor[k] = std::numeric_limits<double>::infinity();
            return;
        }
        m_floor[k] = std::max(m_floor[k], floor);
        // The same differences and products as CrossLines and MayPick.
        f.ex = f.c.b.x - f.c.a.x;
        f.ey = f.c.b.y - f.c.a.y;
        f.qx = m_s.x - f.c.a.x;
        f.qy = m_s.y - f.c.a.y;
        f.n2 = f.qx * f.ey - f.qy * f.ex;
        // line = |n2| / |e| at least kFarRunLine, with room for the rounding.
        f.runLine = f.n2 * f.n2 > kFarRunLine * kFarRunLine * (f.ex * f.ex + f.ey * f.ey) * (1.0 + 1e-9);
        double side = f.n2 < 0.0 ? -1.0 : 1.0;
        f.gex = side * f.ex;
        f.gey = side * f.ey;
        f.gn2 = std::fabs(f.n2);
    }

    const std::vector<Vec2>& m_sites;
    const FarIndex::Cells& m_g;
    std::int32_t m_u;
    Vec2 m_s;
    Turn m_quarter;
    // Ray directions, kGroup apart (TraceRays).
    const double* m_rdx;
    const double* m_rdy;
    double m_longest;
    double m_half { 0.0 };
    double m_ulp { 0.0 };
    double m_margin { 0.0 };
    bool m_runs { false };
    int m_cx { 0 };
    int m_cy { 0 };
    int m_ring { 0 };
    bool m_complete { false };
    // No candidate of a ring not yet listed computes a dist at or below this.
    double m_nextFloor { -std::numeric_limits<double>::infinity() };
    // The sites listed ring by ring, their floors, their places relative to S
    // (with |d|^2, or -1 where FarDisk does not hold), and where their
    // candidate is among those made, or -1.
    std::vector<std::int32_t> m_v;
    std::vector<double> m_floor;
    std::vector<At> m_at;
    std::vector<std::int32_t> m_slot;
    std::vector<FarEntry> m_made;
    double m_shortest { 0.0 };
    double m_eps { 0.0 };
    double m_diskNear2 { 0.0 };
    // Where each ring's entries begin in the list, and the floor under them.
    std::vector<std::size_t> m_ringStart;
    std::vector<double> m_ringFloor;
    // Where each ring's entries listed in order end.
    std::vector<std::size_t> m_ringSorted;
    // The sites of the ring being listed, with their floors.
    struct RingSite {
        double floor;
        std::int32_t v;
    };
    std::vector<RingSite> m_ringSites;
    // The entries of the held site's copies that the last run proof left to
    // the rays' own dists.
    std::vector<std::size_t> m_copies;
    Pick m_picks[kRaysPerSite];
    bool m_known[kRaysPerSite] {};
};

} // namespace rays
