// Near twins and repeated sites on either side of the site grid's row and column
// borders, placed from the grid's own cell size and cell numbering: a search of
// neighbouring cells that misses one side of a border loses a twin there, and
// the fast engine then differs from the plain one.
#include "engine/rays/SiteGrid.h"
#include "tests/engine/SimdPaths.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Paths, GridBorders, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
