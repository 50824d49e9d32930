#pragma once

// Settling whole runs of rays at once, and the proof that makes it safe.

#include "engine/Kernels.h"
#include "engine/rays/Bounds.h"
#include "engine/rays/CellNeighbours.h"
#include "engine/rays/Neighbourhood.h"
#include "engine/rays/SiteGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rays {

using namespace kernels;

// Accepts c on the ray with both crossing parameters inside the run margin, and
// gives the crossing point P relative to S (DeepCrossing in Bounds.h).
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

// The ClearRun bound for crossing points P1 and P2 of the rays of a site at s, of group u, on its
// candidate with a site of group w.
// When a site beyond the list fails it, blocker is its slot in the grid, else -1.
bool ClearRun(const Neighbourhood& near, const SiteGrid& g, std::int32_t u, Vec2 s, std::int32_t w, double p1x,
    double p1y, double p2x, double p2y, std::int32_t& blocker);

// The sites a run of the candidate of groups u and w is proved against when the
// cells are known exactly: the neighbours of both cells but u and w
// (CellWitnesses, Bounds.h), relative to the site, in columns padded to whole
// lanes as Neighbourhood's.
class CellWitnesses {
public:
    void Build(const CellNeighbours& cells, const SiteGrid& g, std::int32_t u, std::int32_t w, Vec2 s);

    // ClearRun for points P1 and P2 against the witnesses alone.
    bool Clear(double p1x, double p1y, double p2x, double p2y) const;
    // GuessRunEnd's clear part of c, from the witnesses alone.
    int GuessRunEnd(const EdgeRec& c, Vec2 s, const double* xs, const double* ys, int k, std::int32_t& next) const;

    std::int32_t For() const { return m_w; }
    void Forget()
    {
        m_w = -1;
        m_u = -1;
    }

private:
    // The five columns (x, y, d2, limit, id) stand in one buffer, each m_cap long.
    enum Column { kX, kY, kD2, kLimit, kId, kColumns };
    double* Col(Column c) { return m_buf.data() + std::size_t(c) * m_cap; }
    const double* Col(Column c) const { return m_buf.data() + std::size_t(c) * m_cap; }
    void Add(std::size_t at, const SiteGrid& g, std::int32_t v, Vec2 s);
    // Room for `size` entries in each column, keeping the first `kept`.
    void Resize(std::size_t size, std::size_t kept);

    std::int32_t m_w { -1 };
    // The neighbours of u's cell, all of them, stand first and are kept while u
    // does; w among them is passed over by every test, as the candidate's own.
    const CellNeighbours* m_cells { nullptr };
    std::int32_t m_u { -1 };
    std::size_t m_ofU { 0 };
    std::vector<double> m_buf;
    std::size_t m_cap { 0 };
    std::size_t m_size { 0 };
};

// ClearRun's limit for 2 (P - S) . d, for a site at d from S with d2 = |d|^2:
// d2 - 2 kRunMargin |d|. Every list of sites the run tests read holds it beside
// each site, made by this form or by its operations two lanes at a time.
inline double RunLimit(double d2) { return d2 - 2.0 * kRunMargin * std::sqrt(d2); }

// The square of the distance from S within which ClearRun tests the sites for
// points P1 and P2 (RunReach).
inline double RunReach2(double p1x, double p1y, double p2x, double p2y)
{
    double far2 = std::max(p1x * p1x + p1y * p1y, p2x * p2x + p2y * p2y);
    double reach = 2.0 * (std::sqrt(far2) + kRunMargin) + kCellMargin;
    return reach * reach * (1.0 + kMargin);
}

// ClearRun's two ways, for its reach2: the listed sites, when the list covers
// the reach, or the grid's.
bool ClearOfList(
    const Neighbourhood& near, std::int32_t w, double p1x, double p1y, double p2x, double p2y, double reach2);
bool ClearOfGrid(const SiteGrid& g, std::int32_t u, Vec2 s, std::int32_t w, double p1x, double p1y, double p2x,
    double p2y, std::int32_t& blocker);

// A guess, for speed only, of the last ray after ray k that still picks c: the
// point Q where c's crossing leaves the part of c that ClearRun would pass, then
// the last ray turned less far than Q. ClearRun checks the guess. When ray k
// crosses c near enough for the list alone to check, the guess stays so. next is
// the site whose bisector ends the clear part, the likely pick of the ray after
// the run, or -1.
// beyondList is set when the guess stops where the list's reach does, or when ray
// k's crossing is beyond it: then sites the list lacks may end the run first.
int GuessRunEnd(const EdgeRec& c, Vec2 s, std::int32_t w, const Neighbourhood& near, const double* xs, const double* ys,
    int k, double px, double py, std::int32_t& next, bool& beyondList);

// A guess, for speed only, like GuessRunEnd's, of the last ray after ray k whose
// crossing with c stays clear of the blocker (a slot in the grid) that failed a
// proof.
int GuessBeforeBlocker(
    const EdgeRec& c, Vec2 s, const SiteGrid& g, std::int32_t blocker, const double* xs, const double* ys, int k);

// EmptyFan for the rays after the one of direction (rax, ray) up to the one of
// direction (rbx, rby), at most kEmptyFanStep apart, of a site at s of group u:
// true when none of them can pick a candidate with a site of another group in
// range but near twins; the listed sites and the grid's in FanDisk are tested.
bool EmptyFan(const Neighbourhood& near, const SiteGrid& g, std::int32_t u, Vec2 s, double rax, double ray, double rbx,
    double rby);

int LastRayBefore(double qx, double qy, const double* xs, const double* ys, int k);

} // namespace rays
