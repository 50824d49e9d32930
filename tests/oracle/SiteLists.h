#pragma once

// Site lists that stress the engine's shortcuts, and a bit-for-bit comparison of
// two engines' results. Shared by the equivalence tests, the long randomised
// run and the benchmarks, so that all of them draw the same kinds of input.

#include "engine/Diagram.h"
#include "engine/Trig.h"
#include "tests/oracle/PlainDiagram.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace sitelists {

// splitmix64: the same numbers on every machine and standard library.
struct Rng {
    std::uint64_t state;
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // Uniform in [lo, hi), with all 53 bits of a double.
    double Real(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) * 0x1p-53; }
};

using Sites = std::vector<Vec2>;

inline Sites Uniform(Rng& rng, int n, int x0 = 0, int x1 = 1023, int y0 = 0, int y1 = 767)
{
    Sites s;
    for (int i = 0; i < n; ++i)
        s.push_back({ double(rng.Range(x0, x1)), double(rng.Range(y0, y1)) });
    return s;
}

inline Sites UniformReal(Rng& rng, int n, double x0, double x1, double y0, double y1)
{
    Sites s;
    for (int i = 0; i < n; ++i)
        s.push_back({ rng.Real(x0, x1), rng.Real(y0, y1) });
    return s;
}

// A few tight clusters of integer sites.
inline Sites Clusters(Rng& rng, int n, int clusters, int radius)
{
    Sites s;
    std::vector<Vec2> centres = Uniform(rng, clusters, 100, 900, 100, 650);
    for (int i = 0; i < n; ++i) {
        Vec2 c = centres[i % clusters];
        s.push_back({ c.x + rng.Range(-radius, radius), c.y + rng.Range(-radius, radius) });
    }
    return s;
}

inline Sites Lattice(int cols, int rows, int x0, int y0, int step)
{
    Sites s;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            s.push_back({ double(x0 + c * step), double(y0 + r * step) });
    }
    return s;
}

// Inserts `times` more copies of `copies` randomly chosen sites at random places.
inline Sites WithCopies(Rng& rng, Sites s, int copies, int times)
{
    if (s.empty())
        return s;
    for (int k = 0; k < copies; ++k) {
        Vec2 p = s[rng.Range(0, int(s.size()) - 1)];
        for (int t = 0; t < times; ++t)
            s.insert(s.begin() + rng.Range(0, int(s.size())), p);
    }
    return s;
}

// Runs of sites on lines, horizontal, vertical and slanted, plus a few strays.
inline Sites CollinearRuns(Rng& rng, int runs, int length)
{
    Sites s;
    for (int r = 0; r < runs; ++r) {
        int x = rng.Range(50, 700), y = rng.Range(50, 600);
        int dx = rng.Range(-2, 2) * 7, dy = rng.Range(-2, 2) * 5;
        if (dx == 0 && dy == 0)
            dx = 11;
        for (int k = 0; k < length; ++k)
            s.push_back({ double(x + k * dx), double(y + k * dy) });
    }
    Sites strays = Uniform(rng, runs);
    s.insert(s.end(), strays.begin(), strays.end());
    return s;
}

