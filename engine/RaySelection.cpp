#include "engine/RaySelection.h"

#include "engine/Kernels.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace kernels;

namespace {

// Four lanes of doubles; every operation on them is the IEEE operation per lane.
// They never cross a function boundary by value, so the warning about their
// calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Lanes __attribute__((vector_size(32)));
typedef long long Masks __attribute__((vector_size(32)));
constexpr int kLanes = 4;
// Sites whose rays are traced side by side.
constexpr int kGroup = 16;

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
// Rings of grid cells listed about a site, and bands of distance the list is
// ordered by.
constexpr int kRings = 3;
constexpr int kBands = 16;
// The margin, in pixels and in crossing parameters, by which a run of rays must
// clear everything it is proved against (see the proof above DeepCrossing).
constexpr double kRunMargin = 1e-3;
constexpr double kRunParamMargin = 1e-8;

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

    // The rows and, row by row, the slots of every site in a cell that can meet
    // the disk about (cx, cy) of radius r. Band edges and cell numbers round, so
    // every bound is widened by kCellMargin, far above that rounding.
    int FirstRow(double cy, double r) const { return CellY(cy - (r + kCellMargin)); }
    int LastRow(double cy, double r) const { return CellY(cy + (r + kCellMargin)); }
    // An empty range where the row's band misses the disk. Always inlined: it
    // sits in the search loops, where a call measurably slows Compute.
    [[gnu::always_inline]] std::pair<std::int32_t, std::int32_t> RowSlots(int row, double cx, double cy, double r2) const
    {
        double bandLo = y0 + double(row) * size;
        double bandHi = bandLo + size;
        double dy = std::max({ 0.0, bandLo - cy - kCellMargin, cy - bandHi - kCellMargin });
        double spare = r2 - dy * dy;
        if (spare < 0.0)
            return { 0, 0 };
        double across = std::sqrt(spare) + kCellMargin;
        return { start[row * nx + CellX(cx - across)], start[row * nx + CellX(cx + across) + 1] };
    }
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

void Mark(std::vector<std::uint64_t>& keys, std::int32_t u, std::int32_t v)
{
    std::int32_t i = std::min(u, v);
    std::int32_t j = std::max(u, v);
    keys.push_back(PairKey(i, j));
}

// Sorted and without repeats, as one sort of them all would leave them: the keys
// are bucketed by i, and each bucket, a few keys, is sorted on its own.
void SortKeys(std::vector<std::uint64_t>& keys, std::size_t n)
{
    std::vector<std::uint32_t> start(n + 1, 0);
    for (std::uint64_t key : keys)
        ++start[std::size_t(key >> 32) + 1];
    for (std::size_t i = 0; i < n; ++i)
        start[i + 1] += start[i];
    std::vector<std::uint64_t> sorted(keys.size());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint64_t key : keys)
        sorted[fill[std::size_t(key >> 32)]++] = key;
    for (std::size_t i = 0; i < n; ++i)
        std::sort(sorted.begin() + start[i], sorted.begin() + start[i + 1]);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    keys.swap(sorted);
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
                Mark(keys, u, choice.other);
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

// The sites near one site, in bands of distance, relative to it: every site closer than
// `cover` is listed. Equal sites are left out, as their candidate is all NaN and
// never wins.
struct Neighbour {
    // No later entry of the list is nearer than sqrt(floor2).
    double floor2;
    double d2;
    double dx;
    double dy;
    // d2 - 2 kRunMargin |d|: the run test's limit for 2 (P - S) . d (B, above DeepCrossing).
    double runLimit;
    std::int32_t v;
};

class Neighbourhood {
public:
    void Gather(const SiteGrid& g, std::int32_t u, Vec2 s, int rings)
    {
        // A site in a cell more than `rings` columns or rows away differs from s by
        // at least rings cells in that coordinate, less rounding of the cell steps.
        // Only the sites nearer than that are kept: every one of them is listed.
        double cover = double(rings) * g.size - kCellMargin;
        m_cover2 = cover > 0.0 ? cover * cover * (1.0 - kMargin) : 0.0;
        m_reach = 0.5 * std::sqrt(m_cover2) - 2.0 * kRunMargin;
        int cx = g.CellX(s.x);
        int cy = g.CellY(s.y);
        int x0 = std::max(cx - rings, 0);
        int x1 = std::min(cx + rings, g.nx - 1);
        int y0 = std::max(cy - rings, 0);
        int y1 = std::min(cy + rings, g.ny - 1);
        std::size_t scanned = 0;
        for (int y = y0; y <= y1; ++y)
            scanned += std::size_t(g.start[y * g.nx + x1 + 1] - g.start[y * g.nx + x0]);
        // Every scanned site is written, and the count moves on past the kept ones.
        if (m_gathered.size() < scanned)
            m_gathered.resize(scanned);
        std::size_t kept = 0;
        for (int y = y0; y <= y1; ++y) {
            for (std::int32_t p = g.start[y * g.nx + x0]; p < g.start[y * g.nx + x1 + 1]; ++p) {
                double dx = g.xs[p] - s.x;
                double dy = g.ys[p] - s.y;
                double d2 = dx * dx + dy * dy;
                m_gathered[kept] = { 0.0, d2, dx, dy, 0.0, g.ids[p] };
                kept += g.ids[p] != u && (dx != 0.0 || dy != 0.0) && d2 < m_cover2;
            }
        }
        // Nearly in order of distance, by bands of d2: a band's entries are not
        // sorted, but each band lies wholly beyond the one before. floor2 is the
        // least d2 of the entry's band; the bands are of a rounded d2 * scale,
        // which never decreases as d2 grows, so every later band's d2 exceed it.
        double scale = double(kBands) / m_cover2;
        int count[kBands + 1] = {};
        double least[kBands];
        for (double& l : least)
            l = std::numeric_limits<double>::infinity();
        m_band.resize(kept);
        for (std::size_t k = 0; k < kept; ++k) {
            double d2 = m_gathered[k].d2;
            int band = std::min(int(d2 * scale), kBands - 1);
            m_band[k] = band;
            ++count[band + 1];
            least[band] = std::min(least[band], d2);
        }
        for (int b = 0; b < kBands; ++b)
            count[b + 1] += count[b];
        // The same entries again by columns, padded to whole lanes with entries that
        // constrain nothing, for the tests that take four sites at a time.
        std::size_t columns = (kept + kLanes - 1) / kLanes * kLanes;
        m_list.resize(kept);
        m_cx.resize(columns);
        m_cy.resize(columns);
        m_cd2.resize(columns);
        m_climit.resize(columns);
        m_cid.resize(columns);
        for (std::size_t k = 0; k < kept; ++k) {
            Neighbour nb = m_gathered[k];
            nb.floor2 = least[m_band[k]];
            nb.runLimit = nb.d2 - 2.0 * kRunMargin * std::sqrt(nb.d2);
            std::size_t slot = std::size_t(count[m_band[k]]++);
            m_list[slot] = nb;
            m_cx[slot] = nb.dx;
            m_cy[slot] = nb.dy;
            m_cd2[slot] = nb.d2;
            m_climit[slot] = nb.runLimit;
            m_cid[slot] = double(nb.v);
        }
        for (std::size_t k = kept; k < columns; ++k) {
            m_cx[k] = 0.0;
            m_cy[k] = 0.0;
            m_cd2[k] = std::numeric_limits<double>::infinity();
            m_climit[k] = std::numeric_limits<double>::infinity();
            m_cid[k] = -1.0;
        }
    }

