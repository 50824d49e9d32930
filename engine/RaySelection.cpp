#include "engine/RaySelection.h"

#include "engine/Kernels.h"

#include <algorithm>
#include <cmath>

using namespace kernels;

namespace {

// The pruned search below rests on bounds derived for sites that are finite, no
// farther than kMaxCoord from the origin in either coordinate, and either equal or
// at least kMinSeparation apart. Any other input takes the exhaustive search.
constexpr double kMaxCoord = 8192.0;
constexpr double kMinSeparation = 1.0 / 64.0;

// Why a candidate can be skipped (u the ray's site at S, v another site at V,
// d = V - S, R the ray's computed direction E - S):
//
// 0. |R| stays within 3e-9 of 1000: each of the 360 turns rounds by at most two
//    units in the last place of numbers below 1e4, and cos^2 + sin^2 of the step
//    is 1 to within 2^-52. So 1000 stands in for |R| below, to within 3e-12 |R|.
// 1. The candidate's points lie within 3.5e-5 of the exact bisector of S and V:
//    the quarter turn is 4.37e-8 short of perpendicular, which moves an end 500
//    out by 2.2e-5, and rounding adds below 1e-6 at these magnitudes, even when
//    the 500 / (|d| / 2) rescaling magnifies it for |d| >= kMinSeparation.
// 2. A crossing needs tr <= 1, so |numerator| <= |den| (1 + 2^-52), with the
//    numerator |cd| times the distance from S to the candidate's line (at least
//    |d| / 2 - 2e-6) and |den| at most |R| |cd| (sin theta + 5e-16), theta the
//    angle between ray and candidate. Hence sin theta >= |d| / (2 |R|) - 2e-9,
//    which is >= 7.8e-6 for any two distinct sites here: a nearly parallel ray
//    is never accepted, and a site farther than 2 |R| is never crossed at all.
// 3. With sin theta >= 7.8e-6 the computed tc and tr are within 2e-10 of the
//    exact crossing X of ray line and candidate line, so the computed point P is
//    within 2e-7 of X, X lies on the ray between S and E (to 1e-9 |R|), and the
//    computed dist is |S - X| to within 1.1e-6. So an accepted dist is at most
//    tr * kLongestRay + 1e-5, and never more than kReach.
// 4. X is within 3.6e-5 of the bisector, so |X - V| <= |X - S| + 7.2e-5. With
//    X = S + t r (r the unit ray direction), V lies in the disk about S + t r of
//    radius t + 7.2e-5, and these disks grow with t. So a candidate accepted at
//    dist <= B has V in the disk about S + B' r of radius B' + kDiskSlack, where
//    B' = min(B, kReach) + kDiskGrow. A site outside it cannot win or tie, and
//    every site inside it is within 2 B' + kDiskSlack of S.
//    The disk is tested with relative and absolute margins far above rounding.
constexpr double kLongestRay = 1000.000001;
constexpr double kReach = kLongestRay + 1e-5;
constexpr double kDiskGrow = 1e-5;
constexpr double kDiskSlack = 1e-3;
constexpr double kMargin = 1e-9;
constexpr double kCellMargin = 1e-6;

// Coordinates to cell numbers, clamped before conversion so that no value is out
// of range for int (the coordinates are bounded here, but a disk may reach far).
// Sites and search bounds go through the same monotone steps, so a coordinate
// between two bounds gets a cell between theirs.
int CellOf(double coordinate, double origin, double inverseSize, int cells)
{
    double q = (coordinate - origin) * inverseSize;
    if (!(q >= 0.0))
        return 0;
    if (q >= double(cells - 1))
        return cells - 1;
    return int(q);
}

// A uniform grid of cells over the sites' bounding box, the sites listed cell by
// cell with their coordinates beside them.
struct SiteGrid {
    double x0 { 0.0 };
    double y0 { 0.0 };
    double size { 1.0 };
    double inverse { 1.0 };
    int nx { 1 };
    int ny { 1 };
    std::vector<std::int32_t> start;
    std::vector<std::int32_t> ids;
    std::vector<double> xs;
    std::vector<double> ys;

