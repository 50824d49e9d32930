// The exact cells against their definition: a point lies in a site's cell (no
// site nearer) exactly when no neighbour of the site is nearer, with distances
// compared exactly; and the witnesses of a run against a plain loop over all
// sites, on both SIMD paths.
#include "engine/rays/CellNeighbours.h"
#include "engine/rays/RunSettling.h"
#include "engine/rays/SiteGrid.h"
#include "tests/engine/SimdPaths.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace rays;
using sitelists::Rng;
using sitelists::Sites;

struct Input {
    std::string name;
    Sites sites;
};

std::vector<Input> Inputs()
{
    Rng rng { 0xce115 };
    Sites frame;
    for (double x : { -8192.0, 8192.0 }) {
        for (double y : { -8192.0, 8192.0 })
            frame.push_back({ x, y });
    }
    frame.push_back({ 0.0, 0.0 });
    frame.push_back({ 1.0, 8192.0 });
    Sites row;
    for (int k = 0; k < 40; ++k)
        row.push_back({ double(100 + 7 * k), 300.0 });
    return {
        { "uniform", sitelists::Uniform(rng, 400) },
        // Every square of four is cocircular, and whole rows collinear.
        { "lattice", sitelists::Lattice(15, 12, 100, 80, 40) },
        { "lattice with repeats", sitelists::WithCopies(rng, sitelists::Lattice(8, 8, 10, 10, 3), 20, 1) },
        { "one row", row },
        { "collinear runs", sitelists::CollinearRuns(rng, 6, 12) },
        { "circle", sitelists::Circle(rng, 300) },
        { "clusters", sitelists::Clusters(rng, 300, 6, 10) },
        { "two sites", { { 3.0, 4.0 }, { 5.0, 4.0 } } },
        { "corners of the range", frame },
    };
}

// Squared distance from (px, py) / 4 to a group, times 16, exactly.
std::int64_t Dist16(const SiteGrid& g, std::int32_t v, std::int64_t px, std::int64_t py)
{
    std::int64_t dx = std::int64_t(g.xs[std::size_t(v)]) * 4 - px;
    std::int64_t dy = std::int64_t(g.ys[std::size_t(v)]) * 4 - py;
    return dx * dx + dy * dy;
}

TEST(CellNeighbours, APointIsInACellExactlyWhenNoNeighbourIsNearer)
{
    for (const Input& input : Inputs()) {
        SiteGrid g = BuildGrid(input.sites);
        CellNeighbours cells(g);
        ASSERT_TRUE(cells.Exact()) << input.name;
        std::int32_t groups = std::int32_t(g.xs.size());
        double x0 = g.x0 - 50.0, y0 = g.y0 - 50.0;
        double x1 = g.x0 + g.size * g.nx + 50.0, y1 = g.y0 + g.size * g.ny + 50.0;
        Rng rng { 7 };
        std::vector<std::int64_t> d(static_cast<std::size_t>(groups));
        for (int probe = 0; probe < 400; ++probe) {
            // Quarter pixels, and on the lattice the points of every cell's corners too.
            std::int64_t px = std::int64_t(std::floor(rng.Real(x0, x1) * 4.0));
            std::int64_t py = std::int64_t(std::floor(rng.Real(y0, y1) * 4.0));
            std::int64_t least = INT64_MAX;
            for (std::int32_t v = 0; v < groups; ++v) {
                d[std::size_t(v)] = Dist16(g, v, px, py);
                least = std::min(least, d[std::size_t(v)]);
            }
            for (std::int32_t u = 0; u < groups; ++u) {
                bool inCell = d[std::size_t(u)] == least;
                bool noNeighbourNearer = true;
                for (std::int32_t v : cells.Of(u))
                    noNeighbourNearer = noNeighbourNearer && d[std::size_t(v)] >= d[std::size_t(u)];
                ASSERT_EQ(inCell, noNeighbourNearer)
                    << input.name << ": group " << u << " at probe (" << px / 4.0 << ", " << py / 4.0 << ")";
            }
        }
    }
}

