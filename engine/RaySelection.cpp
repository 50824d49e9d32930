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
// d = V - S, R the ray's computed direction E - S with |R| about 1000):
//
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
//    computed dist is |S - X| to within 1.1e-6. This also bounds every accepted
//    dist by kReachOf(|R|) = |R| (1 + 1e-9) + 1e-5.
// 4. X is within 3.6e-5 of the bisector, so |X - V| <= |X - S| + 7.2e-5. With
//    X = S + t r (r the unit ray direction), V lies in the disk about S + t r of
//    radius t + 7.2e-5, and these disks grow with t. So a candidate accepted at
//    dist <= B has V in the disk about S + B' r of radius B' + kDiskSlack, where
//    B' = min(B, kReachOf(|R|)) + kDiskGrow. A site outside it cannot win or tie.
//    The disk is tested with relative and absolute margins far above rounding.
constexpr double kDiskGrow = 1e-5;
constexpr double kDiskSlack = 1e-3;
constexpr double kMargin = 1e-9;
constexpr double kCellMargin = 1e-6;

double ReachOf(double rayLength) { return rayLength * (1.0 + 1e-9) + 1e-5; }

// Coordinates to cell numbers, clamped before conversion so that no value is out
// of range for int (the coordinates are bounded here, but a disk may reach far).
int CellOf(double coordinate, double origin, double size, int cells)
{
    double q = std::floor((coordinate - origin) / size);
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
    int nx { 1 };
    int ny { 1 };
    std::vector<std::int32_t> start;
    std::vector<std::int32_t> ids;
    std::vector<double> xs;
    std::vector<double> ys;

    int CellX(double x) const { return CellOf(x, x0, size, nx); }
    int CellY(double y) const { return CellOf(y, y0, size, ny); }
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
    g.nx = int(std::floor(w / size)) + 1;
    g.ny = int(std::floor(h / size)) + 1;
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

// The disk of bound 4 above for the current best, and its square radius with margins.
struct Disk {
    double cx;
    double cy;
    double r2;
};

Disk DiskFor(Vec2 s, double rdx, double rdy, double rayLength, double best)
{
    double reach = std::min(best, ReachOf(rayLength)) + kDiskGrow;
    double k = reach / rayLength;
    double r = reach + kDiskSlack;
    return { s.x + k * rdx, s.y + k * rdy, r * r * (1.0 + kMargin) + kMargin };
}

class PrunedSearch {
public:
    PrunedSearch(const std::vector<Vec2>& sites, const SiteGrid& grid, Turn quarter)
        : m_sites(sites)
        , m_grid(grid)
        , m_quarter(quarter)
    {
    }

    // Picks for one ray of site u; `held` is a candidate already offered.
    void Search(std::int32_t u, double rdx, double rdy, std::int32_t held, RayChoice& choice, EdgeRec& winner)
    {
        Vec2 s = m_sites[u];
        double rayLength = std::sqrt(rdx * rdx + rdy * rdy);
        Disk disk = DiskFor(s, rdx, rdy, rayLength, choice.best);
        double half = std::sqrt(disk.r2) + kCellMargin;
        const SiteGrid& g = m_grid;
        int rowLo = g.CellY(disk.cy - half);
        int rowHi = g.CellY(disk.cy + half);
        for (int row = rowLo; row <= rowHi; ++row) {
            // Rows and columns are taken from the disk as it was when the row began;
            // a later, smaller disk lies inside it, so nothing is missed.
            double bandLo = g.y0 + double(row) * g.size;
            double bandHi = bandLo + g.size;
            double dy = std::max({ 0.0, bandLo - disk.cy - kCellMargin, disk.cy - bandHi - kCellMargin });
            double spare = disk.r2 - dy * dy;
            if (spare < 0.0)
                continue;
            double across = std::sqrt(spare) + kCellMargin;
            int colLo = g.CellX(disk.cx - across);
            int colHi = g.CellX(disk.cx + across);
            for (std::int32_t p = g.start[row * g.nx + colLo]; p < g.start[row * g.nx + colHi + 1]; ++p) {
                double ex = g.xs[p] - disk.cx;
                double ey = g.ys[p] - disk.cy;
                if (ex * ex + ey * ey > disk.r2)
                    continue;
                std::int32_t v = g.ids[p];
                if (v == u || v == held)
                    continue;
                // Equal sites make a candidate of NaNs, which never wins.
                if (g.xs[p] == s.x && g.ys[p] == s.y)
                    continue;
                EdgeRec c = CandidateOf(m_sites, u, v, m_quarter);
                if (choice.Offer(RayCrossing(s, rdx, rdy, c), v)) {
                    winner = c;
                    disk = DiskFor(s, rdx, rdy, rayLength, choice.best);
                }
            }
        }
    }

private:
    const std::vector<Vec2>& m_sites;
    const SiteGrid& m_grid;
    Turn m_quarter;
};

void SelectPruned(const std::vector<Vec2>& sites, const SiteGrid& grid, Turn step, Turn quarter,
    std::vector<std::uint64_t>& keys)
{
    std::int32_t n = Count(sites.size());
    PrunedSearch search(sites, grid, quarter);
    for (std::int32_t u = 0; u < n; ++u) {
        Vec2 s = sites[u];
        Vec2 e { s.x, s.y + kRayLength };
        std::int32_t held = -1;
        EdgeRec heldCandidate;
        for (int ray = 0; ray < kRaysPerSite; ++ray) {
            double rdx = e.x - s.x;
            double rdy = e.y - s.y;
            // The previous ray's pick usually wins again; offering it first makes
            // the disk small from the start.
            RayChoice choice;
            EdgeRec winner = heldCandidate;
            if (held != -1)
                choice.Offer(RayCrossing(s, rdx, rdy, heldCandidate), held);
            search.Search(u, rdx, rdy, held, choice, winner);
            if (choice.other != -1 && choice.other != held)
                Mark(keys, u, choice.other, n);
            held = choice.other;
            heldCandidate = winner;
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
