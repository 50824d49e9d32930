#pragma once

// One ray's pick among the candidates of its site, searched by distance.

#include "engine/Kernels.h"
#include "engine/rays/Bounds.h"
#include "engine/rays/CellNeighbours.h"
#include "engine/rays/Neighbourhood.h"
#include "engine/rays/RunSettling.h"
#include "engine/rays/SiteGrid.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace rays {

using namespace kernels;

// The disk of PickDisk for a bound B on the winning dist, relative to S, with its
// square radius widened by the margins, and the square of the distance from S
// beyond which no site can lie in it.
struct Disk {
    double cx;
    double cy;
    double r2;
    double reach2;
};

inline Disk DiskFor(double rdx, double rdy, double bound)
{
    double reach = std::min(bound, kPickReach) + kDiskGrow;
    // 1000 stands in for the ray length (RayLength); the centre moves by far less than the slack.
    double k = reach * 1e-3;
    double r = reach + kDiskSlack;
    double far = 2.0 * reach + kDiskSlack + kCellMargin;
    return { k * rdx, k * rdy, r * r * (1.0 + kMargin) + kMargin, far * far * (1.0 + kMargin) + kMargin };
}

inline bool InDisk(const Disk& disk, double dx, double dy)
{
    double ex = dx - disk.cx;
    double ey = dy - disk.cy;
    return ex * ex + ey * ey <= disk.r2;
}

// One ray's pick among the site's candidates but for those of its near twins and
// of sites out of range (the pick bounds, RayLength to PickDisk, hold for the others only; the driver
// offers those itself). The previous ray's pick usually wins again: it is tested first,
// and its acceptance alone (tr, not yet the distance) bounds the disk. Sites are
// then offered nearest first from the neighbour list, and from the grid beyond it
// if the disk reaches past the list; every better pick shrinks the disk. Only when
// some other site lies in the disk are distances computed and compared.
class RayPicker {
public:
    RayPicker(const std::vector<Vec2>& sites, const SiteGrid& grid, Turn quarter)
        : m_sites(sites)
        , m_grid(grid)
        , m_quarter(quarter)
    {
    }

    void StartSite(std::int32_t u)
    {
        m_u = u;
        m_group = m_grid.groupOf[u];
        m_s = m_sites[u];
        m_held = -1;
        m_first = true;
        m_near.Gather(m_grid, m_s, kRings);
    }

    const EdgeRec& HeldCandidate() const { return m_heldCandidate; }
    // The pick of the last ray, found without Pick.
    void Hold(std::int32_t v, const EdgeRec& candidate)
    {
        m_held = v;
        m_heldCandidate = candidate;
    }
    const Neighbourhood& Near() const { return m_near; }
    // The exact cells, once made: picks that would search the grid try the
    // cell's own sides first.
    void UseCells(const CellNeighbours* cells) { m_cells = cells; }
    // How many picks the cells settled, with a pick and with none.
    std::size_t CellPicks() const { return m_cellPicks; }
    std::size_t CellEmptyRays() const { return m_cellEmptyRays; }

    // Returns the picked site (the candidate of u and it), or -1.
    std::int32_t Pick(double rdx, double rdy)
    {
        m_rdx = rdx;
        m_rdy = rdy;
        m_choice = RayChoice {};
        m_heldCrosses = false;
        m_heldOffered = false;
        // A ray after one that picked nothing: its disk would reach as far as a
        // ray does, and the cell likely shows at once that it too picks nothing.
        // The site's first ray is better served by the list's nearest sites.
        bool first = m_first;
        m_first = false;
        if (m_held == -1 && !first && m_cells != nullptr && PickInCell())
            return m_held;
        double bound = kNoCrossingYet;
        if (m_held != -1) {
            double tr = 0.0;
            m_heldCrosses = Accepts(m_heldCandidate, tr);
            if (m_heldCrosses)
                bound = tr * kLongestRay + kDistSlack;
        }
        m_disk = DiskFor(rdx, rdy, bound);
        // The columns up to ColumnsWithin hold every listed site that can lie in
        // the disk, which only shrinks as better picks are offered.
        const double* xs = m_near.Xs();
        const double* ys = m_near.Ys();
        const double* d2s = m_near.D2s();
        for (std::size_t k = 0, end = m_near.ColumnsWithin(m_disk.reach2); k < end; ++k) {
            if (d2s[k] > m_disk.reach2)
                continue;
            if (InDisk(m_disk, xs[k], ys[k]) && MayCross(xs[k], ys[k], d2s[k])) {
                OfferGroup(m_near.Group(k));
                end = std::min(end, m_near.ColumnsWithin(m_disk.reach2));
            }
        }
        // The list holds every site nearer than its cover, and some beyond it.
        if (!m_near.CoversReach(m_disk.reach2)) {
            if (m_cells != nullptr && PickInCell())
                return m_held;
            SearchGrid();
        }
        if (!m_heldOffered) {
            // Nothing else came near: the held pick stands if it crosses at all.
            m_held = m_heldCrosses ? m_held : -1;
            return m_held;
        }
        m_held = m_choice.other;
        m_heldCandidate = m_winner;
        return m_held;
    }

private:
    // The cells' proofs, which a whole pick reaches only past the neighbour list,
    // are reached on every ray by their own test.
    friend struct RayPickerProbe;

