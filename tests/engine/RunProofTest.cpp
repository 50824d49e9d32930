// The walk's run proof on a run whose first ray was picked in full: that
// crossing point has not been tested yet, and a site that blocks it alone must
// end the run however clear the run's last point is.
#include "engine/rays/SiteWalk.h"
#include "tests/engine/SimdPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rays {
namespace {

    // Reaches the walk's proof of a run.
    struct SiteWalkProbe {
        static bool ProveRun(SiteWalk& walk, int to) { return walk.ProveRun(to); }
    };

} // namespace
} // namespace rays

namespace {

using namespace rays;

using RunProof = OnEverySimdPath;

// Site u at S = (500, 100) and w at (500, 300): their candidate is the line
// y = 200, crossed by ray 0 (straight up) at P0 = S + (0, 100) and by ray 10 at
// P10 = S + (-17.6, 100). V = (600 + delta, 200) has its bisector through P0 but
// for delta: at delta 5e-5 it crosses ray 0 just beyond P0, so ray 0 still picks
// w, with P0 inside u's side of V's bisector by less than the run margin, and
// P10 clear of it by 12 px. So only the test of the old anchor P0 fails the run.
// A crowd of sites far off makes the cells finer, so that the grid proves the run
// instead of the neighbour list.
TEST_P(RunProof, AnAnchorPickedInFullIsTestedWithTheRunsNewPoint)
{
    struct Case {
        const char* name;
        double delta;
        bool crowdFarAway;
        bool proved;
    } cases[] = {
        { "V blocks the old anchor alone, the list proves", 5e-5, false, false },
        { "V clear of both points, the list proves", 1e-2, false, true },
        { "V blocks the old anchor alone, the grid proves", 5e-5, true, false },
        { "V clear of both points, the grid proves", 1e-2, true, true },
    };
    Turn step = TurnOf(kRayStep);
    Turn quarter = TurnOf(kQuarterTurn);
    for (const Case& c : cases) {
        std::vector<Vec2> sites { { 500.0, 100.0 }, { 500.0, 300.0 }, { 600.0 + c.delta, 200.0 } };
        if (c.crowdFarAway) {
            for (int k = 0; k < 200; ++k)
                sites.push_back({ 1500.0 + 5.0 * (k % 20), 1500.0 + 5.0 * (k / 20) });
        }
        SiteGrid grid = BuildGrid(sites);
        std::vector<double> xs(std::size_t(kRaysPerSite) * kGroup), ys(xs.size());
        TraceRays(sites.data(), 1, step, xs.data(), ys.data());
        RayPicker picker(sites, grid, quarter);
        std::vector<std::uint64_t> keys;
        SiteWalk walk(sites, grid, quarter, picker, keys);
        walk.Start(0, xs.data(), ys.data());
        ASSERT_EQ(walk.Spans().size(), 1u) << c.name;
        ASSERT_EQ(walk.Spans()[0].v, 1) << c.name << ": ray 0 no longer picks w";

        // The fixture is what it says: P10 alone is clear, and the proof of the
        // run goes where the case says.
        double p0x = 0.0, p0y = 0.0, p10x = 0.0, p10y = 0.0;
        EdgeRec held = CandidateOf(sites, 0, 1, quarter);
        ASSERT_TRUE(DeepCrossing(held, sites[0], xs[0], ys[0], p0x, p0y));
        ASSERT_TRUE(DeepCrossing(held, sites[0], xs[10 * kGroup], ys[10 * kGroup], p10x, p10y));
        std::int32_t blocker = -2;
        const Neighbourhood& near = picker.Near();
        std::int32_t u = grid.groupOf[0], w = grid.groupOf[1];
        ASSERT_TRUE(ClearRun(near, grid, u, sites[0], w, p10x, p10y, p10x, p10y, blocker)) << c.name;
        ASSERT_EQ(ClearRun(near, grid, u, sites[0], w, p0x, p0y, p10x, p10y, blocker), c.proved) << c.name;
        double far2 = 4.0 * (p10x * p10x + p10y * p10y) * 1.01;
        ASSERT_EQ(near.CoversReach(far2), !c.crowdFarAway) << c.name << ": the other way of proving runs";

        EXPECT_EQ(SiteWalkProbe::ProveRun(walk, 10), c.proved) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RunProof, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
