#include "engine/Diagram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

Diagram Computed(std::vector<Vec2> sites)
{
    Diagram d;
    d.sites = std::move(sites);
    d.Compute();
    return d;
}

double Length(const EdgeRec& e) { return std::hypot(e.b.x - e.a.x, e.b.y - e.a.y); }

double Distance(Vec2 p, Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y); }

TEST(Compute, NoSitesGivesNothing)
{
    Diagram d = Computed({});
    EXPECT_TRUE(d.edges.empty());
    EXPECT_TRUE(d.areas.empty());
}

TEST(Compute, OneSiteHasNoEdgeAndZeroArea)
{
    Diagram d = Computed({ { 512, 384 } });
    EXPECT_TRUE(d.edges.empty());
    ASSERT_EQ(d.areas.size(), 1u);
    EXPECT_EQ(d.areas[0], 0.0);
}

TEST(Compute, TwoSitesGiveOneWholeBisectorTiltedByTheSinglePrecisionQuarterTurn)
{
    Diagram d = Computed({ { 100, 100 }, { 300, 100 } });
    ASSERT_EQ(d.edges.size(), 1u);
    const EdgeRec& e = d.edges[0];
    EXPECT_EQ(e.siteA, 0);
    EXPECT_EQ(e.siteB, 1);
    EXPECT_EQ(e.kept, 1);
    EXPECT_NEAR(e.a.x, 200.0000219, 1e-7);
    EXPECT_NEAR(e.a.y, -400.0, 1e-7);
    EXPECT_NEAR(e.b.x, 199.9999781, 1e-7);
    EXPECT_NEAR(e.b.y, 600.0, 1e-7);
    // The tilt is real: a double pi/2 would leave both ends on x = 200 to within rounding.
    EXPECT_GT(e.a.x - 200.0, 2e-5);
    EXPECT_NEAR(Length(e), 1000.0, 1e-9);
}

TEST(Compute, TwoSitesAtDistanceDEachGetAQuarterOfDTimesTheEdgeLength)
{
    Diagram d = Computed({ { 100, 100 }, { 700, 600 } });
    ASSERT_EQ(d.areas.size(), 2u);
    EXPECT_NEAR(d.areas[0], 195256.24, 0.01);
    EXPECT_NEAR(d.areas[1], 195256.24, 0.01);
}

TEST(Compute, ParallelEdgesOfARowAreNeverTrimmed)
{
    Diagram d = Computed({ { 200, 300 }, { 400, 300 }, { 600, 300 } });
    ASSERT_EQ(d.edges.size(), 2u);
    EXPECT_EQ(d.edges[0].siteA, 0);
    EXPECT_EQ(d.edges[0].siteB, 1);
    EXPECT_EQ(d.edges[1].siteA, 1);
    EXPECT_EQ(d.edges[1].siteB, 2);
    for (const EdgeRec& e : d.edges)
        EXPECT_NEAR(Length(e), 1000.0, 1e-9);
    ASSERT_EQ(d.areas.size(), 3u);
    EXPECT_NEAR(d.areas[0], 50000.0, 1e-6);
    EXPECT_NEAR(d.areas[1], 100000.0, 1e-6);
    EXPECT_NEAR(d.areas[2], 50000.0, 1e-6);
}

TEST(Compute, SquareOfFourHasOpenCellsNearSixtyThousand)
{
    Diagram d = Computed({ { 300, 300 }, { 500, 300 }, { 500, 500 }, { 300, 500 } });
    ASSERT_EQ(d.areas.size(), 4u);
    for (double area : d.areas)
        EXPECT_NEAR(area, 60000.0, 1.0);
}

