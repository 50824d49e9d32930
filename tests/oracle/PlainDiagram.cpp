#include "tests/oracle/PlainDiagram.h"

// The correctly rounded cosine and sine the golden file was recorded with.
#include "engine/Trig.h"

#include <cmath>
#include <limits>

namespace {

// The single-precision number nearest to pi/2, widened: every candidate is turned
// about 4.37e-8 radians past the exact perpendicular, and results depend on it.
constexpr double kQuarterTurn = 1.5707963705062866;
// 3.1415926 / 180, a little less than one degree.
constexpr double kRayStep = 0.017453292222222222;
constexpr double kHalf = 0.5;
constexpr double kCandidateLength = 1000.0;
constexpr double kRayLength = 1000.0;
constexpr double kNoCrossingYet = 100000.0;
constexpr int kRaysPerSite = 360;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::int32_t Count(std::size_t size) { return static_cast<std::int32_t>(size); }

double Dist(Vec2 u, Vec2 v)
{
    double dx = u.x - v.x;
    double dy = u.y - v.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Sign tells on which side of the line through m and n the point x lies; 0 on it.
double Side(Vec2 x, Vec2 m, Vec2 n) { return (x.y - m.y) * (m.x - n.x) + (m.x - x.x) * (m.y - n.y); }

void PlainRotateSegment(EdgeRec& segment, double angle);

EdgeRec MakeCandidate(const std::vector<Vec2>& sites, std::int32_t i, std::int32_t j)
{
    EdgeRec r;
    r.a = sites[i];
    r.b = sites[j];
    PlainRotateSegment(r, kQuarterTurn);
    double mx = (r.b.x + r.a.x) * kHalf;
    double my = (r.b.y + r.a.y) * kHalf;
    double dy = r.b.y - r.a.y;
    double dx = r.b.x - r.a.x;
    double len = std::sqrt(dy * dy + dx * dx);
    // Coincident sites give len 0, s infinite and all four coordinates NaN.
    double s = kCandidateLength / len;
    r.a.x = (r.a.x - mx) * s + mx;
    r.a.y = (r.a.y - my) * s + my;
    r.b.x = (r.b.x - mx) * s + mx;
    r.b.y = (r.b.y - my) * s + my;
    r.siteA = i;
    r.siteB = j;
    r.kept = 0;
    return r;
}

void MakeCandidates(const std::vector<Vec2>& sites, std::vector<EdgeRec>& scratch)
{
    std::int32_t n = Count(sites.size());
    for (std::int32_t i = 0; i < n - 1; ++i) {
        for (std::int32_t j = i + 1; j < n; ++j)
            scratch.push_back(MakeCandidate(sites, i, j));
    }
}

// Distance from s to where the ray s->e crosses candidate c. A ray that does not
// cross gives NaN, as does a NaN candidate: either way it loses dist < best.
double RayCrossing(Vec2 s, Vec2 e, const EdgeRec& c)
{
    double rdx = e.x - s.x;
    double rdy = e.y - s.y;
    double cdx = c.b.x - c.a.x;
    double cdy = c.b.y - c.a.y;
    double den = rdy * cdx - rdx * cdy;
    if (den == 0.0)
        return kNaN;
    double qx = s.x - c.a.x;
    double qy = s.y - c.a.y;
    double tc = (rdy * qx - rdx * qy) / den;
    double tr = (qx * cdy - qy * cdx) / den;
    if (tc < 0.0 || tc > 1.0 || tr < 0.0 || tr > 1.0)
        return kNaN;
    double px = tc * cdx + c.a.x;
    double py = tc * cdy + c.a.y;
    double ddy = s.y - py;
    double ddx = s.x - px;
    return std::sqrt(ddy * ddy + ddx * ddx);
}

void SelectByRays(const std::vector<Vec2>& sites, std::vector<EdgeRec>& scratch)
{
    double c1 = trig::Cos(kRayStep);
    double s1 = trig::Sin(kRayStep);
    std::int32_t n = Count(sites.size());
    std::int32_t count = Count(scratch.size());
    for (std::int32_t u = 0; u < n; ++u) {
        Vec2 s = sites[u];
        Vec2 e { s.x, s.y + kRayLength };
        for (int ray = 0; ray < kRaysPerSite; ++ray) {
            double best = kNoCrossingYet;
            std::int32_t bestIndex = -1;
            for (std::int32_t k = 0; k < count; ++k) {
                const EdgeRec& c = scratch[k];
                if (c.siteA != u && c.siteB != u)
                    continue;
                double dist = RayCrossing(s, e, c);
                if (dist < best) {
                    best = dist;
                    bestIndex = k;
                }
            }
            if (bestIndex != -1)
                scratch[bestIndex].kept = 1;
            // Each ray's end comes from the previous one, so the turns' rounding accumulates.
            double dx = e.x - s.x;
            double dy = e.y - s.y;
            e.x = (dx * c1 - dy * s1) + s.x;
            e.y = (dx * s1 + dy * c1) + s.y;
        }
    }
}

// Trims the copies in scratch where two edges of a common site cross. Every test
// reads the untrimmed edges; only the shortening test reads scratch, which carries
// what earlier pairs and rules wrote, so the pair and rule order matter.
void Trim(const std::vector<Vec2>& sites, const std::vector<EdgeRec>& edges, std::vector<EdgeRec>& scratch)
{
    std::int32_t n = Count(edges.size());
    for (std::int32_t i = 0; i < n - 1; ++i) {
        for (std::int32_t j = i + 1; j < n; ++j) {
            const EdgeRec& ei = edges[i];
            const EdgeRec& ej = edges[j];
            std::int32_t shared;
            if (ei.siteA == ej.siteA || ei.siteA == ej.siteB)
                shared = ei.siteA;
            else if (ei.siteB == ej.siteA || ei.siteB == ej.siteB)
                shared = ei.siteB;
            else
                continue;
            Vec2 s = sites[shared];

            double dxi = ei.b.x - ei.a.x;
            double dyi = ei.b.y - ei.a.y;
            double dxj = ej.b.x - ej.a.x;
            double dyj = ej.b.y - ej.a.y;
            double den = dxi * dyj - dyi * dxj;
            if (den == 0.0)
                continue;
            double gx = ej.a.x - ei.a.x;
            double gy = ej.a.y - ei.a.y;
            double t = (gx * dyj - gy * dxj) / den;
            double u = (gx * dyi - gy * dxi) / den;
            if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
                continue;
            Vec2 p { t * dxi + ei.a.x, t * dyi + ei.a.y };

            // The segment from the shared site to endpoint e crosses edge q.
            auto cutOff = [s](Vec2 e, const EdgeRec& q) {
                return Side(q.b, s, e) * Side(q.a, s, e) < 0.0 && Side(e, q.a, q.b) * Side(s, q.a, q.b) < 0.0;
            };
            EdgeRec& ri = scratch[i];
            EdgeRec& rj = scratch[j];
            if (cutOff(ei.a, ej) && Dist(p, ri.b) < Dist(ri.a, ri.b))
                ri.a = p;
            if (cutOff(ei.b, ej) && Dist(p, ri.a) < Dist(ri.a, ri.b))
                ri.b = p;
            if (cutOff(ej.a, ei) && Dist(p, rj.b) < Dist(rj.a, rj.b))
                rj.a = p;
            if (cutOff(ej.b, ei) && Dist(p, rj.a) < Dist(rj.a, rj.b))
                rj.b = p;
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

void PlainRotateSegment(EdgeRec& segment, double angle)
{
    double mx = (segment.a.x + segment.b.x) * kHalf;
    double my = (segment.a.y + segment.b.y) * kHalf;
    double c = trig::Cos(angle);
    double s = trig::Sin(angle);
    for (Vec2* p : { &segment.a, &segment.b }) {
        double dx = p->x - mx;
        double dy = p->y - my;
        p->x = mx + (c * dx - s * dy);
        p->y = my + (s * dx + c * dy);
    }
}

} // namespace

void PlainCompute(Diagram& diagram)
{
    std::vector<Vec2>& sites = diagram.sites;
    std::vector<EdgeRec>& edges = diagram.edges;
    std::vector<double>& areas = diagram.areas;
    edges.clear();
    std::vector<EdgeRec> scratch;
    MakeCandidates(sites, scratch);
    if (!sites.empty())
        SelectByRays(sites, scratch);
    for (const EdgeRec& candidate : scratch) {
        if (candidate.kept != 0)
            edges.push_back(candidate);
    }
    scratch.clear();
    scratch.insert(scratch.end(), edges.begin(), edges.end());
    Trim(sites, edges, scratch);
    std::int32_t m = Count(edges.size());
    for (std::int32_t k = 0; k < m; ++k)
        edges[k] = scratch[k];
    SumAreas(sites, edges, areas);
}

void PlainFindVertices(Diagram& diagram)
{
    const std::vector<EdgeRec>& edges = diagram.edges;
    std::vector<Vec2>& vertices = diagram.vertices;
    vertices.clear();
    std::int32_t count = Count(edges.size());
    if (count < 2)
        return;
    for (std::int32_t i = 0; i < count - 1; ++i) {
        if (edges[i].kept == 0)
            continue;
        for (std::int32_t j = i + 1; j < count; ++j) {
            if (edges[j].kept == 0)
                continue;
            Vec2 a1 = edges[i].a;
            Vec2 b1 = edges[i].b;
            Vec2 a2 = edges[j].a;
            Vec2 b2 = edges[j].b;
            double d1x = b1.x - a1.x;
            double d1y = b1.y - a1.y;
            double d2x = b2.x - a2.x;
            double d2y = b2.y - a2.y;
            double den = d2y * d1x - d1y * d2x;
            if (den == 0.0)
                continue;
            double gx = a2.x - a1.x;
            double gy = a2.y - a1.y;
            double t = (gx * d2y - gy * d2x) / den;
            double u = (gx * d1y - gy * d1x) / den;
            if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
                continue;
            vertices.push_back({ d1x * t + a1.x, d1y * t + a1.y });
        }
    }
}