    // The pick of a ray from what the exact cell of its site tells, or false when
    // that proves nothing and the grid is to be searched. A ray that ends inside
    // the cell, clear of each of its sides, crosses no candidate (CellEmptyRay,
    // Bounds.h). One that leaves it across the bisector of a neighbour x is proved
    // as a run of one ray is: x's candidate crosses it deeply at q, and q is clear
    // of the witnesses of u and x, so that no other site's candidate comes as near
    // (CellPick); the two kinds of x's group are then compared in full.
    bool PickInCell()
    {
        std::span<const std::int32_t> sides = m_cells->Of(m_group);
        // Which side the ray leaves by is a guess, for speed only: the bisector
        // ahead that the ray's line meets first, t / 2 of the way along R.
        std::int32_t x = -1;
        double nearest = std::numeric_limits<double>::infinity();
        for (std::int32_t v : sides) {
            double dx = m_grid.xs[std::size_t(v)] - m_s.x;
            double dy = m_grid.ys[std::size_t(v)] - m_s.y;
            double dot = dx * m_rdx + dy * m_rdy;
            if (!(dot > 0.0))
                continue;
            double t = (dx * dx + dy * dy) / dot;
            if (t < nearest) {
                nearest = t;
                x = v;
            }
        }
        if (x == -1)
            return EmptyInCell(sides);
        return PickAcross(sides, x);
    }

    // The pick of a ray across the bisector of x, a neighbour of the cell with
    // the given sides, when CellPick proves it, or none when CellEmptyRay does.
    bool PickAcross(std::span<const std::int32_t> sides, std::int32_t x)
    {
        RayChoice choice;
        EdgeRec winner;
        for (std::int32_t v : { m_grid.LowestBelow(x, m_u), m_grid.LowestAbove(x, m_u) }) {
            if (v == -1)
                continue;
            EdgeRec c = CandidateOf(m_sites, m_u, v, m_quarter);
            if (choice.Offer(RayCrossing(m_s, m_rdx, m_rdy, c), v))
                winner = c;
        }
        if (choice.other == -1)
            return EmptyInCell(sides);
        double qx = 0.0, qy = 0.0;
        if (!DeepCrossing(winner, m_s, m_rdx, m_rdy, qx, qy))
            return false;
        if (!ClearOfSides(sides, x, qx, qy) || !ClearOfSides(m_cells->Of(x), x, qx, qy))
            return false;
        m_held = choice.other;
        m_heldCandidate = winner;
        ++m_cellPicks;
        return true;
    }

    // No pick, when the ray's end is clear of every side of the cell (CellEmptyRay).
    bool EmptyInCell(std::span<const std::int32_t> sides)
    {
        if (!ClearOfSides(sides, -1, m_rdx, m_rdy))
            return false;
        m_held = -1;
        ++m_cellEmptyRays;
        return true;
    }

    // ClearRun's test at q alone for the groups of a cell's sides but u's and x's.
    bool ClearOfSides(std::span<const std::int32_t> sides, std::int32_t x, double qx, double qy) const
    {
        for (std::int32_t v : sides) {
            if (v == x || v == m_group)
                continue;
            double dx = m_grid.xs[std::size_t(v)] - m_s.x;
            double dy = m_grid.ys[std::size_t(v)] - m_s.y;
            double d2 = dx * dx + dy * dy;
            double limit = RunLimit(d2);
            if (!(2.0 * (qx * dx + qy * dy) < limit))
                return false;
        }
        return true;
    }

    // False only for a site at d = (dx, dy) from the ray's site, d2 = |d|^2, whose
    // candidate the ray cannot accept, as it meets the bisector beyond the
    // candidate's end (CandidateReach). Such an offer would change nothing, so this only
    // saves making the candidate; it does not judge sites nearer than 1.
    bool MayCross(double dx, double dy, double d2) const
    {
        double dot = dx * m_rdx + dy * m_rdy;
        if (!(d2 >= 1.0 && dot > 0.0))
            return true;
        // t^2 > kCandidateReach^2 + d2 / 4 with t = 500 d2 / dot, times dot^2.
        double t = 0.5 * kRayLength * d2;
        double limit = (kCandidateReach * kCandidateReach + 0.25 * d2) * (1.0 + 1e-6);
        return !(t * t > limit * (dot * dot));
    }