    int CellX(double x) const { return CellOf(x, x0, inverse, nx); }
    int CellY(double y) const { return CellOf(y, y0, inverse, ny); }
    int Cell(Vec2 p) const { return CellY(p.y) * nx + CellX(p.x); }
};

SiteGrid BuildGrid(const std::vector<Vec2>& sites)
{
    SiteGrid g;
    double x1 = sites[0].x, y1 = sites[0].y;
    g.x0 = x1;
    g.y0 = y1;
    for (Vec2 s : sites) {
        g.x0 = std::min(g.x0, s.x);
        g.y0 = std::min(g.y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    double w = x1 - g.x0;
    double h = y1 - g.y0;
    std::int32_t n = Count(sites.size());
    // About one site per cell; never finer than the separation check needs, and
    // never more than about 4096 cells along a side.
    double size = std::sqrt(std::max(w * h, 1e-300) / double(n));
    size = std::max({ size, std::max(w, h) / 4096.0, kMinSeparation * 1.01 });
    g.size = size;
    g.inverse = 1.0 / size;
    g.nx = int(w * g.inverse) + 1;
    g.ny = int(h * g.inverse) + 1;
    std::vector<std::int32_t> cellOf(sites.size());
    g.start.assign(std::size_t(g.nx) * std::size_t(g.ny) + 1, 0);
    for (std::int32_t k = 0; k < n; ++k) {
        cellOf[k] = g.Cell(sites[k]);
        ++g.start[cellOf[k] + 1];
    }
    for (std::size_t c = 1; c < g.start.size(); ++c)
        g.start[c] += g.start[c - 1];
    g.ids.resize(sites.size());
    g.xs.resize(sites.size());
    g.ys.resize(sites.size());
    std::vector<std::int32_t> fill(g.start.begin(), g.start.end() - 1);
    for (std::int32_t k = 0; k < n; ++k) {
        std::int32_t slot = fill[cellOf[k]]++;
        g.ids[slot] = k;
        g.xs[slot] = sites[k].x;
        g.ys[slot] = sites[k].y;
    }
    return g;
}

bool InRange(const std::vector<Vec2>& sites)
{
    for (Vec2 s : sites) {
        if (!(std::fabs(s.x) <= kMaxCoord && std::fabs(s.y) <= kMaxCoord))
            return false;
    }
    return true;
}

// True when two sites that are not equal lie closer than kMinSeparation. Cells are
// wider than that, so such a pair sits in one cell or in two neighbouring ones.
bool HasNearPair(const SiteGrid& g)
{
    double limit = kMinSeparation * kMinSeparation;
    for (int cy = 0; cy < g.ny; ++cy) {
        for (int cx = 0; cx < g.nx; ++cx) {
            int c = cy * g.nx + cx;
            for (std::int32_t p = g.start[c]; p < g.start[c + 1]; ++p) {
                for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, g.ny - 1); ++ny) {
                    for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, g.nx - 1); ++nx) {
                        int o = ny * g.nx + nx;
                        for (std::int32_t q = g.start[o]; q < g.start[o + 1]; ++q) {
                            double dx = g.xs[q] - g.xs[p];
                            double dy = g.ys[q] - g.ys[p];
                            if ((dx != 0.0 || dy != 0.0) && dx * dx + dy * dy < limit)
                                return true;
                        }
                    }
                }
            }
        }
    }
    return false;
}

void Mark(std::vector<std::uint64_t>& keys, std::int32_t u, std::int32_t v, std::int32_t n)
{
    std::int32_t i = std::min(u, v);
    std::int32_t j = std::max(u, v);
    keys.push_back(std::uint64_t(i) * std::uint64_t(n) + std::uint64_t(j));
}

// The rays of one site, walking all of its candidates: the reference behaviour,
// used where the pruning's bounds were not derived.
void SelectExhaustive(const std::vector<Vec2>& sites, Turn step, Turn quarter, std::vector<std::uint64_t>& keys)
{
    std::int32_t n = Count(sites.size());
    std::vector<EdgeRec> own(sites.size());
    for (std::int32_t u = 0; u < n; ++u) {
        for (std::int32_t v = 0; v < n; ++v) {
            if (v != u)
                own[v] = CandidateOf(sites, u, v, quarter);
        }
        Vec2 s = sites[u];
        Vec2 e { s.x, s.y + kRayLength };
        for (int ray = 0; ray < kRaysPerSite; ++ray) {
            double rdx = e.x - s.x;
            double rdy = e.y - s.y;
            RayChoice choice;
            for (std::int32_t v = 0; v < n; ++v) {
                if (v != u)
                    choice.Offer(RayCrossing(s, rdx, rdy, own[v]), v);
            }
            if (choice.other != -1)
                Mark(keys, u, choice.other, n);
            e.x = (rdx * step.c - rdy * step.s) + s.x;
            e.y = (rdx * step.s + rdy * step.c) + s.y;
        }
    }
}

