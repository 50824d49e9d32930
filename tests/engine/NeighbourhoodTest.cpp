// The neighbour lists against a plain loop over every group of the grid: each
// site's list holds exactly the groups nearer than its cover but its own, equal
// sites and near twins, with their offsets, distances and run-test limits as
// the proofs compute them, in bands that ColumnsWithin may cut, and padded with
// entries that constrain nothing; on both SIMD paths, as the scan has a copy for
// each.
#include "engine/rays/Neighbourhood.h"
#include "engine/rays/SiteGrid.h"
#include "tests/engine/SimdPaths.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace rays;
using sitelists::Rng;
using sitelists::Same;
using sitelists::Sites;

struct Input {
    std::string name;
    Sites sites;
};

std::vector<Input> Inputs()
{
    Rng rng { 0x9a7e5 };
    Sites twins = sitelists::Uniform(rng, 200);
    for (int k = 0; k < 40; ++k) {
        Vec2 s = twins[std::size_t(k)];
        twins.push_back({ s.x + rng.Real(-0.011, 0.011), s.y + rng.Real(-0.011, 0.011) });
    }
    Sites zeros = sitelists::Uniform(rng, 60, -40, 40, -30, 30);
    for (Vec2 z : { Vec2 { 0.0, 0.0 }, Vec2 { -0.0, 0.0 }, Vec2 { 0.0, -0.0 }, Vec2 { -0.0, -0.0 } })
        zeros.push_back(z);
    Sites range;
    for (double x : { -8192.0, -8191.5, 0.0, 8191.5, 8192.0 }) {
        for (double y : { -8192.0, -8190.0, 3.0, 8190.0, 8192.0 })
            range.push_back({ x, y });
    }
    return {
        { "uniform", sitelists::Uniform(rng, 400) },
        // Whole rows and columns at one distance, and sites on the cells' borders.
        { "lattice", sitelists::Lattice(24, 18, 0, 0, 40) },
        { "lattice with repeats", sitelists::WithCopies(rng, sitelists::Lattice(10, 10, 5, 5, 7), 30, 2) },
        { "clusters", sitelists::Clusters(rng, 500, 5, 10) },
        { "circle", sitelists::Circle(rng, 300) },
        { "real-valued", sitelists::UniformReal(rng, 300, 0.0, 1024.0, 0.0, 768.0) },
        { "near twins", twins },
        { "both zeros", zeros },
        { "edges of the range", range },
    };
}

class NeighbourLists : public OnEverySimdPath { };

TEST_P(NeighbourLists, ListEveryGroupWithinTheirCoverAndNoOther)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double twin2 = kMinSeparation * kMinSeparation;
    for (const Input& input : Inputs()) {
        SiteGrid g = BuildGrid(input.sites);
        std::int32_t groups = std::int32_t(g.xs.size());
        Neighbourhood near;
        int listed = 0;
        for (std::int32_t u = 0; u < groups; ++u) {
            Vec2 s { g.xs[std::size_t(u)], g.ys[std::size_t(u)] };
            near.Gather(g, s, kRings);
            std::string at = input.name + ", group " + std::to_string(u) + " at " + sitelists::Show(s);
            std::size_t columns = near.Columns();
            ASSERT_EQ(columns % kLanes, 0u) << at;
            // The entries, then fewer than a lane of padding.
            std::vector<int> times(std::size_t(groups), 0);
            std::size_t entries = 0;
            for (std::size_t k = 0; k < columns; ++k) {
                double id = near.Ids()[k];
                if (id == -1.0) {
                    EXPECT_TRUE(Same(near.Xs()[k], 0.0) && Same(near.Ys()[k], 0.0)) << at;
                    EXPECT_EQ(near.D2s()[k], kInf) << at;
                    EXPECT_EQ(near.Limits()[k], kInf) << at;
                    continue;
                }
                ASSERT_EQ(k, entries) << at << ": an entry after the padding";
                ++entries;
                std::int32_t v = near.Group(k);
                ASSERT_TRUE(v >= 0 && v < groups && double(v) == id) << at;
                ++times[std::size_t(v)];
                double dx = g.xs[std::size_t(v)] - s.x;
                double dy = g.ys[std::size_t(v)] - s.y;
                double d2 = dx * dx + dy * dy;
                EXPECT_TRUE(Same(near.Xs()[k], dx) && Same(near.Ys()[k], dy) && Same(near.D2s()[k], d2)) << at;
                EXPECT_TRUE(Same(near.Limits()[k], d2 - 2.0 * kRunMargin * std::sqrt(d2))) << at;
            }
            ASSERT_LT(columns - entries, std::size_t(kLanes)) << at;
            for (std::int32_t v = 0; v < groups; ++v) {
                double dx = g.xs[std::size_t(v)] - s.x;
                double dy = g.ys[std::size_t(v)] - s.y;
                double d2 = dx * dx + dy * dy;
                bool wanted = v != u && d2 >= twin2 && near.Listed(dx, dy);
                ASSERT_EQ(times[std::size_t(v)], wanted ? 1 : 0)
                    << at << ": group " << v << " at "
                    << sitelists::Show(Vec2 { g.xs[std::size_t(v)], g.ys[std::size_t(v)] });
            }
            // A cut at any entry's distance keeps every entry as near.
            for (std::size_t j = 0; j < entries; ++j) {
                double reach2 = near.D2s()[j];
                std::size_t cut = near.ColumnsWithin(reach2);
                ASSERT_TRUE(cut % kLanes == 0 && cut <= columns) << at;
                for (std::size_t k = cut; k < entries; ++k)
                    ASSERT_GT(near.D2s()[k], reach2) << at << ": column " << k << " beyond the cut at " << cut;
            }
            listed += int(entries);
        }
        EXPECT_GT(listed, groups) << input.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, NeighbourLists, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
