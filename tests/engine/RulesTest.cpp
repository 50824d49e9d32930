// The ray selection's rules on inputs small enough that what they keep follows
// from the rule itself rather than from a second engine. The fast engine is
// checked against the plain one bit for bit elsewhere; a rule broken in both
// alike passes that comparison, and fails here.
//
// Most inputs are two sites exactly 2000 apart on one vertical line. Their
// candidate lies on the bisector, 1000 from each site, so only the ray of each
// site that points at the other one can reach it, and only at its very end:
// ray 0 of the lower site, which points straight up and is exact (its end is
// the site plus (0, 1000)), and ray 180 of the upper site, turned 180 times by
// 3.1415926 / 180 and so pointing 5.4e-8 radians short of straight down, to
// the left, where the tilted candidate lies a few 1e-12 lower. Whether either
// crossing counts is then decided by the tests at tr = 1, by the start value of
// the best distance and by the exact turn of the rays, and nothing else.

#include "engine/Diagram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Diagram Computed(std::vector<Vec2> sites)
{
    Diagram d;
    d.sites = std::move(sites);
    d.Compute();
    return d;
}

Pairs KeptPairs(const Diagram& d)
{
    Pairs kept;
    for (const EdgeRec& e : d.edges)
        kept.emplace_back(e.siteA, e.siteB);
    return kept;
}

bool SameBits(Vec2 p, Vec2 q)
{
    return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(q.x)
        && std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(q.y);
}

// Two copies each of sites A and B, in the order A, A, B, B. Every candidate
// between an A and a B is built from the same two points by the same
// operations, so all four are one segment bit for bit, and every ray of a site
// that crosses one of its two crosses both at the same distance. The lower
// candidate index wins each such tie: site 0 keeps (0, 2) over (0, 3), site 1
// (1, 2) over (1, 3), site 2 (0, 2) over (1, 2), site 3 (0, 3) over (1, 3).
// (0, 1) and (2, 3) are candidates of equal sites, all NaN. So (1, 3) is the
// one never kept; a tie going to the later candidate would keep it.
TEST(Rules, ATieGoesToTheLowerCandidateIndex)
{
    struct Case {
        Vec2 a, b;
    } cases[] = {
        { { 100, 100 }, { 300, 100 } },
        { { 512, 384 }, { 517, 700 } },
        { { 0.5, -3 }, { -800.25, 911 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "A (" << c.a.x << ", " << c.a.y << "), B (" << c.b.x << ", " << c.b.y << ")");
        Diagram d = Computed({ c.a, c.a, c.b, c.b });
        ASSERT_EQ(KeptPairs(d), (Pairs { { 0, 2 }, { 0, 3 }, { 1, 2 } }));
        // The premise: the kept ones are still the one segment (identical
        // segments are parallel, so trimming leaves them alone).
        for (const EdgeRec& e : d.edges) {
            EXPECT_TRUE(SameBits(e.a, d.edges[0].a));
            EXPECT_TRUE(SameBits(e.b, d.edges[0].b));
        }
    }
}

// Here both crossings lie exactly at the ray's end: ray 0 of the lower site
// (index 1) meets the candidate at tr = 1 exactly, as shown below from the
// kept edge, and so does ray 180 of the upper one. Only the inclusive bound
// keeps the candidate.
TEST(Rules, ACrossingExactlyAtTheRaysEndCounts)
{
    Diagram d = Computed({ { -1260, -274 }, { -1260, -2274 } });
    ASSERT_EQ(KeptPairs(d), (Pairs { { 0, 1 } }));

    // Ray 0 of site 1 against the kept edge, which no trimming touched (it is
    // the only one), by the crossing test's own steps.
    const Vec2 s = d.sites[1];
    const EdgeRec& c = d.edges[0];
    const double rdx = 0.0;
    const double rdy = 1000.0;
    const double cdx = c.b.x - c.a.x;
    const double cdy = c.b.y - c.a.y;
    const double den = rdy * cdx - rdx * cdy;
    const double qx = s.x - c.a.x;
    const double qy = s.y - c.a.y;
    const double tc = (rdy * qx - rdx * qy) / den;
    const double tr = (qx * cdy - qy * cdx) / den;
    EXPECT_EQ(tr, 1.0);
    EXPECT_GE(tc, 0.0);
    EXPECT_LE(tc, 1.0);
}

// The start value of the best distance is far above any crossing's. A turned
// ray is a few 1e-12 longer than 1000, so the crossing of ray 180 here lies
// inside the ray (tr < 1) but 3.8e-12 beyond 1000 from the site; ray 0 of the
// lower site stops at or a rounding short of the candidate. A best distance
// starting at the ray's length, 1000, would drop the only crossing there is.
TEST(Rules, EveryCrossingBeatsTheStartDistance)
{
    const std::vector<Vec2> cases[] = {
        { { -944, 1056 }, { -944, -944 } },
        { { 7727, 659 }, { 7727, -1341 } },
        { { 728, -439 }, { 728, 1561 } },
    };
    for (const auto& sites : cases) {
        SCOPED_TRACE(testing::Message() << "sites (" << sites[0].x << ", " << sites[0].y << "), (" << sites[1].x << ", "
                                        << sites[1].y << ")");
        EXPECT_EQ(KeptPairs(Computed(sites)), (Pairs { { 0, 1 } }));
    }
}

// Which of the two end crossings happen depends on exactly where ray 180
// ends: 180 turns counter-clockwise by 3.1415926 / 180 from straight up, each
// from the last ray's end. In the first case it ends 3.9e-12 short of the
// candidate and ray 0 of the lower site a rounding short, so nothing is kept;
// a step of pi / 180 in double or single precision, or a clockwise turn (to
// the right, where the candidate lies higher), would reach it. In the others
// ray 180 crosses it just inside its end; an end computed afresh from the
// angle 180 steps (rounded once, not 180 times) misses it.
TEST(Rules, RaysTurnCounterClockwiseByTheStepFromTheLastRaysEnd)
{
    struct Case {
        std::vector<Vec2> sites;
        Pairs kept;
    } cases[] = {
        { { { 4326, 992 }, { 4326, -1008 } }, {} },
        { { { 7727, 659 }, { 7727, -1341 } }, { { 0, 1 } } },
        { { { 4116, 1004 }, { 4116, -996 } }, { { 0, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "upper site (" << c.sites[0].x << ", " << c.sites[0].y << ")");
        EXPECT_EQ(KeptPairs(Computed(c.sites)), c.kept);
    }
}

} // namespace