inline Sites Concat(Sites a, const Sites& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Sites Shuffled(Rng& rng, Sites s)
{
    for (std::size_t k = s.size(); k > 1; --k)
        std::swap(s[k - 1], s[std::size_t(rng.Range(0, int(k) - 1))]);
    return s;
}

// The unit direction of ray `ray` of a site at s, its end turned step by step
// from straight up as the rays are.
inline Vec2 RayDirection(Vec2 s, int ray)
{
    const double c = trig::Cos(0.017453292222222222);
    const double sn = trig::Sin(0.017453292222222222);
    Vec2 e { s.x, s.y + 1000.0 };
    for (int k = 0; k < ray; ++k) {
        double dx = e.x - s.x;
        double dy = e.y - s.y;
        e.x = (dx * c - dy * sn) + s.x;
        e.y = (dx * sn + dy * c) + s.y;
    }
    return { (e.x - s.x) / 1000.0, (e.y - s.y) / 1000.0 };
}

// Groups of sites that put a vertex of the first site's cell on one of its rays:
// two sites mirror each other across the ray's line, so the ray meets both their
// bisectors at one point X. Every third group is just that, with the upright
// first ray and integer sites, which makes the tie exact. The others add a site on
// the ray's line just inside or outside the circle about X through the other
// three; inside, it cuts a tiny edge across the ray, which only that ray crosses.
inline Sites RayThroughVertex(Rng& rng, int n)
{
    Sites s;
    for (int k = 0; int(s.size()) + 4 <= n; ++k) {
        Vec2 c { double(rng.Range(100, 900)), double(rng.Range(100, 650)) };
        double along = rng.Range(6, 40);
        double across = rng.Range(3, 40);
        Vec2 r = k % 3 == 0 ? Vec2 { 0.0, 1.0 } : RayDirection(c, rng.Range(0, 359));
        s.push_back(c);
        s.push_back({ c.x + along * r.x - across * r.y, c.y + along * r.y + across * r.x });
        s.push_back({ c.x + along * r.x + across * r.y, c.y + along * r.y - across * r.x });
        if (k % 3 != 0) {
            double d = (along * along + across * across) / (2.0 * along);
            double inside = std::pow(10.0, -rng.Range(0, 5)) * (rng.Range(0, 3) == 0 ? -1.0 : 1.0);
            s.push_back({ c.x + (2.0 * d - inside) * r.x, c.y + (2.0 * d - inside) * r.y });
        }
    }
    Sites rest = Uniform(rng, n - int(s.size()));
    return Concat(s, rest);
}

// Sites ringed by regular polygons of 3 to 8 sites: cells with few edges, each
// crossed by long runs of rays.
inline Sites PolygonRings(Rng& rng, int n)
{
    const double turn = 6.283185307179586;
    Sites s;
    while (int(s.size()) < n) {
        Vec2 c { double(rng.Range(150, 850)), double(rng.Range(150, 600)) };
        int k = rng.Range(3, 8);
        double radius = rng.Range(15, 150);
        double phase = rng.Real(0.0, turn);
        s.push_back(c);
        for (int i = 0; i < k && int(s.size()) < n; ++i) {
            double a = phase + i * turn / k;
            s.push_back({ c.x + radius * std::cos(a), c.y + radius * std::sin(a) });
        }
    }
    return s;
}

// Integer sites evenly round a circle: every site is on the hull, and most of
// each one's rays cross nothing.
inline Sites Circle(Rng& rng, int n)
{
    Sites s;
    double radius = rng.Range(40, 360);
    for (int i = 0; i < n; ++i) {
        double a = i * 6.283185307179586 / n;
        s.push_back({ std::round(512.0 + radius * std::cos(a)), std::round(384.0 + radius * std::sin(a)) });
    }
    return s;
}

// Rows shifted by half a step: vertices where three cells meet, tied or nearly.
inline Sites HexLattice(Rng& rng, int n)
{
    int side = std::max(1, int(std::sqrt(double(n))));
    int step = 2 * rng.Range(2, 30);
    int rise = int(std::lround(step * 0.8660254037844386));
    Sites s;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c)
            s.push_back({ double(100 + c * step + (r % 2) * step / 2), double(80 + r * rise) });
    }
    return Shuffled(rng, s);
}

// Runs of sites on slanted lines, each nudged off the line by a few 1/32 of a
// pixel: candidates of one site nearly parallel to each other and to its rays.
inline Sites NearlyCollinear(Rng& rng, int n)
{
    Sites s;
    while (int(s.size()) < n) {
        Vec2 p { rng.Real(100.0, 900.0), rng.Real(100.0, 650.0) };
        Vec2 d = RayDirection(p, rng.Range(0, 359));
        double spacing = rng.Range(2, 25);
        for (int k = 0; k < 9 && int(s.size()) < n; ++k) {
            double off = rng.Range(-2, 2) / 32.0;
            s.push_back({ p.x + k * spacing * d.x - off * d.y, p.y + k * spacing * d.y + off * d.x });
        }
    }
    return s;
}

struct Generator {
    const char* name;
    std::function<Sites(Rng&, int)> make;
};