TEST(Compute, ClosedCentreCellIsTrimmedToItsDiamond)
{
    Diagram d = Computed({ { 300, 300 }, { 500, 300 }, { 500, 500 }, { 300, 500 }, { 400, 400 } });
    const Vec2 corners[] = { { 400, 300 }, { 500, 400 }, { 400, 500 }, { 300, 400 } };
    auto nearCorner = [&](Vec2 p) {
        for (Vec2 c : corners) {
            if (Distance(p, c) < 0.001)
                return true;
        }
        return false;
    };
    int centreEdges = 0;
    for (const EdgeRec& e : d.edges) {
        if (e.siteB != 4)
            continue;
        ++centreEdges;
        EXPECT_TRUE(nearCorner(e.a)) << e.a.x << ", " << e.a.y;
        EXPECT_TRUE(nearCorner(e.b)) << e.b.x << ", " << e.b.y;
        EXPECT_NEAR(Length(e), std::sqrt(20000.0), 0.002);
    }
    EXPECT_EQ(centreEdges, 4);
    ASSERT_EQ(d.areas.size(), 5u);
    EXPECT_NEAR(d.areas[4], 20000.0, 0.01);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_NEAR(d.areas[corner], 55000.0, 50.0);
}

TEST(Compute, CoincidentSitesMakeANaNCandidateThatIsNeverSelected)
{
    Diagram d = Computed({ { 100, 100 }, { 100, 100 } });
    EXPECT_TRUE(d.edges.empty());
    ASSERT_EQ(d.areas.size(), 2u);
    EXPECT_EQ(d.areas[0], 0.0);
    EXPECT_EQ(d.areas[1], 0.0);
}

TEST(Compute, AThirdSiteKeepsItsEdgeWithEachOfTwoCoincidentSites)
{
    Diagram d = Computed({ { 100, 100 }, { 300, 100 }, { 100, 100 } });
    ASSERT_EQ(d.edges.size(), 2u);
    EXPECT_EQ(d.edges[0].siteA, 0);
    EXPECT_EQ(d.edges[0].siteB, 1);
    EXPECT_EQ(d.edges[1].siteA, 1);
    EXPECT_EQ(d.edges[1].siteB, 2);
    for (const EdgeRec& e : d.edges) {
        EXPECT_FALSE(std::isnan(e.a.x) || std::isnan(e.a.y) || std::isnan(e.b.x) || std::isnan(e.b.y));
        EXPECT_NEAR(Length(e), 1000.0, 1e-9);
    }
}

TEST(Compute, SitesMoreThanTwoThousandApartShareNoEdge)
{
    Diagram d = Computed({ { 0, 0 }, { 2100, 0 } });
    EXPECT_TRUE(d.edges.empty());
}

TEST(Compute, LeavesVerticesAndRebuildsAreasToTheSiteCount)
{
    Diagram d;
    d.vertices = { { 1.5, 2.5 } };
    d.areas = { 7.0, 7.0, 7.0, 7.0 };
    d.sites = { { 100, 100 }, { 300, 100 } };
    d.Compute();
    ASSERT_EQ(d.vertices.size(), 1u);
    EXPECT_EQ(d.vertices[0].x, 1.5);
    ASSERT_EQ(d.areas.size(), 2u);
    EXPECT_NEAR(d.areas[0], 50000.0, 1e-6);
}

TEST(Compute, EdgesAreKeptWholeOrShorterAndInCandidateOrder)
{
    std::vector<Vec2> sites;
    for (int i = 0; i < 40; ++i)
        sites.push_back({ double((i * 389) % 1024), double((i * 241) % 768) });
    Diagram d = Computed(sites);
    ASSERT_FALSE(d.edges.empty());
    for (std::size_t k = 0; k < d.edges.size(); ++k) {
        const EdgeRec& e = d.edges[k];
        EXPECT_EQ(e.kept, 1);
        EXPECT_LT(e.siteA, e.siteB);
        EXPECT_LE(Length(e), 1000.0 + 1e-9);
        if (k > 0) {
            const EdgeRec& prev = d.edges[k - 1];
            EXPECT_TRUE(prev.siteA < e.siteA || (prev.siteA == e.siteA && prev.siteB < e.siteB));
        }
    }
}

