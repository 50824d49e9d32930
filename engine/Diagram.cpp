#include "engine/Diagram.h"

#include "engine/Kernels.h"
#include "engine/RaySelection.h"
#include "engine/SimdPath.h"

#include <cmath>

using namespace kernels;

namespace {

double Dist(Vec2 u, Vec2 v)
{
    double dx = u.x - v.x;
    double dy = u.y - v.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Sign tells on which side of the line through m and n the point x lies; 0 on it.
double Side(Vec2 x, Vec2 m, Vec2 n) { return (x.y - m.y) * (m.x - n.x) + (m.x - x.x) * (m.y - n.y); }

// Trims the copies of edges i < j in scratch where the two cross. Every test reads
// the untrimmed edges; only the shortening test reads scratch, which carries what
// earlier pairs and rules wrote, so the pair and rule order matter.
void TrimPair(const std::vector<Vec2>& sites, const std::vector<EdgeRec>& edges, std::vector<EdgeRec>& scratch,
    std::int32_t i, std::int32_t j)
{
    const EdgeRec& ei = edges[i];
    const EdgeRec& ej = edges[j];
    std::int32_t shared;
    if (ei.siteA == ej.siteA || ei.siteA == ej.siteB)
        shared = ei.siteA;
    else if (ei.siteB == ej.siteA || ei.siteB == ej.siteB)
        shared = ei.siteB;
    else
        return;
    Vec2 s = sites[shared];

    double dxi = ei.b.x - ei.a.x;
    double dyi = ei.b.y - ei.a.y;
    double dxj = ej.b.x - ej.a.x;
    double dyj = ej.b.y - ej.a.y;
    double den = dxi * dyj - dyi * dxj;
    if (den == 0.0)
        return;
    double gx = ej.a.x - ei.a.x;
    double gy = ej.a.y - ei.a.y;
    double t = (gx * dyj - gy * dxj) / den;
    double u = (gx * dyi - gy * dxi) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return;
    Vec2 p { t * dxi + ei.a.x, t * dyi + ei.a.y };

    // The segment from the shared site to endpoint e crosses edge q. Both tests are
    // pure, so they may be taken in either order; the one on q's line comes first,
    // as it shares Side(s; q) between an edge's two ends and fails for one of them.
    double sideOfSj = Side(s, ej.a, ej.b);
    double sideOfSi = Side(s, ei.a, ei.b);
    auto cutOff = [s](Vec2 e, const EdgeRec& q, double sideOfS) {
        return Side(e, q.a, q.b) * sideOfS < 0.0 && Side(q.b, s, e) * Side(q.a, s, e) < 0.0;
    };
    EdgeRec& ri = scratch[i];
    EdgeRec& rj = scratch[j];
    if (cutOff(ei.a, ej, sideOfSj) && Dist(p, ri.b) < Dist(ri.a, ri.b))
        ri.a = p;
    if (cutOff(ei.b, ej, sideOfSj) && Dist(p, ri.a) < Dist(ri.a, ri.b))
        ri.b = p;
    if (cutOff(ej.a, ei, sideOfSi) && Dist(p, rj.b) < Dist(rj.a, rj.b))
        rj.a = p;
    if (cutOff(ej.b, ei, sideOfSi) && Dist(p, rj.a) < Dist(rj.a, rj.b))
        rj.b = p;
}

// A pair of edges without a common site returns at the first step of TrimPair, so
// only pairs that share a site are visited: for each edge i in order, its partners
// j > i through either of its sites, in increasing j. That is the order of a full
// (i, j) walk restricted to those pairs. Two edges are never of the same pair of
// sites, so they share at most one site and no pair comes up twice.
void Trim(const std::vector<Vec2>& sites, const std::vector<EdgeRec>& edges, std::vector<EdgeRec>& scratch)
{
    std::int32_t m = Count(edges.size());
    std::int32_t n = Count(sites.size());
    // Edges of each site, in increasing edge order, as one array cut at first[site].
    std::vector<std::int32_t> first(std::size_t(n) + 1, 0);
    for (const EdgeRec& e : edges) {
        ++first[e.siteA + 1];
        ++first[e.siteB + 1];
    }
    for (std::int32_t s = 0; s < n; ++s)
        first[s + 1] += first[s];
    std::vector<std::int32_t> incident(static_cast<std::size_t>(first[n]));
    std::vector<std::int32_t> fill(first.begin(), first.end() - 1);
    for (std::int32_t k = 0; k < m; ++k) {
        incident[fill[edges[k].siteA]++] = k;
        incident[fill[edges[k].siteB]++] = k;
    }
    // fill[s] now marks the end of site s's list; next[s] walks it as i grows.
    std::vector<std::int32_t> next(first.begin(), first.end() - 1);
    for (std::int32_t i = 0; i < m; ++i) {
        std::int32_t a = edges[i].siteA;
        std::int32_t b = edges[i].siteB;
        // Edge i is the next entry of both its sites' lists; the partners follow it.
        std::int32_t pa = ++next[a];
        std::int32_t pb = ++next[b];
        std::int32_t ea = fill[a];
        std::int32_t eb = fill[b];
        while (pa < ea || pb < eb) {
            std::int32_t j;
            if (pb >= eb || (pa < ea && incident[pa] < incident[pb]))
                j = incident[pa++];
            else
                j = incident[pb++];
            TrimPair(sites, edges, scratch, i, j);
        }
    }
}

void SumAreas(const std::vector<Vec2>& sites, const std::vector<EdgeRec>& edges, std::vector<double>& areas)
{
    areas.resize(sites.size());
    for (double& area : areas)
        area = 0.0;
    std::int32_t m = Count(edges.size());
    for (std::int32_t k = 0; k < m; ++k) {
        const EdgeRec& e = edges[k];
        double l = Dist(e.a, e.b);
        for (std::int32_t site : { e.siteA, e.siteB }) {
            Vec2 s = sites[site];
            double dB = Dist(e.b, s);
            double dA = Dist(s, e.a);
            double h = ((dB + l) + dA) * kHalf;
            // Heron's formula; a nearly flat triangle may round the radicand below 0
            // and give NaN, which then stays in the site's sum.
            double area = std::sqrt((((h - l) * h) * (h - dB)) * (h - dA));
            areas[site] = area + areas[site];
        }
    }
}

// The crossing of edges i < j as the plain pair test computes it, appended when
// both parameters lie in [0, 1].
void TestPair(const EdgeRec& e1, const EdgeRec& e2, std::vector<Vec2>& vertices)
{
    Vec2 a1 = e1.a;
    Vec2 b1 = e1.b;
    Vec2 a2 = e2.a;
    Vec2 b2 = e2.b;
    double d1x = b1.x - a1.x;
    double d1y = b1.y - a1.y;
    double d2x = b2.x - a2.x;
    double d2y = b2.y - a2.y;
    double den = d2y * d1x - d1y * d2x;
    if (den == 0.0)
        return;
    double gx = a2.x - a1.x;
    double gy = a2.y - a1.y;
    double t = (gx * d2y - gy * d2x) / den;
    double u = (gx * d1y - gy * d1x) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return;
    vertices.push_back({ d1x * t + a1.x, d1y * t + a1.y });
}

// Four lanes of doubles; every operation on them is the IEEE operation per lane.
// The helpers taking and returning them are always inlined into ScreenPairs, so
// no call passes them by value and the warning about that calling convention
// (given for the baseline copy) does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Lanes __attribute__((vector_size(32)));
typedef long long Masks __attribute__((vector_size(32)));

constexpr long long kNoSign = 0x7fffffffffffffffLL;

// |v| by clearing the sign bits; a cast between vector types keeps the bits.
[[gnu::always_inline]] inline Lanes Abs(const Lanes& v) { return (Lanes)((Masks)v & Masks { kNoSign, kNoSign, kNoSign, kNoSign }); }

// All ones where num / den, rounded, is surely outside [0, 1], decided without
// the division. |num| > 2 |den| makes |num / den| > 2. Opposite signs with
// |num| > |den| 2^-20 make num / den <= -2^-20, which rounds to a negative number;
// |den| > 2^-900 keeps |den| 2^-20 exact. 2 |den| is exact. Every comparison
// with a NaN is false, so NaNs are never rejected here and go to the full test.
// The result goes out through a reference: clang refuses to return a 32-byte
// vector by value in the baseline copy, even from an always-inlined helper.
[[gnu::always_inline]] inline void SurelyOutside(const Lanes& num, const Lanes& den, Masks& result)
{
    Lanes an = Abs(num);
    Lanes ad = Abs(den);
    Lanes two = { 2.0, 2.0, 2.0, 2.0 };
    Lanes small = { 0x1p-20, 0x1p-20, 0x1p-20, 0x1p-20 };
    Lanes tiny = { 0x1p-900, 0x1p-900, 0x1p-900, 0x1p-900 };
    Lanes zero = { 0.0, 0.0, 0.0, 0.0 };
    Masks far = an > two * ad;
    Masks negative = (num * den < zero) & (an > ad * small) & (ad > tiny);
    result = far | negative;
}

// All ones where edge 1 (start x1, y1, direction u1, v1) and the edge in the
// lane surely make no vertex: parallel (den is 0), or t or u surely outside
// [0, 1]. The operations of TestPair up to the numerators, in its order.
[[gnu::always_inline]] inline void SurelyApart(const Lanes& x1, const Lanes& y1, const Lanes& u1, const Lanes& v1,
    const Lanes& d2x, const Lanes& d2y, const Lanes& a2x, const Lanes& a2y, Masks& out)
{
    Lanes zero = { 0.0, 0.0, 0.0, 0.0 };
    Lanes den = d2y * u1 - v1 * d2x;
    Lanes gx = a2x - x1;
    Lanes gy = a2y - y1;
    Lanes nt = gx * d2y - gy * d2x;
    Lanes nu = gx * v1 - gy * u1;
    Masks outT, outU;
    SurelyOutside(nt, den, outT);
    SurelyOutside(nu, den, outU);
    out = (den == zero) | outT | outU;
}

// For edge 1 against edges q = first .. last - 1 (as starts and direction vectors):
// appends to `maybe`, in increasing order, every q whose pair may have a vertex.
// The same operations as TestPair up to t's and u's numerators, so the same
// bits, four pairs at a time. Inlined into one copy per instruction set.
[[gnu::always_inline]] inline void ScreenPairsLanes(double a1x, double a1y, double d1x, double d1y,
    const double* ax, const double* ay, const double* dx, const double* dy, std::size_t first, std::size_t last,
    std::vector<std::uint32_t>& maybe)
{
    std::size_t q = first;
    Lanes x1 = { a1x, a1x, a1x, a1x };
    Lanes y1 = { a1y, a1y, a1y, a1y };
    Lanes u1 = { d1x, d1x, d1x, d1x };
    Lanes v1 = { d1y, d1y, d1y, d1y };
    for (; q + 4 <= last; q += 4) {
        Lanes d2x, d2y, a2x, a2y;
        __builtin_memcpy(&d2x, dx + q, sizeof d2x);
        __builtin_memcpy(&d2y, dy + q, sizeof d2y);
        __builtin_memcpy(&a2x, ax + q, sizeof a2x);
        __builtin_memcpy(&a2y, ay + q, sizeof a2y);
        Masks out;
        SurelyApart(x1, y1, u1, v1, d2x, d2y, a2x, a2y, out);
        if ((out[0] & out[1] & out[2] & out[3]) != 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            if (out[k] == 0)
                maybe.push_back(std::uint32_t(q) + std::uint32_t(k));
        }
    }
    for (; q < last; ++q) {
        Lanes d2x = { dx[q] }, d2y = { dy[q] }, a2x = { ax[q] }, a2y = { ay[q] };
        Masks out;
        SurelyApart(x1, y1, u1, v1, d2x, d2y, a2x, a2y, out);
        if (out[0] == 0)
            maybe.push_back(std::uint32_t(q));
    }
}

__attribute__((target("avx2"))) void ScreenPairsAvx2(double a1x, double a1y, double d1x, double d1y,
    const double* ax, const double* ay, const double* dx, const double* dy, std::size_t first, std::size_t last,
    std::vector<std::uint32_t>& maybe)
{
    ScreenPairsLanes(a1x, a1y, d1x, d1y, ax, ay, dx, dy, first, last, maybe);
}

void ScreenPairs(double a1x, double a1y, double d1x, double d1y, const double* ax, const double* ay,
    const double* dx, const double* dy, std::size_t first, std::size_t last, std::vector<std::uint32_t>& maybe)
{
    if (simd::UseAvx2())
        ScreenPairsAvx2(a1x, a1y, d1x, d1y, ax, ay, dx, dy, first, last, maybe);
    else
        ScreenPairsLanes(a1x, a1y, d1x, d1y, ax, ay, dx, dy, first, last, maybe);
}

} // namespace

void RotateSegment(EdgeRec& segment, double angle) { Rotate(segment, TurnOf(angle)); }

void Diagram::Compute()
{
    edges.clear();
    std::vector<std::uint64_t> picked = SelectByRays(sites);
    Turn quarter = TurnOf(kQuarterTurn);
    edges.reserve(picked.size());
    for (std::uint64_t key : picked) {
        std::int32_t i = KeyFirst(key);
        std::int32_t j = KeySecond(key);
        EdgeRec e = MakeCandidate(sites[i], sites[j], i, j, quarter);
        e.kept = 1;
        edges.push_back(e);
    }
    std::vector<EdgeRec> scratch(edges);
    Trim(sites, edges, scratch);
    edges.swap(scratch);
    SumAreas(sites, edges, areas);
}

// Every pair of kept edges is still looked at, in (i, j) order, but most are
// rejected on den, t's and u's numerators alone (SurelyOutside), computed with the
// same operations as the full test, so they are the same bits. Only pairs that
// survive pay for the divisions.
void Diagram::FindVertices()
{
    vertices.clear();
    std::int32_t count = Count(edges.size());
    if (count < 2)
        return;
    std::vector<std::int32_t> kept;
    for (std::int32_t k = 0; k < count; ++k) {
        if (edges[k].kept != 0)
            kept.push_back(k);
    }
    std::size_t m = kept.size();
    std::vector<double> ax(m), ay(m), dx(m), dy(m);
    for (std::size_t k = 0; k < m; ++k) {
        const EdgeRec& e = edges[kept[k]];
        ax[k] = e.a.x;
        ay[k] = e.a.y;
        dx[k] = e.b.x - e.a.x;
        dy[k] = e.b.y - e.a.y;
    }
    std::vector<std::uint32_t> maybe;
    for (std::size_t p = 0; p + 1 < m; ++p) {
        maybe.clear();
        ScreenPairs(ax[p], ay[p], dx[p], dy[p], ax.data(), ay.data(), dx.data(), dy.data(), p + 1, m, maybe);
        for (std::uint32_t q : maybe)
            TestPair(edges[kept[p]], edges[kept[q]], vertices);
    }
}