    std::size_t Columns() const { return m_cx.size(); }
    const double* Xs() const { return m_cx.data(); }
    const double* Ys() const { return m_cy.data(); }
    const double* D2s() const { return m_cd2.data(); }
    const double* Limits() const { return m_climit.data(); }
    const double* Ids() const { return m_cid.data(); }

    const std::vector<Neighbour>& List() const { return m_list; }
    // True when every site that can lie in the disk is listed.
    bool Covers(const Disk& disk) const { return disk.reach2 < m_cover2; }
    // True when every site nearer than sqrt(reach2) is listed.
    bool CoversReach(double reach2) const { return reach2 < m_cover2; }
    // Crossing points within Reach of the site can be checked against the list
    // alone: 2 (Reach + kRunMargin) is inside the cover, with room for rounding.
    double Reach() const { return m_reach; }
    bool Reaches(double px, double py) const { return px * px + py * py < m_reach * m_reach; }
    // True for a site surely in the list: nearer than the cover.
    bool Listed(double dx, double dy) const { return dx * dx + dy * dy < m_cover2; }

private:
    std::vector<Neighbour> m_list;
    std::vector<Neighbour> m_gathered;
    std::vector<int> m_band;
    std::vector<double> m_cx;
    std::vector<double> m_cy;
    std::vector<double> m_cd2;
    std::vector<double> m_climit;
    std::vector<double> m_cid;
    double m_cover2 { 0.0 };
    double m_reach { 0.0 };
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
        m_near.Gather(m_grid, u, m_s, kRings);
    }