TEST(CellNeighbours, NeighboursAreMutualAndNeverTheGroupItself)
{
    for (const Input& input : Inputs()) {
        SiteGrid g = BuildGrid(input.sites);
        CellNeighbours cells(g);
        for (std::int32_t u = 0; u < std::int32_t(g.xs.size()); ++u) {
            for (std::int32_t v : cells.Of(u)) {
                ASSERT_NE(v, u) << input.name;
                auto back = cells.Of(v);
                ASSERT_NE(std::find(back.begin(), back.end(), u), back.end()) << input.name;
            }
        }
    }
}

// Integer groups are what the exact tests take; anything else keeps to the grid.
TEST(CellNeighbours, OnlyIntegerGroupsAreTriangulated)
{
    struct Case {
        const char* name;
        Sites sites;
        bool exact;
    } cases[] = {
        { "integers", { { 1.0, 2.0 }, { 3.0, 5.0 }, { 8.0, 1.0 } }, true },
        { "a half", { { 1.0, 2.0 }, { 3.5, 5.0 }, { 8.0, 1.0 } }, false },
        // Two groups of one point: -0 and 0 have different bits.
        { "minus zero", { { 0.0, 2.0 }, { -0.0, 2.0 }, { 8.0, 1.0 } }, false },
        { "one site", { { 4.0, 4.0 } }, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellNeighbours(BuildGrid(c.sites)).Exact(), c.exact) << c.name;
}

// ClearRun's test over every site but u's and w's groups, margin m.
bool ClearOfEverySite(const SiteGrid& g, std::int32_t u, std::int32_t w, Vec2 s, double px, double py, double m)
{
    for (std::int32_t v = 0; v < std::int32_t(g.xs.size()); ++v) {
        if (v == u || v == w)
            continue;
        double dx = g.xs[std::size_t(v)] - s.x, dy = g.ys[std::size_t(v)] - s.y;
        double d2 = dx * dx + dy * dy;
        if (!(2.0 * (px * dx + py * dy) < d2 - 2.0 * m * std::sqrt(d2)))
            return false;
    }
    return true;
}

using Witnesses = OnEverySimdPath;

// Points about the midpoint of u and each neighbour w, on the bisector out past
// the cell's ends and off it into both cells: the witnesses pass a point
// whenever every site does, and every site passes, with half the margin, a
// point the witnesses pass. A witness left out lets through a point some site
// blocks: off the bisector on w's side, where w's own neighbours stand nearer.
TEST_P(Witnesses, ClearExactlyWhereEverySiteIsClear)
{
    Rng rng { 0x3e55 };
    int clear = 0, blocked = 0;
    for (const Input& input : Inputs()) {
        SiteGrid g = BuildGrid(input.sites);
        CellNeighbours cells(g);
        // One set of witnesses made again for each candidate, as the walk does.
        CellWitnesses witnesses;
        for (std::int32_t u = 0; u < std::int32_t(g.xs.size()); u += 3) {
            Vec2 s { g.xs[std::size_t(u)], g.ys[std::size_t(u)] };
            for (std::int32_t w : cells.Of(u)) {
                witnesses.Build(cells, g, u, w, s);
                double mx = 0.5 * (g.xs[std::size_t(w)] - s.x), my = 0.5 * (g.ys[std::size_t(w)] - s.y);
                double half = std::hypot(mx, my);
                for (int k = 0; k < 60; ++k) {
                    double t = rng.Real(-2.0, 2.0) * (1.0 + half);
                    double off = k % 2 == 0 ? 0.0 : rng.Real(-1.5, 1.5);
                    double px = mx * (1.0 + off) - t * my / half, py = my * (1.0 + off) + t * mx / half;
                    bool got = witnesses.Clear(px, py, px, py);
                    if (ClearOfEverySite(g, u, w, s, px, py, kRunMargin)) {
                        ASSERT_TRUE(got) << input.name << ": group " << u << " with " << w;
                    }
                    if (got) {
                        ASSERT_TRUE(ClearOfEverySite(g, u, w, s, px, py, 0.5 * kRunMargin))
                            << input.name << ": group " << u << " with " << w << " at (" << px << ", " << py << ")";
                    }
                    clear += got;
                    blocked += !got;
                }
            }
        }
    }
    // Both outcomes were seen (on a row of sites the bisectors never meet).
    EXPECT_GT(clear, 1000);
    EXPECT_GT(blocked, 1000);
}

INSTANTIATE_TEST_SUITE_P(Paths, Witnesses, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