// A single rounding of x*y+z instead of two changes these bits, so a build that
// lets the compiler contract into fused multiply-adds fails here.
TEST(Compute, ResultsAreThoseOfUnfusedMultiplyAdd)
{
    Diagram d = Computed({ { 100, 100 }, { 101, 107 } });
    ASSERT_EQ(d.edges.size(), 1u);
    EdgeRec r { { 100, 100 }, { 101, 107 } };
    RotateSegment(r, 1.5707963705062866);
    double mx = (r.b.x + r.a.x) * 0.5;
    double len = std::sqrt((r.b.y - r.a.y) * (r.b.y - r.a.y) + (r.b.x - r.a.x) * (r.b.x - r.a.x));
    double s = 1000.0 / len;
    double fusedAx = std::fma(r.a.x - mx, s, mx);
    double plainAx = (r.a.x - mx) * s + mx;
    ASSERT_NE(std::bit_cast<std::uint64_t>(fusedAx), std::bit_cast<std::uint64_t>(plainAx))
        << "this input no longer tells fused from unfused arithmetic";
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d.edges[0].a.x), std::bit_cast<std::uint64_t>(plainAx));
}

TEST(RotateSegment, TurnsBothEndsCounterClockwiseAboutTheMidpoint)
{
    EdgeRec r { { 0, 0 }, { 2, 0 }, 3, 5, 1 };
    RotateSegment(r, 1.5707963267948966);
    EXPECT_NEAR(r.a.x, 1.0, 1e-15);
    EXPECT_NEAR(r.a.y, -1.0, 1e-15);
    EXPECT_NEAR(r.b.x, 1.0, 1e-15);
    EXPECT_NEAR(r.b.y, 1.0, 1e-15);
    EXPECT_EQ(r.siteA, 3);
    EXPECT_EQ(r.siteB, 5);
    EXPECT_EQ(r.kept, 1);
}

EdgeRec Edge(Vec2 a, Vec2 b, std::int32_t kept = 1) { return { a, b, 0, 1, kept }; }

TEST(FindVertices, CrossingsWithInclusiveEndsNoParallelsAndOnlyKeptRecords)
{
    struct Case {
        const char* what;
        std::vector<EdgeRec> edges;
        std::vector<Vec2> expected;
    } cases[] = {
        { "no edges", {}, {} },
        { "one edge", { Edge({ 0, 0 }, { 10, 10 }) }, {} },
        { "a plain crossing", { Edge({ 0, 0 }, { 10, 10 }), Edge({ 0, 10 }, { 10, 0 }) }, { { 5, 5 } } },
        { "meeting at both ends", { Edge({ 0, 0 }, { 4, 0 }), Edge({ 4, 0 }, { 4, 4 }) }, { { 4, 0 } } },
        { "meeting at the start of one", { Edge({ 0, 0 }, { 4, 0 }), Edge({ 2, 0 }, { 2, 4 }) }, { { 2, 0 } } },
        { "lines cross outside a segment", { Edge({ 0, 0 }, { 4, 0 }), Edge({ 2, 1 }, { 2, 4 }) }, {} },
        { "parallel", { Edge({ 0, 0 }, { 4, 0 }), Edge({ 0, 1 }, { 4, 1 }) }, {} },
        { "collinear and overlapping", { Edge({ 0, 0 }, { 4, 0 }), Edge({ 2, 0 }, { 6, 0 }) }, {} },
        { "a record not kept", { Edge({ 0, 0 }, { 10, 10 }), Edge({ 0, 10 }, { 10, 0 }, 0) }, {} },
        { "three through one point, once per pair, in pair order",
            { Edge({ 0, 0 }, { 4, 4 }), Edge({ 0, 4 }, { 4, 0 }), Edge({ 2, 0 }, { 2, 4 }) },
            { { 2, 2 }, { 2, 2 }, { 2, 2 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Diagram d;
        d.edges = c.edges;
        d.vertices = { { -1, -1 } };
        d.FindVertices();
        ASSERT_EQ(d.vertices.size(), c.expected.size());
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(d.vertices[k].x, c.expected[k].x);
            EXPECT_EQ(d.vertices[k].y, c.expected[k].y);
        }
    }
}

} // namespace
