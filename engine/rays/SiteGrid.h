#pragma once

// A uniform grid of the sites, for the ray selection's searches by distance.

#include "engine/CutLists.h"
#include "engine/Diagram.h"
#include "engine/rays/Bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace rays {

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

// A uniform grid of cells over the bounding box of the sites in range, listing
// groups of sites cell by cell with their coordinates beside them. A group is
// the sites whose coordinates have the same bits: the candidate of a ray's site
// and any member is the same bits too, up to the order of its ends, so a group
// is searched and tested once (ids are group numbers: the group in slot p is
// group p).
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
    // Group of each site, -1 for a site out of range; members of each group in
    // increasing order.
    std::vector<std::int32_t> groupOf;
    CutLists<std::int32_t> members;
    // The groups nearer to each group than kMinSeparation, not at distance 0;
    // and the sites out of range.
    CutLists<std::int32_t> twins;
    std::vector<std::int32_t> outside;
    // The first row from each row on that holds a group (ny when none does), so
    // that searches pass over the empty rows between clusters at once.
    std::vector<int> nextRow;
    // The last row up to each row that holds a group, -1 when none does.
    std::vector<int> prevRow;

    // A ray's site u sees a group's members in two kinds: below u, whose pair puts
    // the member first, and above u. Within a kind the candidates are the same
    // bits and the lowest index wins a tie, so the kind's lowest member stands for
    // it. -1 where the kind is empty.
    std::int32_t LowestBelow(std::int32_t group, std::int32_t u) const
    {
        std::int32_t m = members.Of(group)[0];
        return m < u ? m : -1;
    }
    std::int32_t LowestAbove(std::int32_t group, std::int32_t u) const
    {
        std::span<const std::int32_t> of = members.Of(group);
        auto above = std::upper_bound(of.begin(), of.end(), u);
        return above == of.end() ? -1 : *above;
    }
    // The group's member of the other kind than v, as seen from u, or -1.
    std::int32_t OtherKind(std::int32_t v, std::int32_t u) const
    {
        std::int32_t group = groupOf[v];
        return v < u ? LowestAbove(group, u) : LowestBelow(group, u);
    }
    bool Single(std::int32_t group) const { return members.Size(group) == 1; }

    int CellX(double x) const { return CellOf(x, x0, inverse, nx); }
    int CellY(double y) const { return CellOf(y, y0, inverse, ny); }
    int Cell(Vec2 p) const { return CellY(p.y) * nx + CellX(p.x); }

    // The rows and, row by row, the slots of every site in a cell that can meet
    // the disk about (cx, cy) of radius r. Band edges and cell numbers round, so
    // every bound is widened by kCellMargin, far above that rounding.
    int FirstRow(double cy, double r) const { return nextRow[CellY(cy - (r + kCellMargin))]; }
    int NextRow(int row) const { return nextRow[row + 1]; }
    int LastRow(double cy, double r) const { return CellY(cy + (r + kCellMargin)); }
    // The same rows walked downward: from TopRow while at least BottomRow.
    int TopRow(double cy, double r) const { return prevRow[LastRow(cy, r)]; }
    int PrevRow(int row) const { return row > 0 ? prevRow[row - 1] : -1; }
    int BottomRow(double cy, double r) const { return CellY(cy - (r + kCellMargin)); }
    // An empty range where the row's band misses the disk. Always inlined: it
    // sits in the search loops, where a call measurably slows Compute.
    [[gnu::always_inline]] std::pair<std::int32_t, std::int32_t> RowSlots(
        int row, double cx, double cy, double r2) const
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

// The grid of the sites in range, with their groups and near twins.
SiteGrid BuildGrid(const std::vector<Vec2>& sites);

} // namespace rays
