#include "engine/rays/SiteGrid.h"

#include "engine/Kernels.h"

#include <bit>

using namespace kernels;

namespace rays {

namespace {

    // False for NaN, as every comparison with it is.
    bool InRange(Vec2 s) { return std::fabs(s.x) <= kMaxCoord && std::fabs(s.y) <= kMaxCoord; }

    bool SameBits(Vec2 p, Vec2 q)
    {
        return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(q.x)
            && std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(q.y);
    }

    // The groups nearer than kMinSeparation to each group, in slot order. Such a
    // pair differs by less than kMinSeparation in each coordinate, so the other
    // group lies in the cells between those of p's coordinates moved by
    // kMinSeparation + kCellMargin, the margin far above the rounding of the
    // moves (GridRange); CellOf is monotone. Those cells are p's own and, only
    // where p lies that near a border, a neighbouring one: never more than one
    // cell away, as cells are wider than the twin range (kFinestCell).
    void FindTwins(SiteGrid& g)
    {
        double limit = kMinSeparation * kMinSeparation;
        double reach = kMinSeparation + kCellMargin;
        std::int32_t groups = std::int32_t(g.xs.size());
        g.twins.Open();
        g.twins.start.reserve(std::size_t(groups) + 1);
        for (std::int32_t p = 0; p < groups; ++p) {
            double x = g.xs[std::size_t(p)];
            double y = g.ys[std::size_t(p)];
            int c0 = g.CellX(x - reach);
            int c1 = g.CellX(x + reach);
            int r1 = g.CellY(y + reach);
            for (int row = g.CellY(y - reach); row <= r1; ++row) {
                std::int32_t end = g.start[std::size_t(row * g.nx + c1 + 1)];
                for (std::int32_t q = g.start[std::size_t(row * g.nx + c0)]; q < end; ++q) {
                    double dx = g.xs[std::size_t(q)] - x;
                    double dy = g.ys[std::size_t(q)] - y;
                    if ((dx != 0.0 || dy != 0.0) && dx * dx + dy * dy < limit)
                        g.twins.Add(q);
                }
            }
            g.twins.EndList();
        }
    }

    // Sorts keys (below 2^bits in their high 32 bits) by those bits, keeping the
    // order of equal ones: least significant digits first, each a stable
    // counting sort, so that the work follows the keys, not the cells.
    void SortByCell(std::vector<std::uint64_t>& keys, int bits)
    {
        constexpr int kDigit = 11;
        std::vector<std::uint64_t> other(keys.size());
        std::vector<std::int32_t> count;
        for (int shift = 0; shift < bits; shift += kDigit) {
            int width = std::min(kDigit, bits - shift);
            std::uint64_t mask = (std::uint64_t(1) << width) - 1;
            count.assign((std::size_t(1) << width) + 1, 0);
            for (std::uint64_t key : keys)
                ++count[((key >> (32 + shift)) & mask) + 1];
            for (std::size_t d = 1; d < count.size(); ++d)
                count[d] += count[d - 1];
            for (std::uint64_t key : keys)
                other[std::size_t(count[(key >> (32 + shift)) & mask]++)] = key;
            keys.swap(other);
        }
    }

