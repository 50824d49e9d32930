// Every bit of Compute's and FindVertices' results on a fixed set of site lists,
// recorded once from the plain engine. Any change to the arithmetic, its order,
// or the build's floating-point flags shows up here.
#include "GoldenFormat.h"
#include "tests/engine/SimdPaths.h"

#include <gtest/gtest.h>

namespace {

std::string Bits(Vec2 v) { return Hex(v.x) + " " + Hex(v.y); }

std::string Bits(const EdgeRec& e)
{
    return Bits(e.a) + " " + Bits(e.b) + " " + std::to_string(e.siteA) + " " + std::to_string(e.siteB) + " "
        + std::to_string(e.kept);
}

using Golden = OnEverySimdPath;

TEST_P(Golden, EveryResultBitMatchesTheRecordedOne)
{
    std::vector<GoldenCase> cases = ReadGolden(TESSELO_GOLDEN_FILE);
    ASSERT_EQ(cases.size(), 20u) << "golden file missing or truncated: " << TESSELO_GOLDEN_FILE;
    std::size_t totalVertices = 0;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d;
        d.sites = c.sites;
        d.Compute();
        d.FindVertices();
        ASSERT_EQ(d.edges.size(), c.edges.size());
        for (std::size_t k = 0; k < c.edges.size(); ++k)
            ASSERT_EQ(Bits(d.edges[k]), Bits(c.edges[k])) << "edge " << k;
        ASSERT_EQ(d.areas.size(), c.areas.size());
        for (std::size_t k = 0; k < c.areas.size(); ++k)
            ASSERT_EQ(Hex(d.areas[k]), Hex(c.areas[k])) << "area " << k;
        ASSERT_EQ(d.vertices.size(), c.vertices.size());
        for (std::size_t k = 0; k < c.vertices.size(); ++k)
            ASSERT_EQ(Bits(d.vertices[k]), Bits(c.vertices[k])) << "vertex " << k;
        totalVertices += c.vertices.size();
    }
    EXPECT_GT(totalVertices, 0u) << "the golden set should exercise FindVertices";
}

INSTANTIATE_TEST_SUITE_P(Paths, Golden, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
