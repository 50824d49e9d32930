// Near twins and repeated sites on either side of the site grid's row and column
// borders, placed from the grid's own cell size and cell numbering: a search of
// neighbouring cells that misses one side of a border loses a twin there, and
// the fast engine then differs from the plain one.
#include "engine/rays/SiteGrid.h"
#include "tests/engine/SimdPaths.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace sitelists;

constexpr double kInf = 1e300;

// The last coordinate in cell row (or column) k - 1 and the first in row k: the
// two doubles either side of the border as the grid numbers its cells.
std::pair<double, double> Border(int k, double origin, double inverse, int cells)
{
    double lo = origin, hi = origin + 2.0 * double(k) / inverse;
    while (std::nextafter(lo, kInf) < hi) {
        double mid = lo + (hi - lo) / 2.0;
        if (mid <= lo || mid >= hi)
            mid = std::nextafter(lo, kInf);
        (rays::CellOf(mid, origin, inverse, cells) < k ? lo : hi) = mid;
    }
    return { lo, hi };
}

struct Pair {
    const char* name;
    // Below and above the border: offsets from the last coordinate before it and
    // the first after it (negative below), or 0 for the coordinate itself.
    double below;
    double above;
    // Copies of the first and of the second twin.
    int copiesBelow;
    int copiesAbove;
};

// Five sites a weakened twin search once got past: two corners, a site at (500, 700), and a pair of near
// twins 0.008 apart at x = 500 about the first row border, r = sqrt(150000) for
// five sites in a 1000 x 750 box; and the same pair in every arrangement this
// table gives, across a row border, a column border, or a corner of four cells.
class GridBorders : public OnEverySimdPath { };