    // The acceptance part of RayCrossing: tc and tr both in [0, 1].
    bool Accepts(const EdgeRec& c, double& tr) const
    {
        LineCrossing x;
        if (!CrossLines(m_s, m_rdx, m_rdy, c, x))
            return false;
        tr = x.tr;
        return !(x.tc < 0.0 || x.tc > 1.0 || x.tr < 0.0 || x.tr > 1.0);
    }

    // A group in the disk: the lowest member of each kind stands for the kind
    // (SiteGrid::LowestBelow); the held pick is offered with the first of them.
    void OfferGroup(std::int32_t group)
    {
        if (m_grid.Single(group)) {
            std::int32_t v = m_grid.members.Of(group)[0];
            if (v != m_held)
                Offer(v);
            return;
        }
        for (std::int32_t v : { m_grid.LowestBelow(group, m_u), m_grid.LowestAbove(group, m_u) }) {
            if (v != -1 && v != m_held)
                Offer(v);
        }
    }

    // A site in the disk: the full comparison, the held pick's distance included.
    void Offer(std::int32_t v)
    {
        if (!m_heldOffered) {
            m_heldOffered = true;
            m_winner = m_heldCandidate;
            if (m_heldCrosses)
                m_choice.Offer(RayCrossing(m_s, m_rdx, m_rdy, m_heldCandidate), m_held);
        }
        EdgeRec c = CandidateOf(m_sites, m_u, v, m_quarter);
        if (m_choice.Offer(RayCrossing(m_s, m_rdx, m_rdy, c), v)) {
            m_winner = c;
            m_disk = DiskFor(m_rdx, m_rdy, m_choice.best);
        }
    }

    // Sites in the disk beyond the neighbour list: rows of cells that meet the disk,
    // and in each row the columns that can. Rows and columns are taken from the disk
    // as it is when the row begins; a later, smaller disk lies inside it. The rows
    // are walked from the site's side of the disk, where the nearest crossings
    // likely lie, so that a better pick soon shrinks the disk and the rows it then
    // leaves are passed over; the pick is the same in any order (RayChoice).
    void SearchGrid()
    {
        const SiteGrid& g = m_grid;
        double r2 = m_disk.r2;
        double radius = std::sqrt(r2);
        if (m_rdy >= 0.0) {
            int rowHi = g.LastRow(m_s.y + m_disk.cy, radius);
            for (int row = g.FirstRow(m_s.y + m_disk.cy, radius); row <= rowHi; row = g.NextRow(row)) {
                SearchRow(row);
                if (m_disk.r2 != r2) {
                    r2 = m_disk.r2;
                    rowHi = g.LastRow(m_s.y + m_disk.cy, std::sqrt(r2));
                }
            }
            return;
        }
        int rowLo = g.BottomRow(m_s.y + m_disk.cy, radius);
        for (int row = g.TopRow(m_s.y + m_disk.cy, radius); row >= rowLo; row = g.PrevRow(row)) {
            SearchRow(row);
            if (m_disk.r2 != r2) {
                r2 = m_disk.r2;
                rowLo = g.BottomRow(m_s.y + m_disk.cy, std::sqrt(r2));
            }
        }
    }

    void SearchRow(int row)
    {
        const SiteGrid& g = m_grid;
        auto [first, last] = g.RowSlots(row, m_s.x + m_disk.cx, m_s.y + m_disk.cy, m_disk.r2);
        for (std::int32_t p = first; p < last; ++p) {
            std::int32_t v = g.ids[p];
            double dx = g.xs[p] - m_s.x;
            double dy = g.ys[p] - m_s.y;
            // Listed groups were offered already; offering one twice changes
            // nothing. Near twins are nearer than the list's cover.
            if (v == m_group || (dx == 0.0 && dy == 0.0) || m_near.Listed(dx, dy))
                continue;
            if (InDisk(m_disk, dx, dy) && MayCross(dx, dy, dx * dx + dy * dy))
                OfferGroup(v);
        }
    }

    const std::vector<Vec2>& m_sites;
    const SiteGrid& m_grid;
    const CellNeighbours* m_cells { nullptr };
    std::size_t m_cellPicks { 0 };
    std::size_t m_cellEmptyRays { 0 };
    Turn m_quarter;
    std::int32_t m_u { -1 };
    std::int32_t m_group { -1 };
    Vec2 m_s;
    std::int32_t m_held { -1 };
    bool m_first { false };
    EdgeRec m_heldCandidate;
    Neighbourhood m_near;
    double m_rdx { 0.0 };
    double m_rdy { 0.0 };
    RayChoice m_choice;
    bool m_heldCrosses { false };
    bool m_heldOffered { false };
    EdgeRec m_winner;
    Disk m_disk {};
};

} // namespace rays
