// The vertex finder against the plain pair loop, bit for bit, on edge lists made
// to break its pruning: long edges over many grid cells among tiny ones, ends that
// just touch, pieces of one line far apart whose crossings are rounding noise,
// nearly parallel lines, coordinates it does not bound (NaN, infinite, huge, tiny)
// and the diagrams of every input family at thousands of edges.
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/SiteFamilies.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using sitelists::Rng;

using Edges = std::vector<EdgeRec>;

EdgeRec Edge(Vec2 a, Vec2 b, int kept = 1)
{
    EdgeRec e;
    e.a = a;
    e.b = b;
    e.kept = kept;
    return e;
}

// Both finders on the same edges: the first difference, and how many vertices
// the plain one found.
std::string CompareFinders(const Edges& edges, std::size_t* found = nullptr)
{
    Diagram plain;
    plain.edges = edges;
    PlainFindVertices(plain);
    Diagram fast;
    fast.edges = edges;
    fast.FindVertices();
    if (found)
        *found = plain.vertices.size();
    return sitelists::FirstDifference(plain, fast);
}

// A point on the segment at parameter s, rounded as any computed point is.
Vec2 Along(Vec2 a, Vec2 d, double s) { return { a.x + d.x * s, a.y + d.y * s }; }

// Thousands of segments one to three pixels long, so that grid cells are small,
// and a few hundred 1000 px ones at every angle crossing hundreds of cells each.
Edges LongAmongTiny(Rng& rng)
{
    Edges e;
    for (int k = 0; k < 3000; ++k) {
        Vec2 a { rng.Real(0.0, 1024.0), rng.Real(0.0, 768.0) };
        e.push_back(Edge(a, { a.x + rng.Real(-2.0, 2.0), a.y + rng.Real(-2.0, 2.0) }));
    }
    for (int k = 0; k < 300; ++k) {
        Vec2 m { rng.Real(0.0, 1024.0), rng.Real(0.0, 768.0) };
        double a = rng.Real(0.0, 3.141592653589793);
        Vec2 h { 500.0 * std::cos(a), 500.0 * std::sin(a) };
        e.insert(e.begin() + rng.Range(0, int(e.size())), Edge({ m.x - h.x, m.y - h.y }, { m.x + h.x, m.y + h.y }));
    }
    return e;
}

// Axis-parallel and diagonal unit steps on a lattice: ends that meet exactly (t or
// u exactly 0 or 1), T-junctions, overlaps, and ends on whole and half pixels,
// where grid cell borders of a unit-sized grid fall.
Edges LatticeSteps(Rng& rng)
{
    Edges e;
    for (int k = 0; k < 2500; ++k) {
        Vec2 a { rng.Range(0, 40) * 0.5, rng.Range(0, 40) * 0.5 };
        int dx = rng.Range(-2, 2), dy = rng.Range(-2, 2);
        e.push_back(Edge(a, { a.x + dx, a.y + dy }, rng.Range(0, 9) != 0));
    }
    return e;
}

// Pieces of a few long lines at awkward slopes, overlapping and far apart. Their
// ends are rounded off the line, so den is rounding noise and so are t and u: the
// plain loop lists crossings of pieces hundreds of pixels apart.
Edges PiecesOfOneLine(Rng& rng)
{
    Edges e;
    for (int line = 0; line < 12; ++line) {
        Vec2 a { rng.Real(0.0, 300.0), rng.Real(0.0, 300.0) };
        double angle = rng.Real(0.0, 6.283185307179586);
        Vec2 d { 1000.0 * std::cos(angle), 1000.0 * std::sin(angle) };
        for (int k = 0; k < 60; ++k) {
            double s0 = rng.Real(0.0, 1.0);
            double s1 = std::min(1.0, s0 + rng.Real(0.0, 0.05));
            e.push_back(Edge(Along(a, d, s0), Along(a, d, s1)));
        }
    }
    return e;
}

// Pieces of lines whose directions have short binary expansions, (2^19 - k, k) and
// their mirror images, and of nearly level lines: direction angles on the line
// index's cell borders and at its wrap-around, where pieces of one line fall on
// both sides.
Edges PiecesOfLinesOnAngleBorders(Rng& rng)
{
    Edges e;
    for (int line = 0; line < 8; ++line) {
        double k = rng.Range(1, 1 << 19);
        double scale = 1000.0 / 524288.0;
        Vec2 d { (524288.0 - k) * scale, k * scale };
        if (line % 2)
            d.x = -d.x;
        Vec2 a { rng.Real(0.0, 300.0), rng.Real(0.0, 300.0) };
        for (int n = 0; n < 150; ++n) {
            double s0 = rng.Real(0.0, 1.0);
            double s1 = std::min(1.0, s0 + rng.Real(0.0, 0.05));
            Vec2 from = Along(a, d, s0), to = Along(a, d, s1);
            // Level, with ends jittered by an ulp or so: whether a piece points a
            // little up or a little down is left to chance.
            if (line < 3) {
                from.y = a.y + rng.Real(-3e-14, 3e-14);
                to.y = a.y + rng.Real(-3e-14, 3e-14);
            }
            e.push_back(Edge(from, to));
        }
    }
    return e;
}

