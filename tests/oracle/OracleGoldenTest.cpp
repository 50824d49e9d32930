// The oracle must be the plain engine the golden file was recorded from.
#include "tests/engine/GoldenFormat.h"
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

namespace {

TEST(Oracle, ReproducesEveryBitOfTheGoldenFile)
{
    std::vector<GoldenCase> cases = ReadGolden(TESSELO_GOLDEN_FILE);
    ASSERT_EQ(cases.size(), 20u) << "golden file missing or truncated: " << TESSELO_GOLDEN_FILE;
    for (const GoldenCase& c : cases) {
        Diagram want;
        want.sites = c.sites;
        want.edges = c.edges;
        want.areas = c.areas;
        want.vertices = c.vertices;
        Diagram d;
        d.sites = c.sites;
        PlainCompute(d);
        PlainFindVertices(d);
        EXPECT_EQ(sitelists::FirstDifference(want, d), "") << c.name;
    }
}

} // namespace
