// A ray's pick with the exact cells at hand against the plain comparison of every
// candidate of its site: what the cells prove of a ray, and the picks that ask
// them, must give the very site the full comparison gives.
#include "engine/Kernels.h"
#include "engine/rays/CellNeighbours.h"
#include "engine/rays/RayLanes.h"
#include "engine/rays/RayPick.h"
#include "engine/rays/SiteGrid.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace rays {

struct RayPickerProbe {
    // The cells' pick of one ray on its own, across the side of group x, or false
    // where they prove nothing.
    static bool PickAcross(
        RayPicker& picker, const CellNeighbours& cells, double rdx, double rdy, std::int32_t x, std::int32_t& pick)
    {
        picker.m_rdx = rdx;
        picker.m_rdy = rdy;
        if (!picker.PickAcross(cells.Of(picker.m_group), x))
            return false;
        pick = picker.m_held;
        return true;
    }
};

} // namespace rays

namespace {

using namespace kernels;
using namespace rays;
using sitelists::Rng;
using sitelists::Sites;

// The pick among every other site's candidate, as the plain engine makes it.
std::int32_t PlainPick(const Sites& sites, std::int32_t u, double rdx, double rdy, Turn quarter)
{
    RayChoice choice;
    for (std::int32_t v = 0; v < std::int32_t(sites.size()); ++v) {
        if (v != u)
            choice.Offer(RayCrossing(sites[std::size_t(u)], rdx, rdy, CandidateOf(sites, u, v, quarter)), v);
    }
    return choice.other;
}

struct Input {
    std::string name;
    Sites sites;
};

// Rays that leave the neighbour list's reach: the inner and outer rays of a
// ring, the hull sites of clusters. Every ray of a lattice at a multiple of 45
// degrees passes a corner of four cells, where the side ahead is a toss-up.
// Copies stand on both sides of other sites in index order, so that both kinds
// of a group meet. Every side of a cell is tried on every ray, so that a side
// the ray does not leave by is proved to lose. Ray 359 of the site at the origin meets the bisector of
// (20, 0) past that candidate's end, and picks the candidate of (22, 1300)
// beyond it.
std::vector<Input> Inputs()
{
    Rng rng { 0xce11 };
    Sites ring;
    for (int i = 0; i < 240; ++i) {
        double a = i * 6.283185307179586 / 240;
        ring.push_back({ std::round(512.0 + 300.0 * std::cos(a)), std::round(384.0 + 300.0 * std::sin(a)) });
    }
    return {
        { "ring with copies", sitelists::WithCopies(rng, ring, 40, 1) },
        { "tight clusters with copies", sitelists::WithCopies(rng, sitelists::Clusters(rng, 200, 4, 8), 30, 2) },
        { "lattice", sitelists::Shuffled(rng, sitelists::Lattice(14, 14, 300, 200, 25)) },
        { "a side crossed past its candidate", { { 0.0, 0.0 }, { 20.0, 0.0 }, { 22.0, 1300.0 } } },
    };
}

TEST(CellPick, EveryRayPicksWhatTheFullComparisonPicks)
{
    Turn step = TurnOf(kRayStep);
    Turn quarter = TurnOf(kQuarterTurn);
    std::size_t proved = 0, empty = 0, asked = 0;
    for (const Input& input : Inputs()) {
        const Sites& sites = input.sites;
        SiteGrid grid = BuildGrid(sites);
        CellNeighbours cells(grid);
        ASSERT_TRUE(cells.Exact()) << input.name;
        // One picker as the walk uses it, the other asked on every ray alone.
        RayPicker picker(sites, grid, quarter), probed(sites, grid, quarter);
        picker.UseCells(&cells);
        probed.UseCells(&cells);
        std::vector<double> xs(std::size_t(kRaysPerSite) * kGroup), ys(xs.size());
        for (std::int32_t u = 0; u < std::int32_t(sites.size()); ++u) {
            TraceRays(&sites[std::size_t(u)], 1, step, xs.data(), ys.data());
            picker.StartSite(u);
            probed.StartSite(u);
            for (int ray = 0; ray < kRaysPerSite; ++ray) {
                double rdx = xs[std::size_t(ray) * kGroup], rdy = ys[std::size_t(ray) * kGroup];
                std::int32_t plain = PlainPick(sites, u, rdx, rdy, quarter);
                // Each side, not only the one the ray likely leaves by.
                for (std::int32_t x : cells.Of(grid.groupOf[std::size_t(u)])) {
                    std::int32_t pick = -2;
                    if (RayPickerProbe::PickAcross(probed, cells, rdx, rdy, x, pick)) {
                        ASSERT_EQ(pick, plain) << input.name << ": site " << u << ", ray " << ray << ", across " << x;
                        proved += pick != -1;
                        empty += pick == -1;
                    }
                }
                ASSERT_EQ(picker.Pick(rdx, rdy), plain) << input.name << ": site " << u << ", ray " << ray;
            }
        }
        asked += picker.CellPicks() + picker.CellEmptyRays();
    }
    // Both proofs held on many rays, and whole picks asked the cells.
    EXPECT_GT(proved, 10000u);
    EXPECT_GT(empty, 1000u);
    EXPECT_GT(asked, 100u);
}

} // namespace
