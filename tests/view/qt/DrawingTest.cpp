// What DrawDiagram leaves in the canvas.

#include <cmath>
#include <limits>

#include "tests/view/qt/ViewFixture.h"

namespace {

// The label as the memory context draws that text at that point on white.
QImage ReferenceText(CPoint at, const char* text)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 1024, 768);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 1024, 768, RGB(255, 255, 255));
    dc.TextOut(at.x, at.y, text, lstrlen(text));
    QImage image { 1024, 768, QImage::Format_RGB32 };
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    return image;
}

TEST_F(ViewTest, EmptyDiagramIsWhiteWithABlackFrameOnTheOutermostPixels)
{
    view.DrawDiagram();
    const QImage canvas = Canvas();
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const bool frame = x == 0 || x == 1023 || y == 0 || y == 767;
            ASSERT_EQ(canvas.pixel(x, y), frame ? kBlack : kWhite) << x << "," << y;
        }
    }
}

TEST_F(ViewTest, SiteCircleFillsItsBoxLessRightAndBottomEdges)
{
    SetSites({ { 100, 700 } });
    view.DrawDiagram();
    // The box (98, 66) to (102, 70): columns 98..101, rows 66..69.
    EXPECT_EQ(BoundsOf(Canvas(), kBlack, QRect { 80, 50, 40, 30 }), (QRect { 98, 66, 4, 4 }));
}

TEST_F(ViewTest, LabelTextIsTheAreaInWholeHundredsAtTenLeftAndTwentyBelow)
{
    struct Case {
        double area;
        const char* text;
    } cases[] = {
        { 0.0, "0" },
        { 99.99, "0" },
        { 199.5, "1" },
        { 12345.9, "123" },
        { -250.7, "-2" },
        { std::numeric_limits<double>::quiet_NaN(), "-21474836" },
        { 1e10, "-21474836" },
    };
    for (const Case& c : cases) {
        view.m_diagram.sites = { { 100, 700 } };
        view.m_diagram.areas = { c.area };
        view.DrawDiagram();
        const QRect label { 80, 80, 200, 40 };
        EXPECT_EQ(Canvas().copy(label), ReferenceText({ 90, 88 }, c.text).copy(label)) << c.text;
    }
}

TEST_F(ViewTest, EdgeRunsFromItsFirstPixelTowardsItsLastByTruncation)
{
    view.m_diagram.edges = { EdgeRec { { 10.9, 767.5 }, { 20.2, -0.7 }, 0, 1, 1 } };
    view.DrawDiagram();
    const QImage canvas = Canvas();
    // (10, 0) to (20, 768): one pixel per row, over the frame, the last row of
    // the canvas included and (20, 768) itself excluded.
    EXPECT_EQ(canvas.pixel(10, 0), kRed);
    EXPECT_EQ(canvas.pixel(20, 767), kRed);
    EXPECT_EQ(BoundsOf(canvas, kRed, canvas.rect()), (QRect { 10, 0, 11, 768 }));
    int red = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            red += canvas.pixel(x, y) == kRed;
    EXPECT_EQ(red, 768);
}

TEST_F(ViewTest, EdgeWhoseFlagIsZeroIsNotDrawn)
{
    view.m_diagram.edges = { EdgeRec { { 100, 100 }, { 300, 300 }, 0, 1, 0 } };
    view.DrawDiagram();
    const QImage canvas = Canvas();
    EXPECT_TRUE(BoundsOf(canvas, kRed, canvas.rect()).isNull());
}

TEST_F(ViewTest, VertexCircleFillsItsBoxAndHidesTheEdgeInsideIt)
{
    view.m_diagram.vertices = { { 50.5, 100.25 } };
    view.m_diagram.edges = { EdgeRec { { 30, 101 }, { 70, 101 }, 0, 1, 1 } };
    view.DrawDiagram();
    const QImage canvas = Canvas();
    // The box (46, 663) to (54, 671); the edge runs along row 667.
    EXPECT_EQ(BoundsOf(canvas, kBlack, QRect { 20, 640, 60, 60 }), (QRect { 46, 663, 8, 8 }));
    EXPECT_EQ(canvas.pixel(50, 667), kWhite);
    EXPECT_EQ(canvas.pixel(40, 667), kRed);
    EXPECT_EQ(canvas.pixel(60, 667), kRed);
}

