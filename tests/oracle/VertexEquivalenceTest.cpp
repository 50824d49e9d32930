// The vertex finder against the plain pair loop, bit for bit, on edge lists made
// to break its pruning: long edges over many grid cells among tiny ones, ends that
// just touch, pieces of one line far apart whose crossings are rounding noise,
// nearly parallel lines, coordinates it does not bound (NaN, infinite, huge, tiny),
// copies of one edge by the hundred (repeated sites) and the diagrams of every
// input family at thousands of edges.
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

// The edges Compute leaves for sites stacked on a few points: each stack gives
// one copy of an edge per site, in both orders of its ends, whose copies never
// cross each other and cross everything else alike.
Edges ComputedEdges(const sitelists::Sites& sites)
{
    Diagram d;
    d.sites = sites;
    d.Compute();
    return d.edges;
}

// Many sites on one pixel, as double-clicks there give, plus one other: a
// thousand copies of one edge.
Edges ManyOnOnePoint(Rng&)
{
    sitelists::Sites s(1500, Vec2 { 300.0, 200.0 });
    s.insert(s.begin() + 700, Vec2 { 700.0, 500.0 });
    return ComputedEdges(s);
}

// Stacks of sites on a few points among single sites, so that stacked copies
// meet single edges and each other's copies.
Edges StacksAmongSingles(Rng& rng)
{
    sitelists::Sites s = sitelists::Uniform(rng, 40);
    for (int stack = 0; stack < 6; ++stack) {
        Vec2 p { double(rng.Range(100, 900)), double(rng.Range(100, 650)) };
        for (int k = rng.Range(20, 60); k > 0; --k)
            s.insert(s.begin() + rng.Range(0, int(s.size())), p);
    }
    return ComputedEdges(s);
}

// Copies of two crossing edges in both orders of their ends, and single edges
// across them, shuffled: a copy's partners stand before and after it.
Edges CrossingStacks(Rng& rng)
{
    Vec2 ends[][2] = { { { 10.0, 10.0 }, { 610.3, 400.7 } }, { { 20.0, 390.0 }, { 590.1, 5.9 } } };
    Edges e;
    for (int k = 0; k < 600; ++k) {
        const Vec2* pair = ends[k % 2];
        bool reversed = rng.Range(0, 1) != 0;
        e.push_back(Edge(pair[reversed ? 1 : 0], pair[reversed ? 0 : 1], rng.Range(0, 15) != 0));
    }
    for (int k = 0; k < 150; ++k) {
        Vec2 a { rng.Real(0.0, 600.0), rng.Real(0.0, 400.0) };
        e.push_back(Edge(a, { a.x + rng.Real(-200.0, 200.0), a.y + rng.Real(-200.0, 200.0) }));
    }
    for (std::size_t k = e.size() - 1; k > 0; --k)
        std::swap(e[k], e[std::size_t(rng.Range(0, int(k)))]);
    return e;
}

// Copies of the same edge whose coordinates differ only in the sign of a zero,
// crossing axis-parallel edges through zero: equal values, other bits, and
// crossings whose zeros may carry either sign.
Edges SignedZeroCopies(Rng& rng)
{
    const double zeros[] = { 0.0, -0.0 };
    Edges e;
    for (int k = 0; k < 400; ++k) {
        double z0 = zeros[rng.Range(0, 1)], z1 = zeros[rng.Range(0, 1)];
        double l = -double(rng.Range(1, 5)), h = double(rng.Range(1, 5));
        switch (rng.Range(0, 3)) {
        case 0:
            e.push_back(Edge({ z0, l }, { z1, h }));
            break;
        case 1:
            e.push_back(Edge({ l, z0 }, { h, z1 }));
            break;
        case 2:
            e.push_back(Edge({ z0, z1 }, { h, h }));
            break;
        default:
            e.push_back(Edge({ l, l }, { z0, z1 }));
            break;
        }
    }
    return e;
}