// Every kind of input the equivalence tests draw, each for a requested size n.
inline std::vector<Generator> Generators()
{
    return {
        { "uniform", [](Rng& r, int n) { return Uniform(r, n); } },
        { "uniform-real", [](Rng& r, int n) { return UniformReal(r, n, 0.0, 1024.0, 0.0, 768.0); } },
        { "clusters", [](Rng& r, int n) { return Clusters(r, n, 1 + n / 40, 12); } },
        { "one-tight-cluster", [](Rng& r, int n) { return Clusters(r, n, 1, 4 + n / 10); } },
        { "coincident-pairs", [](Rng& r, int n) { return WithCopies(r, Uniform(r, n - n / 5), n / 10, 1); } },
        { "coincident-triples", [](Rng& r, int n) { return WithCopies(r, Uniform(r, n - n / 4), n / 8, 2); } },
        { "collinear-runs", [](Rng& r, int n) { return CollinearRuns(r, 1 + n / 12, 11); } },
        { "lattice",
            [](Rng& r, int n) {
                int side = std::max(1, int(std::sqrt(double(n))));
                int step = r.Range(3, 60);
                return Shuffled(r, Lattice(side, side, r.Range(0, 200), r.Range(0, 200), step));
            } },
        { "lattice-in-order",
            [](Rng& r, int n) {
                int side = std::max(1, int(std::sqrt(double(n))));
                return Lattice(side, side + 1, 40, 30, r.Range(5, 40));
            } },
        { "lattice-and-uniform",
            [](Rng& r, int n) { return Concat(Lattice(5, 5, 200, 200, 100), Uniform(r, std::max(0, n - 25))); } },
        { "below-canvas", [](Rng& r, int n) { return Uniform(r, n, 0, 1023, -600, 300); } },
        { "far-right", [](Rng& r, int n) { return Uniform(r, n, 800, 3000, 0, 767); } },
        { "far-apart-groups",
            [](Rng& r, int n) {
                return Concat(Uniform(r, n / 2, 0, 200, 0, 200), Uniform(r, n - n / 2, 2300, 2900, 400, 700));
            } },
        { "wide-spread", [](Rng& r, int n) { return Uniform(r, n, -2000, 3000, -2000, 3000); } },
        { "wide-spread-real", [](Rng& r, int n) { return UniformReal(r, n, -2000.0, 3000.0, -2000.0, 3000.0); } },
        { "ray-through-vertex", [](Rng& r, int n) { return RayThroughVertex(r, n); } },
        { "polygon-rings", [](Rng& r, int n) { return PolygonRings(r, n); } },
        { "circle", [](Rng& r, int n) { return Circle(r, n); } },
        { "hex-lattice", [](Rng& r, int n) { return HexLattice(r, n); } },
        { "nearly-collinear", [](Rng& r, int n) { return NearlyCollinear(r, n); } },
    };
}

// gtest prints a parameter by this; the name is what a reader needs.
inline void PrintTo(const Generator& g, std::ostream* os) { *os << g.name; }

inline std::string Hex(double v)
{
    char buf[19];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
    return buf;
}

inline bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
inline bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
inline bool Same(const EdgeRec& a, const EdgeRec& b)
{
    return Same(a.a, b.a) && Same(a.b, b.b) && a.siteA == b.siteA && a.siteB == b.siteB && a.kept == b.kept;
}

inline std::string Show(Vec2 v) { return "(" + Hex(v.x) + " " + Hex(v.y) + ")"; }
inline std::string Show(const EdgeRec& e)
{
    return Show(e.a) + Show(e.b) + " " + std::to_string(e.siteA) + "-" + std::to_string(e.siteB) + " kept "
        + std::to_string(e.kept);
}

// The first difference between two diagrams' results, or "" when every bit agrees.
inline std::string FirstDifference(const Diagram& want, const Diagram& got)
{
    if (want.edges.size() != got.edges.size())
        return "edge count " + std::to_string(want.edges.size()) + " vs " + std::to_string(got.edges.size());
    for (std::size_t k = 0; k < want.edges.size(); ++k) {
        if (!Same(want.edges[k], got.edges[k]))
            return "edge " + std::to_string(k) + ": " + Show(want.edges[k]) + " vs " + Show(got.edges[k]);
    }
    if (want.areas.size() != got.areas.size())
        return "area count " + std::to_string(want.areas.size()) + " vs " + std::to_string(got.areas.size());
    for (std::size_t k = 0; k < want.areas.size(); ++k) {
        if (!Same(want.areas[k], got.areas[k]))
            return "area " + std::to_string(k) + ": " + Hex(want.areas[k]) + " vs " + Hex(got.areas[k]);
    }
    if (want.vertices.size() != got.vertices.size())
        return "vertex count " + std::to_string(want.vertices.size()) + " vs " + std::to_string(got.vertices.size());
    for (std::size_t k = 0; k < want.vertices.size(); ++k) {
        if (!Same(want.vertices[k], got.vertices[k]))
            return "vertex " + std::to_string(k) + ": " + Show(want.vertices[k]) + " vs " + Show(got.vertices[k]);
    }
    return "";
}

// Runs the plain and the fast engine, Compute then FindVertices, on the same
// sites, and returns their first difference.
inline std::string CompareEngines(const Sites& sites)
{
    Diagram plain;
    plain.sites = sites;
    PlainCompute(plain);
    PlainFindVertices(plain);
    Diagram fast;
    fast.sites = sites;
    fast.Compute();
    fast.FindVertices();
    return FirstDifference(plain, fast);
}

} // namespace sitelists