TEST_F(ViewTest, RedEdgeLiesOverALabelBox)
{
    SetSites({ { 100, 700 } });
    // Through the label's cell, which starts at (90, 88).
    view.m_diagram.edges = { EdgeRec { { 80, 768 - 95 }, { 140, 768 - 95 }, 0, 1, 1 } };
    view.DrawDiagram();
    const QImage canvas = Canvas();
    for (int x = 80; x < 140; ++x)
        ASSERT_EQ(canvas.pixel(x, 95), kRed) << x;
}

TEST_F(ViewTest, LabelBoxCoversTheCirclesOfEarlierSitesOnly)
{
    // Site 1's label cell starts at (90, 88); site 0's circle lies inside it.
    const Vec2 inside { 94, 768 - 95 };
    const Vec2 labelled { 100, 700 };
    view.m_diagram.sites = { inside, labelled };
    view.m_diagram.areas = { 0, 0 };
    view.DrawDiagram();
    EXPECT_EQ(Canvas().copy(QRect { 92, 93, 4, 4 }), ReferenceText({ 90, 88 }, "0").copy(QRect { 92, 93, 4, 4 }));

    view.m_diagram.sites = { labelled, inside };
    view.DrawDiagram();
    EXPECT_EQ(BoundsOf(Canvas(), kBlack, QRect { 92, 93, 4, 4 }), (QRect { 92, 93, 4, 4 }));
}

TEST_F(ViewTest, ShapesOutsideTheCanvasAreCutOffAtItsBorder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    view.m_diagram.sites = { { 1022, 769 }, { 3, -30 } };
    view.m_diagram.areas = { 0, 0 };
    view.m_diagram.edges = {
        EdgeRec { { -2e9, 300 }, { 2e9, 300 }, 0, 1, 1 },
        EdgeRec { { nan, nan }, { 500, 500 }, 0, 1, 1 },
        EdgeRec { { 2e9, -2e9 }, { -2e9, 2e9 }, 0, 1, 1 },
    };
    view.m_diagram.vertices = { { nan, nan }, { -3e9, 5 }, { 5e9, 1e300 } };
    view.DrawDiagram();
    const QImage canvas = Canvas();
    // The far-reaching edge covers its whole row, frame columns included.
    for (int x = 0; x < 1024; ++x)
        ASSERT_EQ(canvas.pixel(x, 468), kRed) << x;
    // The circle above the top-right corner shows only its lowest row; nothing
    // wraps to the bottom or to the left.
    EXPECT_EQ(canvas.pixel(1021, 1), kWhite);
    EXPECT_EQ(canvas.pixel(1021, 0), kBlack);
    for (int x = 1; x < 1023; ++x)
        ASSERT_EQ(canvas.pixel(x, 766), kWhite) << x;
}

TEST_F(ViewTest, OnlyTheFirstDrawCreatesTheCanvas)
{
    EXPECT_FALSE(view.m_canvasReady);
    EXPECT_EQ(view.m_memDC.GetSafeHdc(), nullptr);
    view.DrawDiagram();
    ASSERT_TRUE(view.m_canvasReady);
    const HDC dc = view.m_memDC.GetSafeHdc();
    const HGDIOBJ bitmap = view.m_canvasBitmap.GetSafeHandle();
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(bitmap, nullptr);
    SetSites({ { 10, 10 } });
    view.DrawDiagram();
    EXPECT_EQ(view.m_memDC.GetSafeHdc(), dc);
    EXPECT_EQ(view.m_canvasBitmap.GetSafeHandle(), bitmap);
}

} // namespace
