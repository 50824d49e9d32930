#pragma once

#include "engine/Diagram.h"

#include <cstdint>
#include <vector>

// Which candidates the rays pick: the pairs (i, j), i < j, of every picked
// candidate, as keys i * n + j, sorted and without repeats, which is candidate order.
std::vector<std::uint64_t> SelectByRays(const std::vector<Vec2>& sites);
