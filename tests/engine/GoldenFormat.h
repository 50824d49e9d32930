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
#include <fstream>
#include <sstream>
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

inline double FromHex(const std::string& s) { return std::bit_cast<double>(std::stoull(s, nullptr, 16)); }

// Empty when the file is missing.
inline std::vector<GoldenCase> ReadGolden(const char* path)
{
    std::ifstream in(path);
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string tag;
        row >> tag;
        if (tag == "case") {
            cases.emplace_back();
            row >> cases.back().name;
        } else if (tag == "s" || tag == "v") {
            std::string x, y;
            row >> x >> y;
            (tag == "s" ? cases.back().sites : cases.back().vertices).push_back({ FromHex(x), FromHex(y) });
        } else if (tag == "e") {
            std::string ax, ay, bx, by;
            EdgeRec e;
            row >> ax >> ay >> bx >> by >> e.siteA >> e.siteB >> e.kept;
            e.a = { FromHex(ax), FromHex(ay) };
            e.b = { FromHex(bx), FromHex(by) };
            cases.back().edges.push_back(e);
        } else if (tag == "a") {
            std::string a;
            row >> a;
            cases.back().areas.push_back(FromHex(a));
        }
    }
    return cases;
}
