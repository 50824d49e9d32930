// The fast engine against the plain one, bit for bit, on every kind of input with
// repeated sites and near twins added: the ray selection searches a group of
// equal sites once and compares a site's near twins outside its bounds, and both
// must leave every result as the plain walk over all candidates gives it.
#include "tests/engine/SimdPaths.h"
#include "tests/oracle/OnEveryGenerator.h"
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/Repeats.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace sitelists;

// The sanitizer build runs the same inputs, smaller: the oracle is cubic.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSizes[] = { 1, 3, 10, 30 };
#else
constexpr int kSizes[] = { 1, 3, 10, 30, 70 };
#endif

using EveryGeneratorWithRepeats = OnEveryGenerator;

TEST_P(EveryGeneratorWithRepeats, FastEngineMatchesThePlainOneBitForBit)
{
    Rng rng { 0x2e9ea75 };
    for (const repeats::Variant& variant : repeats::Variants()) {
        for (int n : kSizes) {
            Sites sites = variant.apply(rng, Make().make(rng, n));
            std::string diff = CompareEngines(sites);
            ASSERT_EQ(diff, "") << Make().name << " with " << variant.name << " n=" << sites.size() << " sites "
                                << Listing(sites);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, EveryGeneratorWithRepeats, OnEveryGenerator::Params(), OnEveryGenerator::Name);

using RepeatedSites = OnEverySimdPath;

bool HasEdge(const Diagram& d, std::int32_t siteA, std::int32_t siteB)
{
    return std::any_of(
        d.edges.begin(), d.edges.end(), [&](const EdgeRec& e) { return e.siteA == siteA && e.siteB == siteB; });
}

// Twins among other sites: their own pair's candidate, which only the bounds'
// exceptions reach, is an edge, and so is every pair the plain engine keeps.
TEST_P(RepeatedSites, NearTwinsKeepTheEdgeBetweenThem)
{
    struct Case {
        const char* name;
        Vec2 twin;
    } cases[] = {
        { "1/65 apart", { 400.0 + 1.0 / 65.0, 300.0 } },
        { "a thousandth apart, slanted", { 400.0 + 0.0006, 300.0 - 0.0008 } },
        { "1e-9 apart", { 400.0, 300.0 + 1e-9 } },
        { "one ulp apart in x", { std::nextafter(400.0, 0.0), 300.0 } },
        { "one ulp apart in both", { std::nextafter(400.0, 1e9), std::nextafter(300.0, 0.0) } },
    };
    for (const Case& c : cases) {
        Rng rng { 5 };
        Sites sites = Uniform(rng, 30, 300, 500, 200, 400);
        sites.insert(sites.begin() + 7, { 400.0, 300.0 });
        sites.insert(sites.begin() + 19, c.twin);
        Diagram plain;
        plain.sites = sites;
        PlainCompute(plain);
        // Else the sites no longer show what they are here for.
        EXPECT_TRUE(HasEdge(plain, 7, 19)) << c.name;
        EXPECT_EQ(CompareEngines(sites), "") << c.name;
    }
}

// A site between two equal ones in index order sees them as two candidates, the
// same segment with its ends swapped, each tied within rounding with the other
// on every ray; inputs out of range in the same list walk their own rays.
TEST_P(RepeatedSites, GroupsSplitByTheRaySiteAndSitesOutOfRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Rng rng { 9 };
    Sites base = Uniform(rng, 40);
    struct Case {
        const char* name;
        Sites sites;
    } cases[] = {
        { "equal sites before and after the ray's site", { { 100.0, 100.0 }, { 300.0, 100.0 }, { 100.0, 100.0 } } },
        { "three of five equal, spread in index order",
            { { 500.0, 400.0 }, { 200.0, 200.0 }, { 500.0, 400.0 }, { 700.0, 100.0 }, { 500.0, 400.0 } } },
        { "a whole input repeated", Concat(base, base) },
        { "a NaN site and one far off among repeats",
            Concat(repeats::Copies(rng, base, 5, 1), { { nan, 3.0 }, { 1e6, 200.0 }, { 1e6, 200.0 } }) },
        { "a site beyond the bound beside twins",
            Concat(repeats::NearTwins(rng, base, 4, 1e-4), { { 9000.0, 300.0 }, { 300.0, -1e300 } }) },
        // The last site's rays once took its own group for the likely pick after
        // a run, from a test of an earlier site.
        { "a site one ulp from an equal pair",
            { { -0x1.7p+4, 0x1.1e4p+10 }, { -0x1.ccp+10, 0x1.158p+9 }, { -0x1.7p+4, 0x1.1e4p+10 },
                { -0x1.7000000000004p+4, 0x1.1e4p+10 } } },
        { "negative zero, zero and their twins",
            Concat(base, { { -0.0, 0.0 }, { 0.0, -0.0 }, { 0.0, 0.0 }, { 0x1p-1074, 0.0 }, { 5.0, 0.0 } }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareEngines(c.sites), "") << c.name;
}

// Sites stacked on one point give each neighbour a run of copies of one edge,
// which trimming passes over; the copies are still trimmed by every other edge
// of their sites, in the stack's index order and spread among other sites.
TEST_P(RepeatedSites, StackedCopiesAreTrimmedByTheirOtherEdges)
{
    Rng rng { 11 };
    Sites base = Uniform(rng, 25, 300, 600, 200, 500);
    Sites stacks = base;
    for (Vec2 p : { Vec2 { 450.0, 350.0 }, base[3], base[17] }) {
        for (int k = 0; k < 12; ++k)
            stacks.push_back(p);
    }
    struct Case {
        const char* name;
        Sites sites;
    } cases[] = {
        { "three stacks after the others", stacks },
        { "the same stacks spread in index order", repeats::Copies(rng, base, 3, 11) },
        { "a stack with one other site", Concat(Sites(40, Vec2 { 300.0, 200.0 }), { { 700.0, 500.0 } }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareEngines(c.sites), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Paths, RepeatedSites, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
