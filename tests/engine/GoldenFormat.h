#pragma once

// The golden file: for each case its sites and the complete results of Compute
// and FindVertices, every double as the 16 hex digits of its bit pattern.
//   case NAME
//   s X Y                       one line per site
//   e AX AY BX BY SITEA SITEB KEPT
//   a AREA
//   v X Y
//   end

#include "engine/Diagram.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GoldenCase {
    std::string name;
    std::vector<Vec2> sites;
    std::vector<EdgeRec> edges;
    std::vector<double> areas;
    std::vector<Vec2> vertices;
};

inline std::string Hex(double v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
    return buf;
}
