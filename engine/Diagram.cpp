#include "engine/Diagram.h"

#include "engine/CutLists.h"
#include "engine/EdgeCopies.h"
#include "engine/Kernels.h"
#include "engine/rays/RaySelection.h"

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
    // Edges of each site, in increasing edge order.
    CutLists<std::int32_t> incident;
    incident.Reset(std::size_t(n));
    for (const EdgeRec& e : edges) {
        incident.Count(e.siteA);
        incident.Count(e.siteB);
    }
    incident.Close();
    for (std::int32_t k = 0; k < m; ++k) {
        incident.Place(edges[k].siteA, k);
        incident.Place(edges[k].siteB, k);
    }
    // next[s] walks site s's list as i grows.
    std::vector<std::int32_t> next(incident.start.begin(), incident.start.end() - 1);
    const std::vector<std::int32_t>& list = incident.items;
    std::vector<std::int32_t> copiesEnd = edgecopies::CopyRunEnds(incident, edges);
    for (std::int32_t i = 0; i < m; ++i) {
        std::int32_t a = edges[i].siteA;
        std::int32_t b = edges[i].siteB;
        // Edge i is the next entry of both its sites' lists; the partners follow
        // it, but for the copies of it right after it, whose pairs change nothing.
        std::int32_t pa = copiesEnd[std::size_t(next[a]++)];
        std::int32_t pb = copiesEnd[std::size_t(next[b]++)];
        std::int32_t ea = incident.End(a);
        std::int32_t eb = incident.End(b);
        while (pa < ea || pb < eb) {
            std::int32_t j;
            if (pb >= eb || (pa < ea && list[pa] < list[pb]))
                j = list[pa++];
            else
                j = list[pb++];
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
