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

// For each position p of the incident lists, the first position after p in the
// same list whose edge is not the same segment as that at p: the entries between
// are copies of p's edge, which p's trimming may pass over. p + 1 in short lists.
inline std::vector<std::int32_t> CopyRunEnds(const CutLists<std::int32_t>& incident, const std::vector<EdgeRec>& edges)
{
    std::vector<std::int32_t> runEnd(incident.items.size());
    for (std::int32_t key = 0; key < incident.Keys(); ++key) {
        std::int32_t end = incident.End(key);
        if (incident.Size(key) <= kShortList) {
            for (std::int32_t p = incident.Begin(key); p < end; ++p)
                runEnd[std::size_t(p)] = p + 1;
            continue;
        }
        for (std::int32_t p = end - 1; p >= incident.Begin(key); --p) {
            bool copy = p + 1 < end && SameSegment(edges[incident.items[p]], edges[incident.items[p + 1]]);
            runEnd[std::size_t(p)] = copy ? runEnd[std::size_t(p) + 1] : p + 1;
        }
    }
    return runEnd;
}

} // namespace edgecopies
