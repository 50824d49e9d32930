// The canvas drawn straight into the bitmap is, pixel for pixel, the canvas that
// a painter per shape and the plain 128-bit line pixels draw.

#include <cmath>
#include <limits>

#include "framework/qt/Raster.h"
#include "tests/framework/qt/ReferenceLine.h"
#include "tests/oracle/SiteLists.h"
#include "tests/view/qt/ViewFixture.h"

namespace {

class CanvasEquivalenceTest : public ViewTest {
protected:
    void TearDown() override { AfxTestHookPaintEachPrimitive(nullptr); }

    void Build(sitelists::Sites sites)
    {
        view.m_diagram.sites = std::move(sites);
        view.m_diagram.Compute();
        view.m_diagram.FindVertices();
    }
    void ExpectSameCanvas(const char* what)
    {
        view.DrawDiagram();
        const QImage straight = Canvas();
        AfxTestHookPaintEachPrimitive(ReferenceLinePixels);
        view.DrawDiagram();
        const QImage painted = Canvas();
        AfxTestHookPaintEachPrimitive(nullptr);
        ASSERT_EQ(straight.size(), painted.size());
        int differing = 0;
        QPoint firstDiffering;
        for (int y = 0; y < straight.height(); ++y) {
            for (int x = 0; x < straight.width(); ++x) {
                if (straight.pixel(x, y) != painted.pixel(x, y) && differing++ == 0)
                    firstDiffering = { x, y };
            }
        }
        EXPECT_EQ(differing, 0) << what << ": first at " << firstDiffering.x() << "," << firstDiffering.y();
    }

    sitelists::Rng rng { 20261224 };
};

TEST_F(CanvasEquivalenceTest, GeneratedDiagramsOnTheCanvas)
{
    Build(sitelists::Uniform(rng, 300));
    ExpectSameCanvas("uniform 300");
    Build(sitelists::Uniform(rng, 1000));
    ExpectSameCanvas("uniform 1000");
    Build(sitelists::Clusters(rng, 400, 5, 20));
    ExpectSameCanvas("clusters");
    Build(sitelists::UniformReal(rng, 300, 0, 1024, 0, 768));
    ExpectSameCanvas("uniform real");
}

TEST_F(CanvasEquivalenceTest, SitesOffTheCanvasNearAndFar)
{
    Build(sitelists::UniformReal(rng, 250, -300, 1300, -300, 1100));
    ExpectSameCanvas("off the canvas");
    sitelists::Sites sites = sitelists::Uniform(rng, 60);
    for (const Vec2 far : { Vec2 { -1e6, 300 }, Vec2 { 500, 1e6 }, Vec2 { 3e9, -3e9 }, Vec2 { -2.2e9, 2.2e9 },
             Vec2 { 1e300, 5 }, Vec2 { 1030, -25 } })
        sites.push_back(far);
    Build(sites);
    ExpectSameCanvas("far off");
}

TEST_F(CanvasEquivalenceTest, LabelsAndCirclesOverlappingTheBorder)
{
    sitelists::Sites sites;
    for (int k = 0; k < 40; ++k) {
        sites.push_back({ double(rng.Range(-12, 12)), double(rng.Range(0, 767)) });
        sites.push_back({ double(rng.Range(1005, 1035)), double(rng.Range(0, 767)) });
        sites.push_back({ double(rng.Range(0, 1023)), double(rng.Range(-5, 40)) });
        sites.push_back({ double(rng.Range(0, 1023)), double(rng.Range(760, 790)) });
    }
    Build(sites);
    ExpectSameCanvas("border");
}

TEST_F(CanvasEquivalenceTest, NaNAndHugeCoordinatesInEveryList)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Build(sitelists::Uniform(rng, 80));
    Diagram& d = view.m_diagram;
    d.sites.push_back({ nan, 400 });
    d.sites.push_back({ 2147483647.0, -2147483648.0 });
    d.areas.push_back(nan);
    d.areas.push_back(1e10);
    d.areas[3] = -inf;
    for (const auto& [a, b] : { std::pair<Vec2, Vec2> { { nan, nan }, { 500, 500 } }, { { -2e9, 300 }, { 2e9, 301 } },
             { { 2e9, -2e9 }, { -2e9, 2e9 } }, { { 1e300, 1e300 }, { 10, 10 } }, { { -inf, 7 }, { 300, 700 } },
             { { 10.9, 767.5 }, { 20.2, -0.7 } }, { { 5, 2147483000.0 }, { 900, -2147483000.0 } } })
        d.edges.push_back(EdgeRec { a, b, 0, 1, 1 });
    for (const Vec2 v :
        { Vec2 { nan, nan }, Vec2 { -3e9, 5 }, Vec2 { 5e9, 1e300 }, Vec2 { 1023.5, 0.5 }, Vec2 { -2.5, 770 } })
        d.vertices.push_back(v);
    ExpectSameCanvas("NaN and huge");
}

} // namespace