// The disk of bound 4 for a bound B on the winning dist, relative to S, with its
// square radius widened by the margins, and the square of the distance from S
// beyond which no site can lie in it.
struct Disk {
    double cx;
    double cy;
    double r2;
    double reach2;
};

Disk DiskFor(double rdx, double rdy, double bound)
{
    double reach = std::min(bound, kReach) + kDiskGrow;
    // 1000 stands in for the ray length (bound 0); the centre moves by far less than the slack.
    double k = reach * 1e-3;
    double r = reach + kDiskSlack;
    double far = 2.0 * reach + kDiskSlack + kCellMargin;
    return { k * rdx, k * rdy, r * r * (1.0 + kMargin) + kMargin, far * far * (1.0 + kMargin) + kMargin };
}

bool InDisk(const Disk& disk, double dx, double dy)
{
    double ex = dx - disk.cx;
    double ey = dy - disk.cy;
    return ex * ex + ey * ey <= disk.r2;
}

// The sites near one site, nearest first, relative to it: every site closer than
// `cover` is listed. Equal sites are left out, as their candidate is all NaN and
// never wins.
struct Neighbour {
    double d2;
    double dx;
    double dy;
    std::int32_t v;
};

class Neighbourhood {
public:
    void Gather(const SiteGrid& g, std::int32_t u, Vec2 s, int rings)
    {
        m_list.clear();
        int cx = g.CellX(s.x);
        int cy = g.CellY(s.y);
        for (int y = std::max(cy - rings, 0); y <= std::min(cy + rings, g.ny - 1); ++y) {
            int x0 = std::max(cx - rings, 0);
            int x1 = std::min(cx + rings, g.nx - 1);
            for (std::int32_t p = g.start[y * g.nx + x0]; p < g.start[y * g.nx + x1 + 1]; ++p) {
                double dx = g.xs[p] - s.x;
                double dy = g.ys[p] - s.y;
                if (g.ids[p] == u || (dx == 0.0 && dy == 0.0))
                    continue;
                m_list.push_back({ dx * dx + dy * dy, dx, dy, g.ids[p] });
            }
        }
        std::sort(m_list.begin(), m_list.end(), [](const Neighbour& a, const Neighbour& b) { return a.d2 < b.d2; });
        // A site in a cell more than `rings` columns or rows away differs from s by
        // at least rings cells in that coordinate, less rounding of the cell steps.
        double cover = double(rings) * g.size - kCellMargin;
        m_cover2 = cover > 0.0 ? cover * cover * (1.0 - kMargin) : 0.0;
    }

    const std::vector<Neighbour>& List() const { return m_list; }
    // True when every site that can lie in the disk is listed.
    bool Covers(const Disk& disk) const { return disk.reach2 < m_cover2; }
    // True for a site surely in the list: nearer than the cover.
    bool Listed(double dx, double dy) const { return dx * dx + dy * dy < m_cover2; }

private:
    std::vector<Neighbour> m_list;
    double m_cover2 { 0.0 };
};

