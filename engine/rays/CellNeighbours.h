#pragma once

// The sites whose bisectors bound each site's cell: the neighbours of an exact
// Delaunay triangulation of the grid's groups. A run proof then needs to test only
// the few sites that bound the two cells of its candidate (CellWitnesses, Bounds.h)
// instead of every site within its reach.

#include "engine/CutLists.h"
#include "engine/rays/SiteGrid.h"

#include <cstdint>
#include <span>

namespace rays {

class CellNeighbours {
public:
    // The triangulation of the grid's groups when every group has integer
    // coordinates, for which its predicates are exact in 64- and 128-bit integers
    // (CellTriangulation, Bounds.h); otherwise none, and Exact() is false.
    explicit CellNeighbours(const SiteGrid& g);

    bool Exact() const { return m_exact; }
    // The groups adjacent to a group in the triangulation: a superset of those
    // whose bisector with it bounds its cell, which is the intersection of the
    // sides of their bisectors.
    std::span<const std::int32_t> Of(std::int32_t group) const { return m_of.Of(group); }

private:
    bool m_exact { false };
    CutLists<std::int32_t> m_of;
};

} // namespace rays
