// The view's window: class, styles, timer and painting.

#include "tests/view/qt/ViewFixture.h"

namespace {

// Counts erasing and painting on the way to the view's own handling.
class CCountingView : public CTestView {
public:
    int erases { 0 };
    int paints { 0 };

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        ++erases;
        return CTestView::OnEraseBkgnd(pDC);
    }
    afx_msg void OnPaint()
    {
        ++paints;
        CTestView::OnPaint();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingView, CTestView)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP();

QImage Filled(QSize size, COLORREF colour)
{
    QImage image { size, QImage::Format_RGB32 };
    image.fill(qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    return image;
}

TEST_F(ViewTest, ViewHasASunkenEdgeInsteadOfTheBorderAndAClientAreaOfTheCanvasSize)
{
    EXPECT_EQ(view.GetStyle() & WS_BORDER, 0u);
    EXPECT_NE(view.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(view.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(client, (CRect { 0, 0, 1024, 768 }));
}

TEST_F(ViewTest, PaintBeforeTheFirstEditCopiesNothingAndShowsTheWindowColour)
{
    view.Invalidate(FALSE);
    QTest::qWait(150);
    const QImage shown = AfxGrabClient(view);
    EXPECT_EQ(shown, Filled({ 1024, 768 }, GetSysColor(COLOR_WINDOW)));
}

TEST_F(ViewTest, AfterAnEditTheNextTickShowsTheCanvasAtTheClientOrigin)
{
    DoubleClick({ 300, 300 });
    // The tick may come late on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return AfxGrabClient(view) == Canvas(); }, 5000));
}

class CountingViewTest : public testing::Test {
protected:
    CWnd host;
    CCountingView view;
};

TEST_F(CountingViewTest, RepaintTimerInvalidatesWithoutErasing)
{
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, "view test", WS_OVERLAPPED | WS_VISIBLE, CRect { 0, 0, 1030, 775 }, nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 1028, 772 }, &host, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxWindowOf(view)));
    QTest::qWait(50);
    const int erasesAtStart = view.erases;
    const int paintsAtStart = view.paints;
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.paints - paintsAtStart >= 2; }, 5000)) << view.paints - paintsAtStart;
    EXPECT_EQ(view.erases, erasesAtStart);

    // A change of size, with the class's redraw styles, repaints it all erased.
    view.MoveWindow(0, 0, 900, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.erases > erasesAtStart; }, 5000));
}

TEST_F(CountingViewTest, DestroyingTheWindowStopsTheTimer)
{
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED | WS_VISIBLE, CRect { 0, 0, 300, 200 }, nullptr, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxWindowOf(view)));
    view.DestroyWindow();
    EXPECT_EQ(view.GetSafeHwnd(), nullptr);
    const int paints = view.paints;
    QTest::qWait(250);
    EXPECT_EQ(view.paints, paints);
}

} // namespace
