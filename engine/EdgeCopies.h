#pragma once

// Copies of one edge: sites stacked on one point give each neighbour one edge per
// copy, every one the same segment. Trimming two of them against each other
// changes nothing, so the pair walk passes over them in runs.

#include "engine/CutLists.h"
#include "engine/Diagram.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace edgecopies {

inline bool SameBits(Vec2 p, Vec2 q)
{
    return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(q.x)
        && std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(q.y);
}

// The same segment, its ends possibly swapped. Of such a pair every difference the
// trimming takes of one is that of the other or its exact negation, so both
// products of its den are one product with one sign and den is 0, or NaN where the
// product overflows; either way no rule writes (a NaN crossing fails the
// shortening test).
inline bool SameSegment(const EdgeRec& e, const EdgeRec& f)
{
    return (SameBits(e.a, f.a) && SameBits(e.b, f.b)) || (SameBits(e.a, f.b) && SameBits(e.b, f.a));
}

// A site with at most this many edges gives at most a few dozen pairs through
// it, copies or not: its list is not searched for copies.
constexpr std::int32_t kShortList = 16;

// For each position p of the incident lists, each closed by one entry past its
// edges, the first position after p in the same list whose edge is not the same
// segment as that at p: the entries between are copies of p's edge, which p's
// trimming may pass over. p + 1 in short lists. Empty when every list is short,
// as it is on most inputs: then it is p + 1 everywhere.
inline std::vector<std::int32_t> CopyRunEnds(const CutLists<std::int32_t>& incident, const std::vector<EdgeRec>& edges)
{
    std::vector<std::int32_t> runEnd;
    for (std::int32_t key = 0; key < incident.Keys(); ++key) {
        if (incident.Size(key) - 1 <= kShortList)
            continue;
        if (runEnd.empty()) {
            runEnd.resize(incident.items.size());
            for (std::size_t p = 0; p < runEnd.size(); ++p)
                runEnd[p] = std::int32_t(p) + 1;
        }
        std::int32_t last = incident.End(key) - 1;
        for (std::int32_t p = last - 2; p >= incident.Begin(key); --p) {
            if (SameSegment(edges[incident.items[p]], edges[incident.items[p + 1]]))
                runEnd[std::size_t(p)] = runEnd[std::size_t(p) + 1];
        }
    }
    return runEnd;
}

} // namespace edgecopies
