// The far walk's proof of a run of rays that pick one site (FarRun): it must
// test both of the run's crossing points against every listed line that can
// come near, so a line within the margin of either point alone ends the run.
#include "engine/rays/FarWalk.h"
#include "engine/rays/RayLanes.h"
#include "tests/engine/SimdPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace rays {

// Reaches the walk's picks and its proof of a run.
struct FarWalkProbe {
    static FarWalk::Pick Pick(FarWalk& walk, int ray) { return walk.PickRay(ray, -1); }
    static bool ProveHeld(FarWalk& walk, int k, int l, std::int32_t entry) { return walk.ProveHeld(k, l, entry); }
    static double Margin(const FarWalk& walk) { return walk.m_margin; }
};

} // namespace rays

namespace {

using namespace rays;

using FarRun = OnEverySimdPath;

// The run's crossing points relative to S on the candidate of S and w, and how
// far inside S's side of the line of V's candidate one of them lies, scaled as
// the walk scales its margin (by the 1-norm of the candidate's direction).
struct Side {
    double inside;
    double limit;
};

Side SideOf(const std::vector<Vec2>& sites, Turn quarter, double px, double py, double margin)
{
    EdgeRec c = CandidateOf(sites, 0, 2, quarter);
    double ex = c.b.x - c.a.x, ey = c.b.y - c.a.y;
    double qx = sites[0].x - c.a.x, qy = sites[0].y - c.a.y;
    double n2 = qx * ey - qy * ex;
    double side = n2 < 0.0 ? -1.0 : 1.0;
    return { side * ((px * ey - py * ex) + n2), margin * (std::fabs(ex) + std::fabs(ey)) };
}

// S = (10500, 100) and w = (10500, 300), beyond the grid's range: their
// candidate is the line y = 200, crossed by ray 0 (straight up) at P0 = S +
// (0, 100) and by ray 10 at P10 = S + (-17.6, 100). A third site V is placed so
// that its candidate's line passes just beyond P0 (V near (10600, 200)) or just
// beyond P10 (V near S + (P10x - P10y, P10y + P10x)): both rays still pick w,
// one point lies inside the margin of V's line and the other some 12 px clear.
TEST_P(FarRun, EitherCrossingPointWithinTheMarginOfALineEndsTheRun)
{
    Turn step = TurnOf(kRayStep);
    Turn quarter = TurnOf(kQuarterTurn);
    Vec2 s { 10500.0, 100.0 };
    std::vector<double> xs(std::size_t(kRaysPerSite) * kGroup), ys(xs.size());
    TraceRays(&s, 1, step, xs.data(), ys.data());
    double p0x = 0.0, p0y = 0.0, p10x = 0.0, p10y = 0.0;
    EdgeRec held = CandidateOf({ s, { 10500.0, 300.0 } }, 0, 1, quarter);
    ASSERT_TRUE(DeepCrossing(held, s, xs[0], ys[0], p0x, p0y));
    ASSERT_TRUE(DeepCrossing(held, s, xs[10 * kGroup], ys[10 * kGroup], p10x, p10y));
    Vec2 beyondP10 { s.x + (1.0 - 2e-8) * (p10x - p10y), s.y + (1.0 - 2e-8) * (p10y + p10x) };
    struct Case {
        const char* name;
        Vec2 v;
        bool proved;
        // The point within the margin, 0 or 10, or -1 for none.
        int blocked;
    } cases[] = {
        { "V's line within the margin of ray 0's point alone", { 10600.0 + 6e-6, 200.0 }, false, 0 },
        { "V's line within the margin of ray 10's point alone", beyondP10, false, 10 },
        { "V's line clear of both points", { 10600.0 + 1e-4, 200.0 }, true, -1 },
    };
    for (const Case& c : cases) {
        std::vector<Vec2> sites { s, { 10500.0, 300.0 }, c.v };
        FarIndex index(sites, { 0, 1, 2 });
        double shortest = 1e300, longest = 0.0;
        for (int ray = 0; ray < kRaysPerSite; ++ray) {
            double x = xs[std::size_t(ray) * kGroup], y = ys[std::size_t(ray) * kGroup];
            shortest = std::min(shortest, x * x + y * y);
            longest = std::max(longest, x * x + y * y);
        }
        FarWalk walk(sites, index.Grid(), 0, quarter, xs.data(), ys.data(), std::sqrt(longest) * (1.0 + kFarSlack),
            std::sqrt(shortest) * (1.0 - kFarSlack));
        FarWalk::Pick at = FarWalkProbe::Pick(walk, 0);
        ASSERT_EQ(at.v, 1) << c.name << ": ray 0 no longer picks w";
        ASSERT_EQ(FarWalkProbe::Pick(walk, 10).v, 1) << c.name << ": ray 10 no longer picks w";
        // The fixture is what it says.
        double margin = FarWalkProbe::Margin(walk);
        for (int ray : { 0, 10 }) {
            Side side
                = ray == 0 ? SideOf(sites, quarter, p0x, p0y, margin) : SideOf(sites, quarter, p10x, p10y, margin);
            ASSERT_GT(side.inside, 0.0) << c.name << ": ray " << ray << "'s point beyond V's line";
            EXPECT_EQ(side.inside > side.limit, ray != c.blocked) << c.name << ": ray " << ray;
        }

        EXPECT_EQ(FarWalkProbe::ProveHeld(walk, 0, 10, at.entry), c.proved) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FarRun, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
