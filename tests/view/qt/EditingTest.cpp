// The mouse handlers, driven by real window-system input on the view's window.

#include "tests/view/qt/ViewFixture.h"

namespace {

std::vector<std::pair<double, double>> Sites(const Diagram& d)
{
    std::vector<std::pair<double, double>> sites;
    for (const Vec2& s : d.sites)
        sites.emplace_back(s.x, s.y);
    return sites;
}

TEST_F(ViewTest, DoubleClickAddsTheSiteWithItsYFlipped)
{
    DoubleClick({ 100, 668 });
    EXPECT_EQ(Sites(view.m_diagram), (std::vector<std::pair<double, double>> { { 100, 100 } }));
    EXPECT_TRUE(view.m_canvasReady);
    EXPECT_EQ(view.m_dragIndex, -1);
}

TEST_F(ViewTest, PressPicksASiteLessThanEightPixelsAway)
{
    struct Case {
        CPoint press;
        int expected;
    } cases[] = {
        { { 107, 668 }, 0 }, // dx = -7, dy = 0
        { { 108, 668 }, -1 }, // d = 8
        { { 106, 663 }, 0 }, // s = 61, d = 7
        { { 107, 664 }, -1 }, // s = 65, d = 8
    };
    for (const Case& c : cases) {
        SetSites({ { 100, 100 } });
        view.m_dragIndex = -1;
        view.m_dragging = false;
        Press(c.press);
        EXPECT_EQ(view.m_dragIndex, c.expected) << c.press.x << "," << c.press.y;
        EXPECT_TRUE(view.m_dragging);
        Release(c.press);
    }
}

TEST_F(ViewTest, FirstAddedSiteWithinReachWinsOverANearerOne)
{
    SetSites({ { 100, 100 }, { 103, 100 } });
    Press({ 104, 668 });
    EXPECT_EQ(view.m_dragIndex, 0);
}

TEST_F(ViewTest, PressWithNothingInReachMovesNothing)
{
    SetSites({ { 100, 100 } });
    Press({ 300, 300 });
    EXPECT_EQ(view.m_dragIndex, -1);
    QTest::mouseMove(window, At({ 310, 310 }));
    Release({ 320, 320 });
    EXPECT_EQ(Sites(view.m_diagram), (std::vector<std::pair<double, double>> { { 100, 100 } }));
    // Only a release that ends a drag clears the flag.
    EXPECT_TRUE(view.m_dragging);
}

TEST_F(ViewTest, DoubleClickNearASiteMovesItAndThenAddsASecondThere)
{
    DoubleClick({ 100, 668 });
    DoubleClick({ 105, 670 });
    EXPECT_EQ(Sites(view.m_diagram), (std::vector<std::pair<double, double>> { { 105, 98 }, { 105, 98 } }));
    EXPECT_EQ(view.m_dragIndex, -1);
    EXPECT_FALSE(view.m_dragging);
}

TEST_F(ViewTest, DragMovesTheSiteAndLeavesTheVerticesUntilTheNextAddition)
{
    DoubleClick({ 100, 100 });
    DoubleClick({ 400, 150 });
    DoubleClick({ 250, 400 });
    // Whatever the last addition found, the drag keeps.
    view.m_diagram.vertices = { { 1, 2 } };
    Press({ 250, 400 });
    QTest::mouseMove(window, At({ 260, 420 }));
    EXPECT_EQ(Sites(view.m_diagram)[2], (std::pair<double, double> { 260, 348 }));
    Release({ 270, 430 });
    EXPECT_EQ(Sites(view.m_diagram)[2], (std::pair<double, double> { 270, 338 }));
    ASSERT_EQ(view.m_diagram.vertices.size(), 1u);
    EXPECT_EQ(view.m_diagram.vertices[0].x, 1);

    DoubleClick({ 600, 600 });
    Diagram fresh;
    fresh.sites = view.m_diagram.sites;
    fresh.Compute();
    fresh.FindVertices();
    EXPECT_EQ(view.m_diagram.vertices.size(), fresh.vertices.size());
    EXPECT_EQ(view.m_diagram.edges.size(), fresh.edges.size());
}

TEST_F(ViewTest, ReleaseOutsideTheViewLeavesTheDragRunning)
{
    SetSites({ { 100, 100 } });
    Press({ 100, 668 });
    QTest::mouseMove(window, At({ 200, 600 }));
    // Past the right of the client area; the window system still reports it.
    QTest::mouseRelease(window, Qt::LeftButton, {}, At({ 1026, 600 }));
    EXPECT_EQ(view.m_dragIndex, 0);
    EXPECT_TRUE(view.m_dragging);
    // Back over the view with the button up, the site follows.
    QTest::mouseMove(window, At({ 300, 500 }));
    EXPECT_EQ(Sites(view.m_diagram)[0], (std::pair<double, double> { 300, 268 }));
    QTest::mousePress(window, Qt::LeftButton, {}, At({ 300, 500 }));
    Release({ 310, 510 });
    EXPECT_EQ(Sites(view.m_diagram)[0], (std::pair<double, double> { 310, 258 }));
    EXPECT_EQ(view.m_dragIndex, -1);
    EXPECT_FALSE(view.m_dragging);
}

TEST_F(ViewTest, RightDoubleClickDuringADragEndsItAndNothingIsWrittenAfter)
{
    SetSites({ { 100, 100 }, { 500, 500 } });
    Press({ 100, 668 });
    ASSERT_EQ(view.m_dragIndex, 0);
    DoubleClick({ 400, 400 }, Qt::RightButton);
    EXPECT_TRUE(view.m_diagram.sites.empty());
    EXPECT_EQ(view.m_dragIndex, -1);
    EXPECT_FALSE(view.m_dragging);
    const QImage cleared = Canvas();
    QTest::mouseMove(window, At({ 420, 420 }));
    Release({ 430, 430 });
    EXPECT_TRUE(view.m_diagram.sites.empty());
    EXPECT_EQ(Canvas(), cleared);
    // The next addition starts a diagram of one site.
    DoubleClick({ 50, 50 });
    EXPECT_EQ(Sites(view.m_diagram), (std::vector<std::pair<double, double>> { { 50, 718 } }));
}

} // namespace
