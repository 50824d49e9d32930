#include "engine/Diagram.h"

#include "engine/CutLists.h"
#include "engine/EdgeCopies.h"
#include "engine/Kernels.h"
#include "engine/LanePair.h"
#include "engine/TrimBounds.h"
#include "engine/rays/RaySelection.h"

#include <cmath>
#include <cstdint>
#include <emmintrin.h>

using namespace kernels;

namespace {

// The squared distance, by the steps of Dist before its root.
double SquaredDist(Vec2 u, Vec2 v)
{
    double dx = u.x - v.x;
    double dy = u.y - v.y;
    return dx * dx + dy * dy;
}

double Dist(Vec2 u, Vec2 v) { return std::sqrt(SquaredDist(u, v)); }

// One edge as trimming sees it, in one cache line: its untrimmed ends, which
// every test reads, and its copy's ends, which the rules write.
struct alignas(64) TrimEdge {
    Vec2 a;
    Vec2 b;
    // The copy's a and b.
    Vec2 r[2];
};

// What trimming reads and writes: the edges, and beside each its copy's squared
// length. A copy's length is Dist(r.a, r.b); after a write of p over one end it
// is the shortening test's Dist(p, kept end) (a difference and its reverse are
// exact negations, so the squares are one sum), and the squares stand in for the
// lengths by RootsApart.
struct TrimWork {
    const std::vector<Vec2>& sites;
    std::vector<TrimEdge> edges;
    std::vector<double> squares;
};

using lanepair::Pair;
using lanepair::PairMask;

// Side(x; m, n) = (x.y - m.y) * (m.x - n.x) + (m.x - x.x) * (m.y - n.y): its
// sign tells on which side of the line through m and n the point x lies; 0 on it.
//
// Which ends of each edge of a crossing pair the other cuts off, seen from
// their shared site s: for edge e crossed by edge q, its a end is cut off when
// the segment from s to e.a crosses q, Side(e.a; q.a, q.b) * Side(s; q.a, q.b)
// < 0 and Side(q.b; s, e.a) * Side(q.a; s, e.a) < 0, and its b end likewise.
// Lane 0 takes e = i and q = j, lane 1 e = j and q = i, each product and sum as
// Side forms it. Every test reads only the untrimmed edges. Of a crossing, e's
// two ends lie on the two sides of q's line, so one end at most is cut off but
// where rounding puts both on one side. Bit 0 of each is the a end, bit 1 the b.
struct CutOff {
    int ofI;
    int ofJ;
};

[[gnu::always_inline]] inline CutOff CutOffEnds(const TrimEdge& ei, const TrimEdge& ej, Vec2 s)
{
    Pair eax = { ei.a.x, ej.a.x };
    Pair eay = { ei.a.y, ej.a.y };
    Pair ebx = { ei.b.x, ej.b.x };
    Pair eby = { ei.b.y, ej.b.y };
    Pair qax = { ej.a.x, ei.a.x };
    Pair qay = { ej.a.y, ei.a.y };
    Pair qbx = { ej.b.x, ei.b.x };
    Pair qby = { ej.b.y, ei.b.y };
    Pair mnx = qax - qbx;
    Pair mny = qay - qby;
    Pair sideOfS = (s.y - qay) * mnx + (qax - s.x) * mny;
    Pair bys = qby - s.y;
    Pair sbx = s.x - qbx;
    Pair ays = qay - s.y;
    Pair sax = s.x - qax;
    auto cut = [&](Pair ex, Pair ey) {
        Pair onQ = (ey - qay) * mnx + (qax - ex) * mny;
        Pair sx = s.x - ex;
        Pair sy = s.y - ey;
        Pair ofB = bys * sx + sbx * sy;
        Pair ofA = ays * sx + sax * sy;
        PairMask cuts = (onQ * sideOfS < 0.0) & (ofB * ofA < 0.0);
        return _mm_movemask_pd(__m128d(cuts));
    };
    int a = cut(eax, eay);
    int b = cut(ebx, eby);
    return { (a & 1) | (b & 1) << 1, (a >> 1) | (b & 2) };
}

// Both ends cut off: the a end's rule, then the b end's, which reads what the
// first wrote.
[[gnu::noinline]] void ShortenBoth(TrimEdge& e, double& square, Vec2 p)
{
    double toB = SquaredDist(p, e.r[1]);
    if (trimbounds::RootBelow(toB, square)) {
        e.r[0] = p;
        square = toB;
    }
    double toA = SquaredDist(p, e.r[0]);
    if (trimbounds::RootBelow(toA, square)) {
        e.r[1] = p;
        square = toA;
    }
}

// The rules of edge e's copy for a crossing p that cuts off the given ends
// (CutOffEnds): an end cut off becomes p when p is nearer the copy's other end
// than the copy is long.
[[gnu::always_inline]] inline void Shorten(TrimEdge& e, double& square, Vec2 p, int ends)
{
    if (ends == 3) [[unlikely]] {
        ShortenBoth(e, square, p);
        return;
    }
    std::size_t moved = std::size_t(ends >> 1);
    double toKept = SquaredDist(p, e.r[1 - moved]);
    if (!trimbounds::RootBelow(toKept, square))
        return;
    e.r[moved] = p;
    square = toKept;
}

// Trims the copies of edges i < j, of the shared site shared, where the two
// cross. Every test reads the untrimmed edges; only the shortening test reads
// the copies, which carry what earlier pairs wrote, so the pair order matters.
// Rules 1 and 2 read and write copy i alone, rules 3 and 4 copy j alone, so
// which ends are cut off is found for both before either copy is shortened.
[[gnu::always_inline]] inline void TrimPair(TrimWork& work, std::int32_t i, std::int32_t j, std::int32_t shared)
{
    TrimEdge& ei = work.edges[std::size_t(i)];
    TrimEdge& ej = work.edges[std::size_t(j)];
    Vec2 s = work.sites[std::size_t(shared)];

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

    CutOff ends = CutOffEnds(ei, ej, s);
    if (ends.ofI != 0)
        Shorten(ei, work.squares[std::size_t(i)], p, ends.ofI);
    if (ends.ofJ != 0)
        Shorten(ej, work.squares[std::size_t(j)], p, ends.ofJ);
}

// A pair of edges without a common site returns at the first step of TrimPair, so
// only pairs that share a site are visited: for each edge i in order, its partners
// j > i through either of its sites, in increasing j. That is the order of a full
// (i, j) walk restricted to those pairs. Two edges are never of the same pair of
// sites, so they share at most one site and no pair comes up twice.
void Trim(const std::vector<Vec2>& sites, std::vector<EdgeRec>& edges)
{
    std::int32_t m = Count(edges.size());
    std::int32_t n = Count(sites.size());
    // Edges of each site, in increasing edge order, each list closed by m, above
    // every edge: the walk below merges two lists without testing their ends.
    CutLists<std::int32_t> incident;
    incident.Reset(std::size_t(n));
    for (const EdgeRec& e : edges) {
        incident.Count(e.siteA);
        incident.Count(e.siteB);
    }
    for (std::int32_t s = 0; s < n; ++s)
        incident.Count(s);
    incident.Close();
    for (std::int32_t k = 0; k < m; ++k) {
        incident.Place(edges[k].siteA, k);
        incident.Place(edges[k].siteB, k);
    }
    for (std::int32_t s = 0; s < n; ++s)
        incident.Place(s, m);
    // next[s] walks site s's list as i grows.
    std::vector<std::int32_t> next(incident.start.begin(), incident.start.end() - 1);
    const std::int32_t* list = incident.items.data();
    std::vector<std::int32_t> copiesEnd = edgecopies::CopyRunEnds(incident, edges);
    TrimWork work { sites, std::vector<TrimEdge>(std::size_t(m)), std::vector<double>(std::size_t(m)) };
    for (std::int32_t k = 0; k < m; ++k) {
        const EdgeRec& e = edges[k];
        work.edges[std::size_t(k)] = { e.a, e.b, { e.a, e.b } };
        work.squares[std::size_t(k)] = SquaredDist(e.a, e.b);
    }
    for (std::int32_t i = 0; i < m; ++i) {
        // Edge i is the next entry of both its sites' lists; the partners follow
        // it, but for the copies of it right after it, whose pairs change nothing.
        std::int32_t a = edges[i].siteA;
        std::int32_t b = edges[i].siteB;
        std::int32_t pa = next[a]++ + 1;
        std::int32_t pb = next[b]++ + 1;
        if (!copiesEnd.empty()) {
            pa = copiesEnd[std::size_t(pa - 1)];
            pb = copiesEnd[std::size_t(pb - 1)];
        }
        for (;;) {
            std::int32_t ja = list[pa];
            std::int32_t jb = list[pb];
            // No edge is in both lists, so only the two ends are equal.
            if (ja == jb)
                break;
            // Taken in turn as their indices come, the two lists often give
            // runs from one side: a branch the processor learns, where a
            // choice by arithmetic would hold up the next loads.
            if (ja < jb) {
                ++pa;
                TrimPair(work, i, ja, a);
            } else {
                ++pb;
                TrimPair(work, i, jb, b);
            }
        }
    }
    // The write-back: each edge becomes its trimmed copy.
    for (std::int32_t k = 0; k < m; ++k) {
        edges[k].a = work.edges[std::size_t(k)].r[0];
        edges[k].b = work.edges[std::size_t(k)].r[1];
    }
}

// The two triangles of one edge, the site's at siteA in lane 0 and siteB's in
// lane 1, by the steps of Heron's formula below; the roots are taken two at a
// time. A negative radicand is rooted by std::sqrt on its own, as the one-lane
// form does, so that its NaN is the library's on every platform.
[[gnu::always_inline]] inline Pair EdgeTriangles(const EdgeRec& e, Vec2 sa, Vec2 sb)
{
    double l = Dist(e.a, e.b);
    Pair sx = { sa.x, sb.x };
    Pair sy = { sa.y, sb.y };
    Pair bx = e.b.x - sx;
    Pair by = e.b.y - sy;
    Pair ax = sx - e.a.x;
    Pair ay = sy - e.a.y;
    Pair dB = _mm_sqrt_pd(bx * bx + by * by);
    Pair dA = _mm_sqrt_pd(ax * ax + ay * ay);
    Pair h = ((dB + l) + dA) * kHalf;
    // Heron's formula; a nearly flat triangle may round the radicand below 0
    // and give NaN, which then stays in the site's sum.
    Pair radicand = (((h - l) * h) * (h - dB)) * (h - dA);
    PairMask negative = radicand < 0.0;
    if (negative[0] | negative[1]) [[unlikely]]
        return Pair { std::sqrt(radicand[0]), std::sqrt(radicand[1]) };
    return _mm_sqrt_pd(radicand);
}

void SumAreas(const std::vector<Vec2>& sites, const std::vector<EdgeRec>& edges, std::vector<double>& areas)
{
    areas.resize(sites.size());
    for (double& area : areas)
        area = 0.0;
    std::int32_t m = Count(edges.size());
    for (std::int32_t k = 0; k < m; ++k) {
        const EdgeRec& e = edges[k];
        Pair area = EdgeTriangles(e, sites[e.siteA], sites[e.siteB]);
        areas[e.siteA] = area[0] + areas[e.siteA];
        areas[e.siteB] = area[1] + areas[e.siteB];
    }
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
    Trim(sites, edges);
    SumAreas(sites, edges, areas);
}
