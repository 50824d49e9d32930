// The oracle must be the plain engine the golden file was recorded from.
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

double FromHex(const std::string& s) { return std::bit_cast<double>(std::stoull(s, nullptr, 16)); }

struct GoldenCase {
    std::string name;
    Diagram want;
};

std::vector<GoldenCase> LoadGolden()
{
    std::ifstream in(TESSELO_GOLDEN_FILE);
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string tag;
        row >> tag;
        if (tag == "case") {
            cases.emplace_back();
            row >> cases.back().name;
            continue;
        }
        Diagram& d = cases.back().want;
        if (tag == "s" || tag == "v") {
            std::string x, y;
            row >> x >> y;
            (tag == "s" ? d.sites : d.vertices).push_back({ FromHex(x), FromHex(y) });
        } else if (tag == "e") {
            std::string ax, ay, bx, by;
            EdgeRec e;
            row >> ax >> ay >> bx >> by >> e.siteA >> e.siteB >> e.kept;
            e.a = { FromHex(ax), FromHex(ay) };
            e.b = { FromHex(bx), FromHex(by) };
            d.edges.push_back(e);
        } else if (tag == "a") {
            std::string a;
            row >> a;
            d.areas.push_back(FromHex(a));
        }
    }
    return cases;
}

TEST(Oracle, ReproducesEveryBitOfTheGoldenFile)
{
    std::vector<GoldenCase> cases = LoadGolden();
    ASSERT_EQ(cases.size(), 20u) << "golden file missing or truncated: " << TESSELO_GOLDEN_FILE;
    for (const GoldenCase& c : cases) {
        Diagram d;
        d.sites = c.want.sites;
        PlainCompute(d);
        PlainFindVertices(d);
        EXPECT_EQ(sitelists::FirstDifference(c.want, d), "") << c.name;
    }
}

} // namespace
