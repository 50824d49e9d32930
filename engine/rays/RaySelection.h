#pragma once

#include "engine/Diagram.h"

#include <cstdint>
#include <vector>

// The key of the pair of sites i < j: in the order of keys, pairs stand in
// candidate order.
inline std::uint64_t PairKey(std::int32_t i, std::int32_t j) { return std::uint64_t(i) << 32 | std::uint32_t(j); }
inline std::int32_t KeyFirst(std::uint64_t key) { return std::int32_t(key >> 32); }
inline std::int32_t KeySecond(std::uint64_t key) { return std::int32_t(key & 0xffffffffu); }

// Which candidates the rays pick: the keys of the pairs of every picked
// candidate, sorted and without repeats, which is candidate order.
std::vector<std::uint64_t> SelectByRays(const std::vector<Vec2>& sites);