// Pairs where the second edge starts a few ulps beyond the end of the first and
// heads away from it, so that the two boxes are apart by about as much; rounding
// lets some of these pairs pass.
Edges EndsAHairApart(Rng& rng)
{
    Edges e;
    for (int k = 0; k < 1500; ++k) {
        Vec2 a { rng.Real(0.0, 1000.0), rng.Real(0.0, 700.0) };
        Vec2 d { rng.Real(1.0, 40.0), rng.Real(1.0, 40.0) };
        Vec2 b { a.x + d.x, a.y + d.y };
        Vec2 c = Along(b, d, rng.Real(-3e-16, 3e-16));
        e.push_back(Edge(a, b));
        e.push_back(Edge(c, { c.x + rng.Real(0.0, 30.0), c.y + rng.Real(0.0, 30.0) }));
    }
    return e;
}

// Lines nearly parallel to each other, by angles from 1e-3 down to 1e-15 rad, and
// offset from each other by amounts around the line index's tolerances.
Edges NearlyParallel(Rng& rng)
{
    Edges e;
    for (int k = 0; k < 600; ++k) {
        double angle = std::pow(10.0, -rng.Range(3, 15)) * (rng.Range(0, 1) ? 1.0 : -1.0);
        // Around 0 and around a half turn, where the index wraps.
        double base = rng.Range(0, 2) * 1.5707963267948966 + rng.Range(0, 1) * 1e-7;
        double offset = rng.Range(0, 3) == 0 ? 0.0 : std::pow(2.0, -rng.Range(0, 40));
        Vec2 m { 200.0 + rng.Range(0, 600), 300.0 + offset };
        Vec2 h { 300.0 * std::cos(base + angle), 300.0 * std::sin(base + angle) };
        e.push_back(Edge({ m.x - h.x, m.y - h.y }, { m.x + h.x, m.y + h.y }));
    }
    return e;
}

// Coordinates outside the range the pruning is proved for, mixed into ordinary
// short edges: each of them must still meet every other edge.
Edges UnboundedCoordinates(Rng& rng)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double odd[] = { nan, inf, -inf, 1e300, -1e300, 7e4, -7e4, 0x1p16, 1e-310, 5e-324, 0.0, -0.0 };
    Edges e;
    for (int k = 0; k < 1500; ++k) {
        Vec2 a { rng.Real(0.0, 100.0), rng.Real(0.0, 100.0) };
        Vec2 b { a.x + rng.Real(-30.0, 30.0), a.y + rng.Real(-30.0, 30.0) };
        if (k % 25 == 0) {
            double* c[] = { &a.x, &a.y, &b.x, &b.y };
            *c[rng.Range(0, 3)] = odd[rng.Range(0, int(std::size(odd)) - 1)];
        }
        if (k % 40 == 7)
            b = { a.x + rng.Real(-1e-300, 1e-300), a.y + rng.Real(-1e-300, 1e-300) };
        if (k % 40 == 9)
            b = a;
        e.push_back(Edge(a, b, k % 31 != 0));
    }
    return e;
}

TEST(VertexFinder, MatchesThePlainLoopOnEdgeListsMadeToBreakThePruning)
{
    struct Case {
        const char* name;
        Edges (*make)(Rng&);
        // Fewer crossings than this and the list no longer shows what it is for.
        std::size_t atLeast;
    } cases[] = {
        { "long among tiny", LongAmongTiny, 5000 },
        { "lattice steps", LatticeSteps, 5000 },
        { "pieces of one line", PiecesOfOneLine, 100 },
        { "pieces of lines on angle borders", PiecesOfLinesOnAngleBorders, 100 },
        { "ends a hair apart", EndsAHairApart, 100 },
        { "nearly parallel", NearlyParallel, 100 },
        { "unbounded coordinates", UnboundedCoordinates, 500 },
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : { 1, 2, 3 }) {
            Rng rng { seed };
            std::size_t found = 0;
            EXPECT_EQ(CompareFinders(c.make(rng), &found), "") << c.name << " seed " << seed;
            EXPECT_GE(found, c.atLeast) << c.name << " seed " << seed;
        }
    }
}

// Pieces of one line must meet even where they are far apart: the plain loop lists
// crossings of pieces farther apart than any grid cell reaches, which only the line
// index finds.
TEST(VertexFinder, CrossingsOfFarApartPiecesOfOneLineAreListed)
{
    for (auto make : { PiecesOfOneLine, PiecesOfLinesOnAngleBorders }) {
        Rng rng { 5 };
        Edges edges = make(rng);
        std::size_t far = 0;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            for (std::size_t j = i + 1; j < edges.size(); ++j) {
                const EdgeRec& p = edges[i];
                const EdgeRec& q = edges[j];
                double gap = std::max({ std::min(q.a.x, q.b.x) - std::max(p.a.x, p.b.x),
                    std::min(p.a.x, p.b.x) - std::max(q.a.x, q.b.x), std::min(q.a.y, q.b.y) - std::max(p.a.y, p.b.y),
                    std::min(p.a.y, p.b.y) - std::max(q.a.y, q.b.y) });
                Diagram pair;
                pair.edges = { p, q };
                PlainFindVertices(pair);
                if (gap > 10.0 && !pair.vertices.empty())
                    ++far;
            }
        }
        EXPECT_GT(far, 5u);
        EXPECT_EQ(CompareFinders(edges), "");
    }
}

// The edges Compute leaves for every kind of input, at up to a few thousand
// edges: the finder sees what the program gives it.
TEST(VertexFinder, MatchesThePlainLoopOnComputedDiagrams)
{
    std::vector<sitelists::Generator> generators = sitelists::Generators();
    for (const sitefamilies::Family& f : sitefamilies::Families())
        generators.push_back(f.generator);
    for (const sitelists::Generator& g : generators) {
        Rng rng { 99 };
        Diagram d;
        d.sites = g.make(rng, 700);
        d.Compute();
        EXPECT_EQ(CompareFinders(d.edges), "") << g.name;
    }
}

} // namespace