    const EdgeRec& HeldCandidate() const { return m_heldCandidate; }
    // The pick of the last ray, found without Pick.
    void Hold(std::int32_t v, const EdgeRec& candidate)
    {
        m_held = v;
        m_heldCandidate = candidate;
    }
    const Neighbourhood& Near() const { return m_near; }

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
            if (nb.floor2 > m_disk.reach2)
                break;
            if (nb.d2 > m_disk.reach2)
                continue;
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
    // The acceptance part of RayCrossing: tc and tr both in [0, 1].
    bool Accepts(const EdgeRec& c, double& tr) const
    {
        LineCrossing x;
        if (!CrossLines(m_s, m_rdx, m_rdy, c, x))
            return false;
        tr = x.tr;
        return !(x.tc < 0.0 || x.tc > 1.0 || x.tr < 0.0 || x.tr > 1.0);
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
        double radius = std::sqrt(m_disk.r2);
        int rowLo = g.FirstRow(m_s.y + m_disk.cy, radius);
        int rowHi = g.LastRow(m_s.y + m_disk.cy, radius);
        for (int row = rowLo; row <= rowHi; ++row) {
            auto [first, last] = g.RowSlots(row, m_s.x + m_disk.cx, m_s.y + m_disk.cy, m_disk.r2);
            for (std::int32_t p = first; p < last; ++p) {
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

// Settling whole runs of rays at once. Consecutive rays of a site mostly pick the
// same candidate, and a ray that repeats its predecessor's pick adds nothing to
// the result, so rays inside a run are skipped when it is proved that each of them
// would pick that candidate again. The proof, for rays k < l of site u at S that
// both pick candidate c (of u and site w), with R_j the float direction of ray j:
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
//    bisector, kRunMargin - 2e-7 - 3.6e-5 > 9e-4. c' computes a dist of at least
//    |Y_j - S| - 1.1e-6 > |X_j - S| + 1.1e-6: it neither wins nor ties with c.
// d. A site farther than 2 (max |X| + kRunMargin) from S has its bisector farther
//    than max |X| + kRunMargin from S, clear of the triangle as c needs, so with a
//    list that reaches that far only listed sites need the test; ClearRun's reach
//    adds kCellMargin for |X| - |P|. Sites equal to S are left out: their
//    candidate is NaN, never accepted. A site equal to w is tested and fails, c's
//    crossings lying on its bisector, so a run where two candidates coincide is
//    never settled.
// e. The test's own rounding: 2 P.d and the limit are a few products and sums of
//    numbers no larger than |d| max(|d|, 2 |P|) <= 23171^2 (coordinates within
//    kMaxCoord, |P| <= kReach), so together wrong by under 1e-6, against a margin
//    2 kRunMargin |d| >= 3e-5 (|d| >= kMinSeparation).
// Ray l itself is covered by the same argument with j = l, X_j = X_l; with k = l
// it proves the pick of a single ray.
constexpr int kLongestRun = 120;

bool DeepCrossing(const EdgeRec& c, Vec2 s, double rdx, double rdy, double& px, double& py)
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

// The test of B for the listed sites, four at a time. Sites beyond the reach are
// left out (bound d); the padding entries pass.
__attribute__((target_clones("avx2", "default"))) bool ClearOfAll(double p1x, double p1y, double p2x,
    double p2y, double w, double reach2, const double* xs, const double* ys, const double* d2s,
    const double* limits, const double* ids, std::size_t count)
{
    Lanes x1 = { p1x, p1x, p1x, p1x };
    Lanes y1 = { p1y, p1y, p1y, p1y };
    Lanes x2 = { p2x, p2x, p2x, p2x };
    Lanes y2 = { p2y, p2y, p2y, p2y };
    Lanes vw = { w, w, w, w };
    Lanes reach = { reach2, reach2, reach2, reach2 };
    Masks clash = { 0, 0, 0, 0 };
    for (std::size_t k = 0; k < count; k += kLanes) {
        Lanes x, y, d2, limit, id;
        __builtin_memcpy(&x, xs + k, sizeof x);
        __builtin_memcpy(&y, ys + k, sizeof y);
        __builtin_memcpy(&d2, d2s + k, sizeof d2);
        __builtin_memcpy(&limit, limits + k, sizeof limit);
        __builtin_memcpy(&id, ids + k, sizeof id);
        Lanes q1 = 2.0 * (x1 * x + y1 * y);
        Lanes q2 = 2.0 * (x2 * x + y2 * y);
        clash |= ~((q1 < limit) & (q2 < limit)) & (id != vw) & (d2 <= reach);
    }
    return (clash[0] | clash[1] | clash[2] | clash[3]) == 0;
}

// B for every site, from the grid, when the list does not reach: a site V fails
// the test for P only when 2 P.d >= |d|^2 - 2 kRunMargin |d|, that is
// |V - P|^2 <= |P|^2 + 2 kRunMargin |d|, and since |d| <= |V - P| + |P| that needs
// |V - P| < |P| + 3 kRunMargin. The cells meeting that disk about P, widened for
// rounding as in SearchGrid, hold every site that can fail.
bool ClearOfGrid(const SiteGrid& g, std::int32_t u, Vec2 s, std::int32_t w, double p1x, double p1y, double p2x,
    double p2y)
{
    for (Vec2 p : { Vec2 { p1x, p1y }, Vec2 { p2x, p2y } }) {
        double r = std::sqrt(p.x * p.x + p.y * p.y) * (1.0 + kMargin) + 3.0 * kRunMargin + kCellMargin;
        double cx = s.x + p.x;
        double cy = s.y + p.y;
        int rowLo = g.FirstRow(cy, r);
        int rowHi = g.LastRow(cy, r);
        for (int row = rowLo; row <= rowHi; ++row) {
            auto [first, last] = g.RowSlots(row, cx, cy, r * r);
            for (std::int32_t q = first; q < last; ++q) {
                std::int32_t v = g.ids[q];
                double vx = g.xs[q] - s.x;
                double vy = g.ys[q] - s.y;
                if (v == u || v == w || (vx == 0.0 && vy == 0.0))
                    continue;
                double d2 = vx * vx + vy * vy;
                double limit = d2 - 2.0 * kRunMargin * std::sqrt(d2);
                if (!(2.0 * (p1x * vx + p1y * vy) < limit && 2.0 * (p2x * vx + p2y * vy) < limit))
                    return false;
            }
        }
    }
    return true;
}

bool ClearRun(const Neighbourhood& near, const SiteGrid& g, std::int32_t u, Vec2 s, std::int32_t w, double p1x,
    double p1y, double p2x, double p2y)
{
    double far2 = std::max(p1x * p1x + p1y * p1y, p2x * p2x + p2y * p2y);
    double reach = 2.0 * (std::sqrt(far2) + kRunMargin) + kCellMargin;
    double reach2 = reach * reach * (1.0 + kMargin);
    if (!near.CoversReach(reach2))
        return ClearOfGrid(g, u, s, w, p1x, p1y, p2x, p2y);
    return ClearOfAll(p1x, p1y, p2x, p2y, double(w), reach2, near.Xs(), near.Ys(), near.D2s(), near.Limits(),
        near.Ids(), near.Columns());
}

// The parameter along c (start a, direction d, relative to S) where, moving up
// or down from where the rays cross it, c stops being clear of the listed sites
// other than w: the nearest t with a + t b = limit, a = 2 a.v, b = 2 d.v for a
// site at v, among those that P(t) approaches, and that site in next. The end of
// c, less the margin, and next -1, when none does.
__attribute__((target_clones("avx2", "default"))) double ClearUntil(bool up, double ax, double ay, double dx,
    double dy, double w, const double* xs, const double* ys, const double* limits, const double* ids,
    std::size_t count, std::int32_t& next)
{
    // Each lane keeps its best t as a fraction num / den with den > 0, compared by
    // cross-multiplying: no division in the loop. Moving down, t = (a - limit) / -b.
    double start = up ? 1.0 - kRunParamMargin : kRunParamMargin;
    double sign = up ? 1.0 : -1.0;
    Lanes num = { start, start, start, start };
    Lanes den = { 1.0, 1.0, 1.0, 1.0 };
    Lanes vs = { sign, sign, sign, sign };
    Lanes vax = { ax, ax, ax, ax };
    Lanes vay = { ay, ay, ay, ay };
    Lanes vdx = { dx, dx, dx, dx };
    Lanes vdy = { dy, dy, dy, dy };
    Lanes vw = { w, w, w, w };
    Lanes zero = { 0.0, 0.0, 0.0, 0.0 };
    Lanes by = { -1.0, -1.0, -1.0, -1.0 };
    for (std::size_t k = 0; k < count; k += kLanes) {
        Lanes x, y, limit, id;
        __builtin_memcpy(&x, xs + k, sizeof x);
        __builtin_memcpy(&y, ys + k, sizeof y);
        __builtin_memcpy(&limit, limits + k, sizeof limit);
        __builtin_memcpy(&id, ids + k, sizeof id);
        Lanes a = 2.0 * (vax * x + vay * y);
        Lanes b = 2.0 * (vdx * x + vdy * y);
        Lanes n = vs * (limit - a);
        Lanes d = vs * b;
        // Nearer in the direction of travel: n / d below num / den, times sign.
        Masks take = (d > zero) & (vs * (n * den) < vs * (num * d)) & (id != vw);
        num = (Lanes)(((Masks)n & take) | ((Masks)num & ~take));
        den = (Lanes)(((Masks)d & take) | ((Masks)den & ~take));
        by = (Lanes)(((Masks)id & take) | ((Masks)by & ~take));
    }
    Lanes t = num / den;
    int best = 0;
    for (int k = 1; k < kLanes; ++k) {
        if (up ? t[k] < t[best] : t[k] > t[best])
            best = k;
    }
    next = std::int32_t(by[best]);
    return t[best];
}

// A guess, for speed only, of the last ray after ray k that still picks c: the
// point Q where c's crossing leaves the part of c that ClearRun would pass, then
// the last ray turned less far than Q. ClearRun checks the guess. When ray k
// crosses c near enough for the list alone to check, the guess stays so. next is
// the site whose bisector ends the clear part, the likely pick of the ray after
// the run, or -1.
int GuessRunEnd(const EdgeRec& c, Vec2 s, std::int32_t w, const Neighbourhood& near, const double* xs,
    const double* ys, int k, double px, double py, std::int32_t& next)
{
    next = -1;
    double ax = c.a.x - s.x;
    double ay = c.a.y - s.y;
    double dx = c.b.x - c.a.x;
    double dy = c.b.y - c.a.y;
    // Rays turn counter-clockwise; along c that is increasing tc when A x D > 0.
    bool up = ax * dy - ay * dx > 0.0;
    double t = ClearUntil(up, ax, ay, dx, dy, double(w), near.Xs(), near.Ys(), near.Limits(), near.Ids(),
        near.Columns(), next);
    if (near.Reaches(px, py)) {
        // Then stay where the list alone can check it: inside the circle of
        // radius Reach, which c's line leaves at the root.
        double r = near.Reach();
        double aa = dx * dx + dy * dy;
        double bb = ax * dx + ay * dy;
        double cc = ax * ax + ay * ay - r * r;
        double disc = bb * bb - aa * cc;
        if (!(disc > 0.0))
            return k;
        double root = up ? (-bb + std::sqrt(disc)) / aa : (-bb - std::sqrt(disc)) / aa;
        if (up ? root < t : root > t) {
            t = root;
            next = -1;
        }
    }
    double qx = ax + t * dx;
    double qy = ay + t * dy;
    // The last ray j <= k + kLongestRun with Q still counter-clockwise of it: the
    // rays turn by kRayStep each, to far better than a ray's width here.
    double rx = xs[std::size_t(k) * kGroup];
    double ry = ys[std::size_t(k) * kGroup];
    double angle = std::atan2(rx * qy - ry * qx, rx * qx + ry * qy);
    if (!(angle > 0.0))
        return k;
    double steps = std::min(angle / kRayStep, double(kLongestRun));
    return std::min(k + int(steps), kRaysPerSite - 1);
}

// The ray directions E - S of up to kGroup sites at once, each chain turned
// exactly as one site's rays are: the chains are independent, and running them
// side by side, kLanes to a vector and several vectors at a time, hides the
// latency of each. Entry (ray * kGroup + site) of xs and ys.
__attribute__((target_clones("avx2", "default"))) void TraceRays(
    const Vec2* s, int count, Turn step, double* xs, double* ys)
{
    constexpr int kVectors = kGroup / kLanes;
    Lanes sx[kVectors], sy[kVectors], ex[kVectors], ey[kVectors];
    for (int k = 0; k < kGroup; ++k) {
        Vec2 p = s[k < count ? k : count - 1];
        sx[k / kLanes][k % kLanes] = p.x;
        sy[k / kLanes][k % kLanes] = p.y;
    }
    Lanes c = { step.c, step.c, step.c, step.c };
    Lanes sn = { step.s, step.s, step.s, step.s };
    for (int v = 0; v < kVectors; ++v) {
        ex[v] = sx[v];
        ey[v] = sy[v] + kRayLength;
    }
    for (int ray = 0; ray < kRaysPerSite; ++ray) {
        for (int v = 0; v < kVectors; ++v) {
            Lanes rdx = ex[v] - sx[v];
            Lanes rdy = ey[v] - sy[v];
            __builtin_memcpy(xs + ray * kGroup + v * kLanes, &rdx, sizeof rdx);
            __builtin_memcpy(ys + ray * kGroup + v * kLanes, &rdy, sizeof rdy);
            ex[v] = (rdx * c - rdy * sn) + sx[v];
            ey[v] = (rdx * sn + rdy * c) + sy[v];
        }
    }
}

void SelectPruned(const std::vector<Vec2>& sites, const SiteGrid& grid, Turn step, Turn quarter,
    std::vector<std::uint64_t>& keys)
{
    std::int32_t n = Count(sites.size());
    RayPicker picker(sites, grid, quarter);
    std::vector<double> xs(std::size_t(kRaysPerSite) * kGroup);
    std::vector<double> ys(std::size_t(kRaysPerSite) * kGroup);
    for (std::int32_t u0 = 0; u0 < n; u0 += kGroup) {
        int lanes = std::min(kGroup, n - u0);
        TraceRays(sites.data() + u0, lanes, step, xs.data(), ys.data());
        for (int lane = 0; lane < lanes; ++lane) {
            std::int32_t u = u0 + lane;
            Vec2 s = sites[u];
            auto rdx = [&](int ray) { return xs[std::size_t(ray) * kGroup + lane]; };
            auto rdy = [&](int ray) { return ys[std::size_t(ray) * kGroup + lane]; };
            picker.StartSite(u);
            int ray = 0;
            std::int32_t held = picker.Pick(rdx(0), rdy(0));
            if (held != -1)
                Mark(keys, u, held);
            double px = 0.0, py = 0.0;
            bool anchored = held != -1 && DeepCrossing(picker.HeldCandidate(), s, rdx(0), rdy(0), px, py);
            // 0 asks for a guess of the run's end.
            int stride = 0;
            bool settled = false;
            while (ray + 1 < kRaysPerSite) {
                // The site whose candidate likely takes over after the run, or -1.
                std::int32_t next = -1;
                if (anchored && !settled) {
                    bool guessed = stride == 0;
                    if (guessed) {
                        int guess = GuessRunEnd(picker.HeldCandidate(), s, held, picker.Near(), xs.data() + lane,
                            ys.data() + lane, ray, px, py, next);
                        stride = std::max(guess - ray, 0);
                    }
                    if (stride > 0) {
                        int to = std::min(ray + stride, kRaysPerSite - 1);
                        double qx = 0.0, qy = 0.0;
                        if (DeepCrossing(picker.HeldCandidate(), s, rdx(to), rdy(to), qx, qy)
                            && ClearRun(picker.Near(), grid, u, s, held, px, py, qx, qy)) {
                            // Rays ray + 1 .. to all pick held, which is marked already.
                            // A guess short of the longest run found the run's end.
                            settled = guessed && to - ray < kLongestRun;
                            ray = to;
                            px = qx;
                            py = qy;
                            stride = 0;
                            if (!settled || ray + 1 >= kRaysPerSite)
                                continue;
                        } else {
                            // A guess is seldom more than a ray too far.
                            stride = guessed ? to - ray - 1 : (to - ray) / 2;
                            if (stride > 0)
                                continue;
                            next = -1;
                        }
                    }
                }
                if (next != -1) {
                    // The next ray likely picks next: a run of one ray, proved the same way.
                    EdgeRec taker = CandidateOf(sites, u, next, quarter);
                    double qx = 0.0, qy = 0.0;
                    if (DeepCrossing(taker, s, rdx(ray + 1), rdy(ray + 1), qx, qy)
                        && ClearRun(picker.Near(), grid, u, s, next, qx, qy, qx, qy)) {
                        ++ray;
                        Mark(keys, u, next);
                        held = next;
                        picker.Hold(next, taker);
                        px = qx;
                        py = qy;
                        stride = 0;
                        settled = false;
                        continue;
                    }
                }
                ++ray;
                std::int32_t v = picker.Pick(rdx(ray), rdy(ray));
                if (v != -1 && v != held)
                    Mark(keys, u, v);
                held = v;
                anchored = held != -1 && DeepCrossing(picker.HeldCandidate(), s, rdx(ray), rdy(ray), px, py);
                stride = 0;
                settled = false;
            }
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
    SortKeys(keys, sites.size());
    return keys;
}
