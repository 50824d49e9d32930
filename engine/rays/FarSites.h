#pragma once

// The candidates of sites out of the site grid's range (beyond kMaxCoord, or not
// finite): which of them a site's rays may pick, and a floor under every distance
// a ray computes for them, so that each ray offers only the few that can win.

#include "engine/CutLists.h"
#include "engine/Kernels.h"
#include "engine/rays/Bounds.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace rays {

using namespace kernels;

// The candidate c of a site at s with some far site (or of a far site with any
// other), and the floor of FarFloor under its dists (FarFloorSlack); false when no ray of s no longer
// than rayBound can pick it (FarAccept, or a floor at or above kNoCrossingYet).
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
    floor = line - kFarFloorSlack * (line + size) - kFarTiny;
    return floor < kNoCrossingYet;
}

// A candidate a ray may pick, with the floor under its dists: listed by
// FarRing's floor from the sites' distance alone, and made when a ray first
// needs it, its floor then the larger of that and FarFloor's, or infinite when
// no ray can pick it.
struct FarCandidate {
    EdgeRec c;
    double floor;
    double listed;
    std::int32_t v;
    bool made;
};

// For speed only: how many of a site's far candidates are listed in order.
constexpr std::size_t kFarSorted = 32;

// The far candidates of site u, with what makes them: the first `sorted` by
// their listed floors, lowest first, and none after them lower.
struct FarList {
    std::vector<FarCandidate> entries;
    std::size_t sorted { 0 };
    const std::vector<Vec2>* sites { nullptr };
    std::int32_t u { -1 };
    double rayBound { 0.0 };
    Turn quarter { 1.0, 0.0 };

    bool empty() const { return entries.empty(); }
};

// Offers the far candidates to a ray: a candidate whose listed floor is above
// the best dist computes dists above it (FarFloor, FarRing) and cannot win or
// tie, and among the sorted ones, neither can any later one.
inline void OfferFar(RayChoice& choice, Vec2 s, double rdx, double rdy, FarList& far)
{
    for (std::size_t k = 0; k < far.entries.size(); ++k) {
        FarCandidate& f = far.entries[k];
        if (f.listed > choice.best) {
            if (k < far.sorted)
                break;
            continue;
        }
        if (!f.made) {
            f.made = true;
            f.c = CandidateOf(*far.sites, far.u, f.v, far.quarter);
            double floor = 0.0;
            f.floor = MayPick(s, f.c, far.rayBound, floor) ? std::max(f.listed, floor)
                                                           : std::numeric_limits<double>::infinity();
        }
        if (f.floor > choice.best)
            continue;
        choice.Offer(RayCrossing(s, rdx, rdy, f.c), f.v);
    }
}

// The sites by position for the far searches: those within kBoxable sorted by x,
// all of them and the far ones apart; those beyond it sorted by x too, for
// FarNever; and the rest (not finite, or beyond kFarNeverLimit), which every
// search takes whole.
class FarIndex {
public:
    FarIndex(const std::vector<Vec2>& sites, const std::vector<std::int32_t>& outside);

    // The candidates of site u that its rays, none longer than rayBound, may pick,
    // lowest floor first: with every other site when u is far itself, else with
    // the far sites only (the site grid covers the rest).
    void Gather(std::int32_t u, bool uFar, double rayBound, Turn quarter, FarList& out) const;

    // Whether u's far walk can go ring by ring (Rings): u and the sites near
    // it within kBoxable, so that FarRing bounds their dists by distance.
    bool Boxable(std::int32_t u) const;
    // The sites within kBoxable in cells, for the walk ring by ring about a
    // far site (FarRing): ring k is the cells k columns or rows from the site's.
    struct Cells {
        double x0 { 0.0 };
        double y0 { 0.0 };
        double size { 1.0 };
        double inverse { 1.0 };
        int nx { 1 };
        int ny { 1 };
        // A unit in the last place of the grid's largest coordinate: cell
        // numbers put a site at most 16 of them beyond its cell's bounds.
        double ulp { 0.0 };
        CutLists<std::int32_t> sites;
        // Each site's copy just before it in index order, or -1.
        std::vector<std::int32_t> previousCopy;
    };
    const Cells& Grid() const { return m_cells; }

private:
    struct Entry {
        double x;
        double y;
        std::int32_t id;
    };
    void Search(const std::vector<Entry>& sorted, std::int32_t u, double rayBound, Turn quarter,
        std::vector<FarCandidate>& out) const;
    void Take(std::int32_t u, std::int32_t v, double rayBound, Turn quarter, std::vector<FarCandidate>& out) const;
    // The candidates of u with the sites of `sorted` that FarNever leaves.
    void TakeNear(const std::vector<Entry>& sorted, std::int32_t u, double rayBound, Turn quarter,
        std::vector<FarCandidate>& out) const;

    const std::vector<Vec2>& m_sites;
    std::vector<Entry> m_all;
    std::vector<Entry> m_far;
    // The sites beyond kBoxable that FarNever holds for, sorted by x, and
    // the rest, which every search takes whole.
    std::vector<Entry> m_huge;
    std::vector<std::int32_t> m_whole;
    Cells m_cells;
};

// The rays of the sites out of the grid's range: each ray picks among the candidates
// its rays may pick (every other is never accepted or loses), as a walk over all
// of them would, and the pair of its site and its pick is added to keys. Runs of rays
// that pick the same site, or nothing, are proved whole where the walk goes ring
// by ring (FarRun), and their rays inside are not picked one by one.
void SelectFar(const std::vector<Vec2>& sites, const FarIndex& index, const std::vector<std::int32_t>& outside,
    Turn step, Turn quarter, std::vector<std::uint64_t>& keys);

} // namespace rays