TEST_P(GridBorders, NearTwinsAndRepeatsAcrossCellBordersMatchThePlainEngine)
{
    const Pair pairs[] = {
        { "0.008 apart", -0.004, 0.004, 0, 0 },
        { "just under 1/64 apart", -0.0078, 0.0078, 0, 0 },
        { "one ulp apart at the border", 0.0, 0.0, 0, 0 },
        { "0.001 below, at the border above", -0.001, 0.0, 0, 0 },
        { "0.008 apart, the lower repeated", -0.004, 0.004, 2, 0 },
        { "0.008 apart, both repeated", -0.004, 0.004, 1, 2 },
        { "one ulp apart, the upper repeated", 0.0, 0.0, 0, 3 },
    };
    enum Across { Row, Column, Corner };
    const char* acrossNames[] = { "a row border", "a column border", "a corner" };
    int checked = 0;
    for (int fillers : { 1, 12 }) {
        for (int across = Row; across <= Corner; ++across) {
            for (const Pair& pair : pairs) {
                Rng rng { 0xb0dee5 };
                Sites base { { 0.0, 0.0 }, { 1000.0, 750.0 }, { 500.0, 700.0 } };
                for (int k = 1; k < fillers; ++k)
                    base.push_back({ double(rng.Range(0, 1000)), double(rng.Range(600, 750)) });
                // Placeholders inside the box stand for the twins and their copies
                // while the grid is measured: the count and the box fix the cell size.
                Sites sites
                    = Concat(base, Sites(std::size_t(2 + pair.copiesBelow + pair.copiesAbove), { 500.0, 300.0 }));
                rays::SiteGrid g = rays::BuildGrid(sites);
                auto [ylo, yhi] = Border(1, g.y0, g.inverse, g.ny);
                auto [xlo, xhi] = Border(1, g.x0, g.inverse, g.nx);
                if (across == Row)
                    xlo = xhi = 500.0;
                if (across == Column)
                    ylo = yhi = 300.0;
                // Across a corner the offsets go both ways, each shrunk to keep the distance.
                double below = across == Corner ? pair.below * 0.7071 : pair.below;
                double above = across == Corner ? pair.above * 0.7071 : pair.above;
                Vec2 first { across == Row ? xlo : xlo + below, across == Column ? ylo : ylo + below };
                Vec2 second { across == Row ? xhi : xhi + above, across == Column ? yhi : yhi + above };
                sites = base;
                sites.push_back(first);
                sites.push_back(second);
                for (int c = 0; c < pair.copiesBelow; ++c)
                    sites.insert(sites.begin() + c, first);
                for (int c = 0; c < pair.copiesAbove; ++c)
                    sites.push_back(second);
                std::string at = std::string(pair.name) + " across " + acrossNames[across] + ", "
                    + std::to_string(fillers + 4) + " sites";
                // The layout is what it says: the same cells, the twins on either
                // side of the border, nearer than the twin range.
                rays::SiteGrid placed = rays::BuildGrid(sites);
                ASSERT_EQ(placed.size, g.size) << at;
                if (across != Column) {
                    ASSERT_LT(placed.CellY(first.y), placed.CellY(second.y)) << at;
                }
                if (across != Row) {
                    ASSERT_LT(placed.CellX(first.x), placed.CellX(second.x)) << at;
                }
                ASSERT_LT(std::hypot(second.x - first.x, second.y - first.y), rays::kMinSeparation) << at;
                EXPECT_EQ(CompareEngines(sites), "") << at;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 2 * 3 * 7);
}

// Every other group nearer than the twin range, in increasing order of slot, by a
// plain loop over all the groups.
std::vector<std::int32_t> PlainTwins(const rays::SiteGrid& g, std::int32_t p)
{
    std::vector<std::int32_t> twins;
    for (std::int32_t q = 0; q < std::int32_t(g.xs.size()); ++q) {
        double dx = g.xs[std::size_t(q)] - g.xs[std::size_t(p)];
        double dy = g.ys[std::size_t(q)] - g.ys[std::size_t(p)];
        if ((dx != 0.0 || dy != 0.0) && dx * dx + dy * dy < rays::kMinSeparation * rays::kMinSeparation)
            twins.push_back(q);
    }
    return twins;
}

// Pairs of near twins astride every row and every column border of a lattice's
// grid, some repeated, and one pair inside a cell: a twin search that looks only
// in a group's own cell, or in too narrow a range about it, misses those across.
TEST(SiteGridTwins, TwinsAreEveryGroupNearerThanTheTwinRangeAcrossEveryBorder)
{
    Rng rng { 0x7a1c5 };
    Sites base = Lattice(20, 15, 0, 0, 50);
    // Placeholders stand for the pairs while the grid is measured, as above.
    constexpr int kPairs = 60;
    Sites sites = Concat(base, Sites(2 * kPairs + 3, { 475.0, 325.0 }));
    rays::SiteGrid g = rays::BuildGrid(sites);
    ASSERT_GT(g.nx, 4);
    ASSERT_GT(g.ny, 4);
    sites = base;
    int across = 0;
    for (int k = 0; k < kPairs; ++k) {
        bool row = k % 2 == 0;
        int border = 1 + (k / 2) % ((row ? g.ny : g.nx) - 1);
        auto [lo, hi] = row ? Border(border, g.y0, g.inverse, g.ny) : Border(border, g.x0, g.inverse, g.nx);
        double below = -rng.Real(0.0, 0.0075), above = rng.Real(0.0, 0.0075);
        double other = rng.Real(5.0, 945.0) * (row ? 1.0 : 0.74);
        Vec2 first = row ? Vec2 { other, lo + below } : Vec2 { lo + below, other };
        Vec2 second = row ? Vec2 { other + 0.001, hi + above } : Vec2 { hi + above, other + 0.001 };
        sites.push_back(first);
        sites.push_back(second);
    }
    sites.push_back(sites[base.size()]);
    sites.push_back({ 101.0, 201.0 });
    sites.push_back({ 101.01, 201.0 });
    rays::SiteGrid placed = rays::BuildGrid(sites);
    ASSERT_EQ(placed.size, g.size);
    for (std::size_t k = base.size(); k + 1 < base.size() + 2 * kPairs; k += 2)
        across += placed.Cell(sites[k]) != placed.Cell(sites[k + 1]);
    EXPECT_EQ(across, kPairs);
    for (std::int32_t p = 0; p < std::int32_t(placed.xs.size()); ++p) {
        std::span<const std::int32_t> got = placed.twins.Of(p);
        EXPECT_EQ(std::vector<std::int32_t>(got.begin(), got.end()), PlainTwins(placed, p))
            << "group " << p << " at " << Show(Vec2 { placed.xs[std::size_t(p)], placed.ys[std::size_t(p)] });
    }
}

// The grid lists each group once, in the cell its coordinates fall in, the groups
// of a cell in the order of their bits, each with its members in increasing
// order: on clusters whose cells outnumber one digit of the sort by cell, with
// repeats and both zeros.
TEST(SiteGridLayout, GroupsStandCellByCellInTheOrderOfTheirBits)
{
    Rng rng { 0x6e11 };
    Sites sites = sitelists::WithCopies(rng, sitelists::Clusters(rng, 600, 5, 12), 40, 2);
    for (Vec2 z : { Vec2 { 0.0, 0.0 }, Vec2 { -0.0, 0.0 }, Vec2 { 0.0, -0.0 }, Vec2 { 0.0, 0.0 } })
        sites.insert(sites.begin() + rng.Range(0, int(sites.size())), z);
    rays::SiteGrid g = rays::BuildGrid(sites);
    ASSERT_GT(std::size_t(g.nx) * std::size_t(g.ny), std::size_t(1) << 11);
    auto bits
        = [](Vec2 v) { return std::make_pair(std::bit_cast<std::uint64_t>(v.x), std::bit_cast<std::uint64_t>(v.y)); };
    std::int32_t groups = std::int32_t(g.xs.size());
    ASSERT_EQ(g.start.front(), 0);
    ASSERT_EQ(g.start.back(), groups);
    ASSERT_EQ(g.members.Keys(), groups);
    std::vector<int> seen(sites.size(), 0);
    for (int c = 0; c < g.nx * g.ny; ++c) {
        ASSERT_LE(g.start[std::size_t(c)], g.start[std::size_t(c) + 1]);
        for (std::int32_t p = g.start[std::size_t(c)]; p < g.start[std::size_t(c) + 1]; ++p) {
            Vec2 at { g.xs[std::size_t(p)], g.ys[std::size_t(p)] };
            EXPECT_EQ(g.Cell(at), c) << "group " << p;
            EXPECT_EQ(g.ids[std::size_t(p)], p);
            if (p > g.start[std::size_t(c)]) {
                EXPECT_LT(bits({ g.xs[std::size_t(p) - 1], g.ys[std::size_t(p) - 1] }), bits(at)) << "group " << p;
            }
            std::span<const std::int32_t> members = g.members.Of(p);
            ASSERT_FALSE(members.empty());
            for (std::size_t m = 0; m < members.size(); ++m) {
                EXPECT_TRUE(Same(sites[std::size_t(members[m])], at)) << "group " << p;
                EXPECT_EQ(g.groupOf[std::size_t(members[m])], p);
                if (m > 0) {
                    EXPECT_LT(members[m - 1], members[m]);
                }
                ++seen[std::size_t(members[m])];
            }
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), std::ptrdiff_t(sites.size()));
}

INSTANTIATE_TEST_SUITE_P(Paths, GridBorders, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