// One ray's pick. The previous ray's pick usually wins again: it is tested first,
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
        m_s = m_sites[u];
        m_held = -1;
        m_near.Gather(m_grid, u, m_s, 2);
    }

    // Returns the picked site (the candidate of u and it), or -1.
    std::int32_t Pick(double rdx, double rdy)
    {
        m_rdx = rdx;
        m_rdy = rdy;
        m_choice = RayChoice {};
        m_heldCrosses = false;
        m_heldOffered = false;
        double bound = kNoCrossingYet;
        if (m_held != -1) {
            double tr = 0.0;
            m_heldCrosses = Accepts(m_heldCandidate, tr);
            if (m_heldCrosses)
                bound = tr * kLongestRay + 1e-5;
        }
        m_disk = DiskFor(rdx, rdy, bound);
        for (const Neighbour& nb : m_near.List()) {
            if (nb.d2 > m_disk.reach2)
                break;
            if (nb.v != m_held && InDisk(m_disk, nb.dx, nb.dy))
                Offer(nb.v);
        }
        // The list holds every site nearer than its cover, and some beyond it.
        if (!m_near.Covers(m_disk))
            SearchGrid();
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
    // The acceptance part of RayCrossing, same operations: den, tc and tr.
    bool Accepts(const EdgeRec& c, double& tr) const
    {
        double cdx = c.b.x - c.a.x;
        double cdy = c.b.y - c.a.y;
        double den = m_rdy * cdx - m_rdx * cdy;
        if (den == 0.0)
            return false;
        double qx = m_s.x - c.a.x;
        double qy = m_s.y - c.a.y;
        double tc = (m_rdy * qx - m_rdx * qy) / den;
        tr = (qx * cdy - qy * cdx) / den;
        return !(tc < 0.0 || tc > 1.0 || tr < 0.0 || tr > 1.0);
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
    // as it is when the row begins; a later, smaller disk lies inside it.
    void SearchGrid()
    {
        const SiteGrid& g = m_grid;
        double half = std::sqrt(m_disk.r2) + kCellMargin;
        int rowLo = g.CellY(m_s.y + m_disk.cy - half);
        int rowHi = g.CellY(m_s.y + m_disk.cy + half);
        for (int row = rowLo; row <= rowHi; ++row) {
            double cx = m_s.x + m_disk.cx;
            double cy = m_s.y + m_disk.cy;
            double bandLo = g.y0 + double(row) * g.size;
            double bandHi = bandLo + g.size;
            double dy = std::max({ 0.0, bandLo - cy - kCellMargin, cy - bandHi - kCellMargin });
            double spare = m_disk.r2 - dy * dy;
            if (spare < 0.0)
                continue;
            double across = std::sqrt(spare) + kCellMargin;
            int colLo = g.CellX(cx - across);
            int colHi = g.CellX(cx + across);
            for (std::int32_t p = g.start[row * g.nx + colLo]; p < g.start[row * g.nx + colHi + 1]; ++p) {
                std::int32_t v = g.ids[p];
                double dx = g.xs[p] - m_s.x;
                double dy = g.ys[p] - m_s.y;
                // Listed sites were offered already; offering one twice changes nothing.
                if (v == m_u || v == m_held || (dx == 0.0 && dy == 0.0) || m_near.Listed(dx, dy))
                    continue;
                if (InDisk(m_disk, dx, dy))
                    Offer(v);
            }
        }
    }

    const std::vector<Vec2>& m_sites;
    const SiteGrid& m_grid;
    Turn m_quarter;
    std::int32_t m_u { -1 };
    Vec2 m_s;
    std::int32_t m_held { -1 };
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

void SelectPruned(const std::vector<Vec2>& sites, const SiteGrid& grid, Turn step, Turn quarter,
    std::vector<std::uint64_t>& keys)
{
    std::int32_t n = Count(sites.size());
    RayPicker picker(sites, grid, quarter);
    for (std::int32_t u = 0; u < n; ++u) {
        picker.StartSite(u);
        Vec2 s = sites[u];
        Vec2 e { s.x, s.y + kRayLength };
        std::int32_t last = -1;
        for (int ray = 0; ray < kRaysPerSite; ++ray) {
            double rdx = e.x - s.x;
            double rdy = e.y - s.y;
            std::int32_t v = picker.Pick(rdx, rdy);
            if (v != -1 && v != last)
                Mark(keys, u, v, n);
            last = v;
            e.x = (rdx * step.c - rdy * step.s) + s.x;
            e.y = (rdx * step.s + rdy * step.c) + s.y;
        }
    }
}

} // namespace

std::vector<std::uint64_t> SelectByRays(const std::vector<Vec2>& sites)
{
    std::vector<std::uint64_t> keys;
    if (sites.size() < 2)
        return keys;
    Turn step = TurnOf(kRayStep);
    Turn quarter = TurnOf(kQuarterTurn);
    bool pruned = false;
    if (InRange(sites)) {
        SiteGrid grid = BuildGrid(sites);
        if (!HasNearPair(grid)) {
            SelectPruned(sites, grid, step, quarter, keys);
            pruned = true;
        }
    }
    if (!pruned)
        SelectExhaustive(sites, step, quarter, keys);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}