    // Sites per occupied cell of a grid of cells of the given size over the box.
    double Crowding(const std::vector<Vec2>& sites, const std::vector<std::int32_t>& inside, double x0, double y0,
        double w, double h, double size)
    {
        double inverse = 1.0 / size;
        int nx = int(w * inverse) + 1;
        int ny = int(h * inverse) + 1;
        std::vector<unsigned char> seen(std::size_t(nx) * std::size_t(ny), 0);
        std::size_t occupied = 0;
        for (std::int32_t k : inside) {
            std::size_t c = std::size_t(CellOf(sites[k].y, y0, inverse, ny)) * std::size_t(nx)
                + std::size_t(CellOf(sites[k].x, x0, inverse, nx));
            occupied += seen[c] == 0;
            seen[c] = 1;
        }
        return double(inside.size()) / double(occupied);
    }

} // namespace

SiteGrid BuildGrid(const std::vector<Vec2>& sites)
{
    SiteGrid g;
    std::int32_t n = Count(sites.size());
    g.groupOf.assign(sites.size(), -1);
    std::vector<std::int32_t> inside;
    for (std::int32_t k = 0; k < n; ++k)
        (InRange(sites[k]) ? inside : g.outside).push_back(k);
    if (inside.empty()) {
        g.members.Open();
        g.start.assign(2, 0);
        g.twins.Open();
        g.nextRow.assign(2, 1);
        g.prevRow.assign(1, -1);
        return g;
    }
    double x1 = sites[inside[0]].x, y1 = sites[inside[0]].y;
    g.x0 = x1;
    g.y0 = y1;
    for (std::int32_t k : inside) {
        Vec2 s = sites[k];
        g.x0 = std::min(g.x0, s.x);
        g.y0 = std::min(g.y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    double w = x1 - g.x0;
    double h = y1 - g.y0;
    // About one site per cell; never finer than the twin search needs, and
    // never more than about 4096 cells along a side.
    double area = std::max(w * h, 1e-300);
    double size = std::sqrt(area / double(inside.size()));
    size = std::max({ size, std::max(w, h) / 4096.0, kFinestCell });
    // Where the sites crowd into a part of the box (clusters, a curve), about one
    // site per occupied cell instead, within 16 cells per site in all.
    double crowd = Crowding(sites, inside, g.x0, g.y0, w, h, size);
    if (crowd > 2.0) {
        size = std::max({ size / std::sqrt(crowd), std::sqrt(area / (16.0 * double(inside.size()))),
            std::max(w, h) / 4096.0, kFinestCell });
        // Sites along a curve (a circle of them) fill twice the cells when the
        // cells are halved, sites over an area (clusters) nearer four times: 2.5
        // and more on the clusters measured. Along a curve the disks searched
        // meet the sites at their rims, as many whatever the cell size, while the
        // rows crossed halve with twice the size; over an area the smaller cells
        // keep more of the sites inside a disk's rim out of the search.
        double here = Crowding(sites, inside, g.x0, g.y0, w, h, size);
        double coarser = Crowding(sites, inside, g.x0, g.y0, w, h, 2.0 * size);
        if (coarser < 2.25 * here)
            size *= 2.0;
    }
    g.size = size;
    g.inverse = 1.0 / size;
    g.nx = int(w * g.inverse) + 1;
    g.ny = int(h * g.inverse) + 1;
    std::size_t cells = std::size_t(g.nx) * std::size_t(g.ny);
    // Sites cell by cell, and within a cell sorted by their bits, then by index:
    // each group's members stand together, in increasing order, and the groups
    // cut the same array. Sites are sorted by cell, in index order within one;
    // a cell of several then by bits.
    std::vector<std::uint64_t> keys;
    keys.reserve(inside.size());
    for (std::int32_t k : inside)
        keys.push_back(std::uint64_t(std::uint32_t(g.Cell(sites[k]))) << 32 | std::uint32_t(k));
    SortByCell(keys, std::bit_width(cells - 1));
    std::vector<std::int32_t> members(inside.size());
    for (std::size_t p = 0; p < keys.size(); ++p)
        members[p] = std::int32_t(keys[p] & 0xffffffffu);
    auto byBits = [&sites](std::int32_t l, std::int32_t r) {
        std::uint64_t lx = std::bit_cast<std::uint64_t>(sites[l].x), rx = std::bit_cast<std::uint64_t>(sites[r].x);
        std::uint64_t ly = std::bit_cast<std::uint64_t>(sites[l].y), ry = std::bit_cast<std::uint64_t>(sites[r].y);
        return lx != rx ? lx < rx : ly != ry ? ly < ry : l < r;
    };
    g.start.resize(cells + 1);
    g.ids.reserve(inside.size());
    g.xs.reserve(inside.size());
    g.ys.reserve(inside.size());
    std::vector<std::int32_t> groupStart;
    groupStart.reserve(inside.size() + 1);
    // The cells up to each occupied one start where the groups so far end.
    std::size_t filled = 0;
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t c = std::size_t(keys[first] >> 32);
        std::size_t last = first + 1;
        while (last < keys.size() && std::size_t(keys[last] >> 32) == c)
            ++last;
        std::fill(
            g.start.begin() + std::ptrdiff_t(filled), g.start.begin() + std::ptrdiff_t(c + 1), Count(g.xs.size()));
        filled = c + 1;
        if (last - first > 1)
            std::sort(members.begin() + std::ptrdiff_t(first), members.begin() + std::ptrdiff_t(last), byBits);
        for (std::size_t p = first; p < last; ++p) {
            Vec2 s = sites[members[p]];
            if (p == first || !SameBits(s, sites[members[p - 1]])) {
                groupStart.push_back(std::int32_t(p));
                g.ids.push_back(Count(g.xs.size()));
                g.xs.push_back(s.x);
                g.ys.push_back(s.y);
            }
            g.groupOf[members[p]] = Count(g.xs.size()) - 1;
        }
        first = last;
    }
    std::fill(g.start.begin() + std::ptrdiff_t(filled), g.start.end(), Count(g.xs.size()));
    groupStart.push_back(Count(members.size()));
    g.members.items = std::move(members);
    g.members.start = std::move(groupStart);
    FindTwins(g);
    g.nextRow.assign(std::size_t(g.ny) + 1, g.ny);
    for (int row = g.ny - 1; row >= 0; --row)
        g.nextRow[row] = g.start[(row + 1) * g.nx] > g.start[row * g.nx] ? row : g.nextRow[row + 1];
    g.prevRow.assign(std::size_t(g.ny), -1);
    for (int row = 0; row < g.ny; ++row)
        g.prevRow[row] = g.nextRow[row] == row ? row : row > 0 ? g.prevRow[row - 1] : -1;
    return g;
}

} // namespace rays