// Pieces of a few lines, each piece repeated in both orders of its ends and
// followed by near copies an ulp off at one end: copies are one shape, near
// copies are not, and all lie on one line for the line index.
Edges CopiesAlongOneLine(Rng& rng)
{
    Edges e;
    for (int line = 0; line < 4; ++line) {
        Vec2 a { rng.Real(0.0, 300.0), rng.Real(0.0, 300.0) };
        double angle = rng.Real(0.0, 6.283185307179586);
        Vec2 d { 1000.0 * std::cos(angle), 1000.0 * std::sin(angle) };
        for (int k = 0; k < 40; ++k) {
            double s0 = rng.Real(0.0, 1.0);
            Vec2 from = Along(a, d, s0), to = Along(a, d, std::min(1.0, s0 + rng.Real(0.0, 0.2)));
            for (int copy = rng.Range(1, 8); copy > 0; --copy)
                e.push_back(rng.Range(0, 1) ? Edge(from, to) : Edge(to, from));
            Vec2 off { std::nextafter(to.x, 1e9), to.y };
            e.push_back(Edge(from, off));
        }
    }
    for (std::size_t k = e.size() - 1; k > 0; --k)
        std::swap(e[k], e[std::size_t(rng.Range(0, int(k)))]);
    return e;
}

// Copies of edges beyond the coordinate bound, which meet every other edge.
Edges WildCopies(Rng& rng)
{
    Edges e;
    for (int k = 0; k < 300; ++k) {
        Vec2 a { rng.Real(0.0, 100.0), rng.Real(0.0, 100.0) };
        e.push_back(Edge(a, { a.x + rng.Real(-30.0, 30.0), a.y + rng.Real(-30.0, 30.0) }));
        if (k % 3 == 0)
            e.push_back(k % 2 ? Edge({ -1e5, 50.0 }, { 1e5, 51.0 }) : Edge({ 1e5, 51.0 }, { -1e5, 50.0 }));
    }
    return e;
}

// No tame edge at all: edges beyond the coordinate bound, some of them copies,
// and edges of length zero, which only the wild ones meet.
Edges WildAndPointsOnly(Rng& rng)
{
    Edges e;
    for (int k = 0; k < 200; ++k) {
        Vec2 a { rng.Real(7e4, 8e4), rng.Real(7e4, 8e4) };
        if (k % 4 == 0)
            e.push_back(Edge(a, a));
        else if (k % 4 == 1)
            e.push_back(Edge({ 7e4, 7e4 }, { 8e4, 8e4 }));
        else
            e.push_back(Edge(a, { a.x + rng.Real(-3e3, 3e3), a.y + rng.Real(-3e3, 3e3) }));
    }
    return e;
}

// Stacked sites and copies of edges against the plain loop: a fault in how
// copies are told apart, how their partners are kept or when they are dropped
// shows here, and the first case is the input whose line index once held every
// nearly collinear pair.
TEST(VertexFinder, MatchesThePlainLoopOnStackedAndNearlyCollinearEdges)
{
    struct Case {
        const char* name;
        Edges (*make)(Rng&);
        std::size_t atLeast;
    } cases[] = {
        { "many on one point", ManyOnOnePoint, 0 },
        { "stacks among singles", StacksAmongSingles, 50 },
        { "crossing stacks", CrossingStacks, 20000 },
        { "signed zero copies", SignedZeroCopies, 5000 },
        { "copies along one line", CopiesAlongOneLine, 1 },
        { "wild copies", WildCopies, 20 },
        { "wild and points only", WildAndPointsOnly, 100 },
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : { 1, 2 }) {
            Rng rng { seed };
            Edges edges = c.make(rng);
            std::size_t found = 0;
            EXPECT_EQ(CompareFinders(edges, &found), "") << c.name << " seed " << seed;
            EXPECT_GE(found, c.atLeast) << c.name << " seed " << seed;
        }
    }
}

// The stacked edge is there a thousand times over, in both orders of its ends.
TEST(VertexFinder, ManyOnOnePointGivesCopiesOfOneEdge)
{
    Rng rng { 1 };
    Edges edges = ManyOnOnePoint(rng);
    ASSERT_EQ(edges.size(), 1500u);
    std::size_t reversed = 0;
    for (const EdgeRec& e : edges) {
        bool same = sitelists::Same(e.a, edges[0].a) && sitelists::Same(e.b, edges[0].b);
        bool swapped = sitelists::Same(e.a, edges[0].b) && sitelists::Same(e.b, edges[0].a);
        EXPECT_TRUE(same || swapped);
        reversed += swapped;
    }
    EXPECT_GT(reversed, 0u);
    EXPECT_LT(reversed, edges.size());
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
