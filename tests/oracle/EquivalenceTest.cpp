// The fast engine against the plain one, bit for bit, on inputs chosen to break
// its shortcuts: ties, coincident and collinear sites, lattices, sites off the
// canvas and far apart, and inputs outside the range its bounds were derived for.
#include "tests/engine/SimdPaths.h"
#include "tests/oracle/OnEveryGenerator.h"
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

using namespace sitelists;

Sites Shifted(Sites s, double dx, double dy)
{
    for (Vec2& p : s)
        p = { p.x + dx, p.y + dy };
    return s;
}

Sites Scaled(Sites s, double k)
{
    for (Vec2& p : s)
        p = { p.x * k, p.y * k };
    return s;
}

// The sanitizer build runs the same inputs, fewer and smaller: the oracle is cubic.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSizes[] = { 0, 1, 2, 3, 4, 7, 12, 25, 45, 80 };
#else
constexpr int kSizes[] = { 0, 1, 2, 3, 4, 7, 12, 25, 45, 80, 120 };
#endif

using EveryGenerator = OnEveryGenerator;

TEST_P(EveryGenerator, FastEngineMatchesThePlainOneBitForBit)
{
    Rng rng { 0x7e55e10 };
    for (int n : kSizes) {
        // Two draws of each size, one of the largest: the oracle's cost is cubic.
        int rounds = n == kSizes[std::size(kSizes) - 1] ? 1 : 2;
        for (int round = 0; round < rounds; ++round) {
            Sites sites = Make().make(rng, n);
            std::string diff = CompareEngines(sites);
            ASSERT_EQ(diff, "") << Make().name << " n=" << sites.size() << " sites " << Listing(sites);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, EveryGenerator, OnEveryGenerator::Params(), OnEveryGenerator::Name);

using Equivalence = OnEverySimdPath;

TEST_P(Equivalence, LargeUniformAndLatticeInputs)
{
    Rng rng { 42 };
#if defined(__SANITIZE_ADDRESS__)
    int n = 120;
#else
    int n = 300;
#endif
    EXPECT_EQ(CompareEngines(Uniform(rng, n)), "");
    EXPECT_EQ(CompareEngines(Shuffled(rng, Lattice(12, 11, 100, 80, 47))), "");
}

// Inputs outside the pruning's derived range go the exhaustive way; they must
// agree all the same.
TEST_P(Equivalence, InputsOutsideTheBoundedRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Rng rng { 7 };
    Sites base = Uniform(rng, 12);
    struct Case {
        const char* name;
        Sites sites;
    } cases[] = {
        { "two sites 0.01 apart", Concat(base, { { 300.0, 300.0 }, { 300.01, 300.0 } }) },
        { "sites one ulp apart", Concat(base, { { 400.0, 200.0 }, { std::nextafter(400.0, 500.0), 200.0 } }) },
        { "a NaN site", Concat(base, { { nan, 100.0 } }) },
        { "an infinite site", Concat(base, { { 100.0, inf } }) },
        { "a site at 1e6", Concat(base, { { 1e6, 200.0 } }) },
        { "a site at -1e300", Concat(base, { { 200.0, -1e300 } }) },
        { "just inside the bound", Concat(base, { { 8192.0, -8192.0 } }) },
        { "negative zero beside zero", Concat(base, { { -0.0, 0.0 }, { 0.0, -0.0 }, { 5.0, 0.0 } }) },
        { "all sites equal", Sites(9, Vec2 { 512.0, 384.0 }) },
        { "two sites farther than 2000 apart", { { 0.0, 0.0 }, { 2001.0, 0.0 } } },
        { "two sites exactly 2000 apart", { { 0.0, 100.0 }, { 2000.0, 100.0 } } },
        { "sites 1/64 apart", Concat(base, { { 600.0, 600.0 }, { 600.015625, 600.0 } }) },
        // Sites beyond the bound among themselves, near and far from the canvas,
        // up to and beyond the far box's range (2^50), where ends round to 1/4
        // and more.
        { "a crowd just beyond the bound", Concat(base, Shifted(Uniform(rng, 14, 0, 300, 0, 300), 8100.0, 8000.0)) },
        { "a crowd beside the canvas beyond the bound", Concat(base, Shifted(Uniform(rng, 10), -8600.0, 0.0)) },
        { "sites 1e9 out, 400 px apart", Shifted(Lattice(4, 3, 0, 0, 400), 1e9, -1e9) },
        { "sites 1e15 out, 300 px apart", Shifted(Lattice(4, 3, 0, 0, 300), 1e15, 1e15) },
        { "sites 2^52 out, 1000 px apart", Shifted(Lattice(3, 3, 0, 0, 1000), 0x1p52, 0.0) },
        { "sites 1e20 out, 1e6 px apart", Shifted(Lattice(3, 3, 0, 0, 1000000), -1e20, 1e20) },
        { "a lattice beyond the bound", Shifted(Lattice(7, 6, 0, 0, 37), 9000.0, -9500.0) },
        { "a wide crowd beyond the bound", Shifted(Uniform(rng, 40), 12000.0, 0.0) },
        { "sparse sites beyond the bound, 1999 px apart", Shifted(Lattice(3, 2, 0, 0, 1999), 20000.0, -30000.0) },
        { "the canvas times 10^6", Scaled(Uniform(rng, 20), 1e6) },
        { "twins beyond the bound", Concat(base, { { 9000.0, 9000.0 }, { 9000.001, 9000.0 }, { 9000.0, 9010.0 } }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareEngines(c.sites), "") << c.name;
}

// A ray that passes less than 1e-6 px beyond the end of the candidate the rays
// before it pick, and goes on to a candidate that no other ray of any site picks:
// ray 152 of site 3 beyond the b end of 1-3 onto 2-3, and ray 131 of site 1
// beyond the a end of 1-2 onto 0-1. Rays settled as a run must stop short of such
// a ray, however slightly its crossing falls outside the candidate.
TEST_P(Equivalence, RayJustBeyondTheEndOfTheCandidateBeforeIt)
{
    struct Case {
        const char* name;
        Sites sites;
        // The candidate only that ray picks.
        std::int32_t siteA;
        std::int32_t siteB;
    } cases[] = {
        { "beyond the b end", { { 75.0, 1023.0 }, { 913.5142162, 937.0 }, { 185.0, 150.0 }, { 724.0, 1110.0 } }, 2, 3 },
        { "beyond the a end", { { 461.0, 76.0 }, { 1091.0, 1372.0 }, { 1125.121878, 576.0 }, { 19.0, 1417.0 } }, 0, 1 },
    };
    for (const Case& c : cases) {
        Diagram plain;
        plain.sites = c.sites;
        PlainCompute(plain);
        // Else the sites no longer show what they are here for.
        EXPECT_TRUE(std::any_of(plain.edges.begin(), plain.edges.end(), [&](const EdgeRec& e) {
            return e.siteA == c.siteA && e.siteB == c.siteB;
        })) << c.name;
        EXPECT_EQ(CompareEngines(c.sites), "") << c.name;
    }
}

// FindVertices reads whatever edges holds, not only what Compute leaves there.
TEST_P(Equivalence, VerticesOfHandMadeEdgeLists)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto edge = [](double ax, double ay, double bx, double by, int kept) {
        EdgeRec e;
        e.a = { ax, ay };
        e.b = { bx, by };
        e.kept = kept;
        return e;
    };
    std::vector<EdgeRec> cases[] = {
        // Ends meeting exactly, a crossing, a parallel pair, a collinear overlap.
        { edge(0, 0, 10, 0, 1), edge(10, 0, 10, 10, 1), edge(5, -5, 5, 5, 1), edge(0, 1, 10, 1, 1),
            edge(2, 0, 20, 0, 1) },
        // Records with kept 0 take part in nothing; NaN and infinite ends.
        { edge(0, 0, 10, 10, 0), edge(0, 10, 10, 0, 1), edge(nan, 0, 5, 5, 1), edge(0, 0, 1e308, 1e308, 1),
            edge(0, 10, 10, 0, 1), edge(-1e-300, 0, 1e-300, 0, 1), edge(0, -1e-300, 0, 1e-300, 1) },
        // Nearly collinear segments far apart, whose den is rounding noise.
        { edge(0, 0, 100, 1e-7, 1), edge(300, 3e-7, 400, 4e-7, 1), edge(1000, 1e-6, 1100, 1.1e-6, 1),
            edge(0, 0, 100, 1e-7 + 1e-22, 1) },
    };
    // Both vertex finders on the same edges; the first difference, and how many
    // vertices the plain one found.
    auto compare = [](const std::vector<EdgeRec>& edges, std::size_t& found) {
        Diagram plain;
        plain.edges = edges;
        PlainFindVertices(plain);
        Diagram fast;
        fast.edges = edges;
        fast.FindVertices();
        found = plain.vertices.size();
        return FirstDifference(plain, fast);
    };
    std::size_t found = 0;
    for (std::vector<EdgeRec>& edges : cases)
        EXPECT_EQ(compare(edges, found), "");
    // The same on many random short segments, where ends often touch.
    Rng rng { 11 };
    std::vector<EdgeRec> random;
    for (int k = 0; k < 400; ++k) {
        double x = rng.Range(0, 60), y = rng.Range(0, 60);
        random.push_back(edge(x, y, x + rng.Range(-9, 9), y + rng.Range(-9, 9), k % 7 != 0));
    }
    EXPECT_EQ(compare(random, found), "");
    EXPECT_GT(found, 100u);
}

INSTANTIATE_TEST_SUITE_P(Paths, Equivalence, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
