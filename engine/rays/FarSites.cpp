#include "engine/rays/FarSites.h"

#include "engine/rays/FarWalk.h"

#include "engine/EdgeCopies.h"
#include "engine/rays/RayLanes.h"
#include "engine/rays/SiteGrid.h"

#include <algorithm>
#include <bit>

namespace rays {

namespace {

    bool InBox(Vec2 s) { return std::fabs(s.x) <= kBoxable && std::fabs(s.y) <= kBoxable; }

    // Sites FarNever holds for: finite, every coordinate below kFarNeverLimit.
    bool Windowed(Vec2 s) { return std::fabs(s.x) < kFarNeverLimit && std::fabs(s.y) < kFarNeverLimit; }

    // FarNever's reach about s, widened by far more than the rounding of the
    // differences it is compared with.
    double NeverReach(Vec2 s)
    {
        double magnitude = std::max(std::fabs(s.x), std::fabs(s.y));
        return std::max(kFarNeverReach, kFarNeverUlps * kUlp * magnitude) * (1.0 + 1e-9);
    }

} // namespace

FarIndex::FarIndex(const std::vector<Vec2>& sites, const std::vector<std::int32_t>& outside)
    : m_sites(sites)
{
    std::int32_t n = Count(sites.size());
    for (std::int32_t k = 0; k < n; ++k) {
        if (InBox(sites[k]))
            m_all.push_back({ sites[k].x, sites[k].y, k });
        else if (Windowed(sites[k]))
            m_huge.push_back({ sites[k].x, sites[k].y, k });
        else
            m_whole.push_back(k);
    }
    for (std::int32_t k : outside) {
        if (InBox(sites[k]))
            m_far.push_back({ sites[k].x, sites[k].y, k });
    }
    // About one site per cell over the box of the sites within kBoxable, and
    // never more than about four cells per site in all.
    if (!m_all.empty()) {
        Cells& g = m_cells;
        double x1 = m_all[0].x, y1 = m_all[0].y;
        g.x0 = x1;
        g.y0 = y1;
        for (const Entry& e : m_all) {
            g.x0 = std::min(g.x0, e.x);
            g.y0 = std::min(g.y0, e.y);
            x1 = std::max(x1, e.x);
            y1 = std::max(y1, e.y);
        }
        double w = x1 - g.x0, h = y1 - g.y0;
        double count = double(m_all.size());
        g.size
            = std::max({ std::sqrt(std::max(w * h, 1e-300) / count), std::max(w, h) / (2.0 * std::sqrt(count)), 1.0 });
        g.inverse = 1.0 / g.size;
        g.nx = int(w * g.inverse) + 1;
        g.ny = int(h * g.inverse) + 1;
        // The cell of a coordinate x is int((x - x0) / size) to within 3 units in
        // the last place of that quotient: at most 6 of x - x0 within the box.
        double largest = std::max({ std::fabs(g.x0), std::fabs(g.y0), std::fabs(x1), std::fabs(y1), 2.0 * w, 2.0 * h });
        g.ulp = std::ldexp(1.0, std::ilogb(std::max(largest, 1.0)) + 1) * kUlp;
        g.sites.Reset(std::size_t(g.nx) * std::size_t(g.ny));
        auto cellOf = [&g](const Entry& e) {
            return CellOf(e.y, g.y0, g.inverse, g.ny) * g.nx + CellOf(e.x, g.x0, g.inverse, g.nx);
        };
        for (const Entry& e : m_all)
            g.sites.Count(cellOf(e));
        g.sites.Close();
        for (const Entry& e : m_all)
            g.sites.Place(cellOf(e), e.id);
    }
    // Copies of a site next to each other, lowest first.
    auto byX = [](const Entry& l, const Entry& r) {
        return l.x < r.x || (l.x == r.x && (l.y < r.y || (l.y == r.y && l.id < r.id)));
    };
    std::sort(m_all.begin(), m_all.end(), byX);
    std::sort(m_far.begin(), m_far.end(), byX);
    std::sort(m_huge.begin(), m_huge.end(), byX);
    m_cells.previousCopy.assign(sites.size(), -1);
    for (std::size_t k = 1; k < m_all.size(); ++k) {
        if (edgecopies::SameBits(sites[m_all[k].id], sites[m_all[k - 1].id]))
            m_cells.previousCopy[std::size_t(m_all[k].id)] = m_all[k - 1].id;
    }
}

void FarIndex::Take(std::int32_t u, std::int32_t v, double rayBound, Turn quarter, std::vector<FarCandidate>& out) const
{
    FarCandidate f;
    f.c = CandidateOf(m_sites, u, v, quarter);
    f.v = v;
    f.made = true;
    if (MayPick(m_sites[u], f.c, rayBound, f.floor)) {
        f.listed = f.floor;
        out.push_back(f);
    }
}

void FarIndex::Search(const std::vector<Entry>& sorted, std::int32_t u, double rayBound, Turn quarter,
    std::vector<FarCandidate>& out) const
{
    Vec2 s = m_sites[u];
    if (!InBox(s)) {
        TakeNear(sorted, u, rayBound, quarter, out);
        return;
    }
    // FarBox: a site farther than this in x or y has a candidate no ray of u accepts.
    double half = kFarBox * (rayBound + 16.0);
    // FarRing, with U as the far walk has it, lists the others by distance,
    // their candidates left to be made when a ray needs them; past the
    // longest ray, no ray accepts one at all (FarAccept).
    double magnitude = std::max(std::fabs(s.x), std::fabs(s.y)) + half + 1000.0;
    double ulp = std::ldexp(1.0, std::ilogb(magnitude) + 1) * kUlp;
    double accepted = rayBound * (1.0 + kFarSlack);
    auto first
        = std::lower_bound(sorted.begin(), sorted.end(), s.x - half, [](const Entry& e, double x) { return e.x < x; });
    // Copies of one site on the same side of u in index order have candidates
    // of the very same bits, of which only the lowest site can win a ray:
    // each of the others computes its dists and loses the tie.
    bool belowTaken = false, aboveTaken = false;
    for (auto it = first; it != sorted.end() && it->x <= s.x + half; ++it) {
        if (it == first || !edgecopies::SameBits(m_sites[it->id], m_sites[(it - 1)->id]))
            belowTaken = aboveTaken = false;
        if (it->id == u)
            continue;
        bool& taken = it->id < u ? belowTaken : aboveTaken;
        if (taken)
            continue;
        taken = true;
        double dx = it->x - s.x, dy = it->y - s.y;
        if (std::fabs(dy) > half)
            continue;
        double floor = kFarRingSlope * (std::sqrt(dx * dx + dy * dy) * (1.0 - 1e-12)) - kFarRingUlps * ulp;
        if (!(floor > accepted))
            out.push_back({ EdgeRec {}, floor, floor, it->id, false });
    }
}

void FarIndex::TakeNear(const std::vector<Entry>& sorted, std::int32_t u, double rayBound, Turn quarter,
    std::vector<FarCandidate>& out) const
{
    Vec2 s = m_sites[u];
    if (!Windowed(s)) {
        for (const Entry& e : sorted) {
            if (e.id != u)
                Take(u, e.id, rayBound, quarter, out);
        }
        return;
    }
    // FarNever: a site farther than this in x or y has a candidate that never
    // wins a ray. The x range searched is twice as wide, far beyond the
    // rounding of its ends.
    double reach = NeverReach(s);
    auto first = std::lower_bound(
        sorted.begin(), sorted.end(), s.x - 2.0 * reach, [](const Entry& e, double x) { return e.x < x; });
    for (auto it = first; it != sorted.end() && it->x <= s.x + 2.0 * reach; ++it) {
        if (it->id != u && !(std::fabs(it->x - s.x) > reach || std::fabs(it->y - s.y) > reach))
            Take(u, it->id, rayBound, quarter, out);
    }
}

bool FarIndex::Boxable(std::int32_t u) const { return InBox(m_sites[u]) && m_huge.empty() && m_whole.empty(); }

void FarIndex::Gather(std::int32_t u, bool uFar, double rayBound, Turn quarter, FarList& list) const
{
    list.sites = &m_sites;
    list.u = u;
    list.rayBound = rayBound;
    list.quarter = quarter;
    std::vector<FarCandidate>& out = list.entries;
    out.clear();
    Search(uFar ? m_all : m_far, u, rayBound, quarter, out);
    // Every site beyond the box is far.
    if (!m_huge.empty())
        TakeNear(m_huge, u, rayBound, quarter, out);
    for (std::int32_t v : m_whole) {
        if (v != u)
            Take(u, v, rayBound, quarter, out);
    }
    // The lowest listed floors first and in order, so that a ray stops among
    // them at the first above its best: none after it, sorted or not, is lower.
    // A site beyond the box lists every candidate a ray may accept, often most
    // of a crowd, and walks its rays one by one: all of them in order, so
    // that each ray stops at the first above its best instead of reading on.
    auto lower = [](const FarCandidate& l, const FarCandidate& r) {
        return l.listed < r.listed || (l.listed == r.listed && l.v < r.v);
    };
    list.sorted = uFar && !InBox(m_sites[u]) ? out.size() : std::min(out.size(), kFarSorted);
    std::nth_element(out.begin(), out.begin() + std::ptrdiff_t(list.sorted), out.end(), lower);
    std::sort(out.begin(), out.begin() + std::ptrdiff_t(list.sorted), lower);
}

void SelectFar(const std::vector<Vec2>& sites, const FarIndex& index, const std::vector<std::int32_t>& outside,
    Turn step, Turn quarter, std::vector<std::uint64_t>& keys)
{
    FarList far;
    std::vector<double> xs(std::size_t(kRaysPerSite) * kGroup), ys(xs.size());
    Vec2 at[kGroup];
    for (std::size_t first = 0; first < outside.size(); first += kGroup) {
        int lanes = int(std::min<std::size_t>(kGroup, outside.size() - first));
        for (int lane = 0; lane < lanes; ++lane)
            at[lane] = sites[outside[first + std::size_t(lane)]];
        TraceRays(at, lanes, step, xs.data(), ys.data());
        for (int lane = 0; lane < lanes; ++lane) {
            std::int32_t u = outside[first + std::size_t(lane)];
            const double* rdx = xs.data() + lane;
            const double* rdy = ys.data() + lane;
            double longest = 0.0;
            double shortest = std::numeric_limits<double>::infinity();
            for (int ray = 0; ray < kRaysPerSite; ++ray) {
                double x = rdx[std::size_t(ray) * kGroup], y = rdy[std::size_t(ray) * kGroup];
                double length2 = x * x + y * y;
                longest = std::max(longest, length2);
                shortest = std::min(shortest, length2);
            }
            // Not below |R|, and not above it, for every ray: the root of the
            // largest and least square, as those of all are ordered alike, round
            // by less than kFarSlack. NaN rays (a site not finite) accept nothing.
            longest = std::sqrt(longest) * (1.0 + kFarSlack);
            shortest = std::sqrt(shortest) * (1.0 - kFarSlack);
            if (!index.Boxable(u)) {
                index.Gather(u, true, longest, quarter, far);
                for (int ray = 0; ray < kRaysPerSite; ++ray) {
                    RayChoice choice;
                    OfferFar(choice, sites[u], rdx[std::size_t(ray) * kGroup], rdy[std::size_t(ray) * kGroup], far);
                    if (choice.other != -1)
                        MarkPair(keys, u, choice.other);
                }
                continue;
            }
            FarWalk walk(sites, index.Grid(), u, quarter, rdx, rdy, longest, shortest);
            walk.Walk(keys);
        }
    }
}

} // namespace rays
