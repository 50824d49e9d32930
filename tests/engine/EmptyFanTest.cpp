// The empty fan's proof against every candidate of the ray's site: a fan taken
// for empty must have no ray that accepts any candidate, and a site that only a
// ray inside the fan, or only one of its end rays, reaches must keep it open.
#include "engine/rays/Neighbourhood.h"
#include "engine/rays/RayLanes.h"
#include "engine/rays/RunSettling.h"
#include "engine/rays/SiteGrid.h"
#include "tests/engine/SimdPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace rays;

using EmptyFanProof = OnEverySimdPath;

// True when some ray after `a` up to `b` of site u accepts a candidate of u.
bool SomeRayAccepts(const std::vector<Vec2>& sites, std::int32_t u, const std::vector<double>& xs,
    const std::vector<double>& ys, int a, int b, Turn quarter)
{
    for (int j = a + 1; j <= b; ++j) {
        for (std::int32_t v = 0; v < std::int32_t(sites.size()); ++v) {
            if (v == u)
                continue;
            EdgeRec c = CandidateOf(sites, u, v, quarter);
            if (!std::isnan(RayCrossing(sites[u], xs[std::size_t(j) * kGroup], ys[std::size_t(j) * kGroup], c)))
                return true;
        }
    }
    return false;
}

// Site u at S, rays 176 to 184 about straight down (ray 180), and one site V at
// distance `distance` from S, turned `turn` degrees counter-clockwise from the
// direction of ray `from`. A crowd far up and to the right makes the grid's
// cells fine, so that V lies beyond the neighbour list and only the grid's
// search finds it.
TEST_P(EmptyFanProof, OnlyFansNoRayCanPickAreEmpty)
{
    struct Case {
        const char* name;
        int from;
        double turn;
        double distance;
        bool empty;
    } cases[] = {
        { "inside the fan, within the middle ray's reach", 180, 0.0, 1999.0, false },
        { "inside the fan, beyond every ray's reach", 180, 0.0, 2001.0, true },
        { "beyond the last ray, in its pick disk alone", 184, 12.0, 1900.0, false },
        { "before the first ray, in its pick disk alone", 176, -12.0, 1900.0, false },
        { "beside the last ray, whose candidate only it reaches", 184, 70.0, 300.0, false },
        { "beside the first ray, whose candidate it and the next reach", 176, -70.0, 300.0, false },
        { "beside the fan, its candidate out of every ray's reach", 184, 80.0, 300.0, true },
        { "beside the fan, its bisector beyond every ray", 184, 95.0, 300.0, true },
    };
    constexpr int a = 176;
    constexpr int b = 184;
    Turn step = TurnOf(kRayStep);
    Turn quarter = TurnOf(kQuarterTurn);
    Vec2 s { 500.0, 2100.0 };
    for (const Case& c : cases) {
        std::vector<Vec2> sites { s };
        std::vector<double> xs(std::size_t(kRaysPerSite) * kGroup), ys(xs.size());
        TraceRays(sites.data(), 1, step, xs.data(), ys.data());
        double rx = xs[std::size_t(c.from) * kGroup], ry = ys[std::size_t(c.from) * kGroup];
        double angle = std::atan2(ry, rx) + c.turn * 3.141592653589793 / 180.0;
        sites.push_back({ s.x + c.distance * std::cos(angle), s.y + c.distance * std::sin(angle) });
        for (int k = 0; k < 200; ++k)
            sites.push_back({ 2000.0 + 5.0 * (k % 20), 3600.0 + 5.0 * (k / 20) });
        SiteGrid g = BuildGrid(sites);
        Neighbourhood near;
        near.Gather(g, s, kRings);
        Vec2 v = sites[1];
        if (c.distance > 1000.0) {
            ASSERT_FALSE(near.Listed(v.x - s.x, v.y - s.y)) << c.name << ": the grid no longer proves";
        }

        // The fixture is what it says: some ray of the fan picks V, or none picks anything.
        ASSERT_EQ(SomeRayAccepts(sites, 0, xs, ys, a, b, quarter), !c.empty) << c.name;
        double rax = xs[std::size_t(a) * kGroup], ray = ys[std::size_t(a) * kGroup];
        double rbx = xs[std::size_t(b) * kGroup], rby = ys[std::size_t(b) * kGroup];
        EXPECT_EQ(EmptyFan(near, g, g.groupOf[0], s, rax, ray, rbx, rby), c.empty) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EmptyFanProof, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
