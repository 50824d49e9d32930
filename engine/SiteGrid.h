#pragma once

// A uniform grid of the sites, for the ray selection's searches by distance.

#include "engine/Diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace rays {

// The pruned ray selection rests on bounds derived for sites that are finite, no
// farther than kMaxCoord from the origin in either coordinate, and either equal or
// at least kMinSeparation apart. Any other input takes the exhaustive search.
constexpr double kMaxCoord = 8192.0;
constexpr double kMinSeparation = 1.0 / 64.0;

// Relative and absolute widening of every bound, far above the rounding of the
// sums and products that compute them.
constexpr double kMargin = 1e-9;
constexpr double kCellMargin = 1e-6;

// Coordinates to cell numbers, clamped before conversion so that no value is out
// of range for int (the coordinates are bounded here, but a disk may reach far).
// Sites and search bounds go through the same monotone steps, so a coordinate
// between two bounds gets a cell between theirs.
inline int CellOf(double coordinate, double origin, double inverseSize, int cells)
{
    double q = (coordinate - origin) * inverseSize;
    if (!(q >= 0.0))
        return 0;
    if (q >= double(cells - 1))
        return cells - 1;
    return int(q);
}

// A uniform grid of cells over the sites' bounding box, the sites listed cell by
// cell with their coordinates beside them.
struct SiteGrid {
    double x0 { 0.0 };
    double y0 { 0.0 };
    double size { 1.0 };
    double inverse { 1.0 };
    int nx { 1 };
    int ny { 1 };
    std::vector<std::int32_t> start;
    std::vector<std::int32_t> ids;
    std::vector<double> xs;
    std::vector<double> ys;

    int CellX(double x) const { return CellOf(x, x0, inverse, nx); }
    int CellY(double y) const { return CellOf(y, y0, inverse, ny); }
    int Cell(Vec2 p) const { return CellY(p.y) * nx + CellX(p.x); }

    // The rows and, row by row, the slots of every site in a cell that can meet
    // the disk about (cx, cy) of radius r. Band edges and cell numbers round, so
    // every bound is widened by kCellMargin, far above that rounding.
    int FirstRow(double cy, double r) const { return CellY(cy - (r + kCellMargin)); }
    int LastRow(double cy, double r) const { return CellY(cy + (r + kCellMargin)); }
    // An empty range where the row's band misses the disk. Always inlined: it
    // sits in the search loops, where a call measurably slows Compute.
    [[gnu::always_inline]] std::pair<std::int32_t, std::int32_t> RowSlots(int row, double cx, double cy, double r2) const
    {
        double bandLo = y0 + double(row) * size;
        double bandHi = bandLo + size;
        double dy = std::max({ 0.0, bandLo - cy - kCellMargin, cy - bandHi - kCellMargin });
        double spare = r2 - dy * dy;
        if (spare < 0.0)
            return { 0, 0 };
        double across = std::sqrt(spare) + kCellMargin;
        return { start[row * nx + CellX(cx - across)], start[row * nx + CellX(cx + across) + 1] };
    }
};

SiteGrid BuildGrid(const std::vector<Vec2>& sites);

// True when every site is finite and within kMaxCoord.
bool InRange(const std::vector<Vec2>& sites);

// True when two sites that are not equal lie closer than kMinSeparation. Cells are
// wider than that, so such a pair sits in one cell or in two neighbouring ones.
bool HasNearPair(const SiteGrid& g);

} // namespace rays
