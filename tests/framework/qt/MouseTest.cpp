#include <gtest/gtest.h>

#include <QMouseEvent>

#include "tests/framework/qt/TestWindows.h"

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP();

namespace {

class MouseTest : public testing::Test {
protected:
    void Open(UINT classStyle)
    {
        LPCTSTR cls = AfxRegisterWndClass(
            classStyle, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        ASSERT_TRUE(ShowTopLevel(wnd, cls, WS_EX_CLIENTEDGE, CRect { 50, 50, 250, 200 }));
        window = AfxWindowOf(wnd);
    }
    // The window system sends a move first when a button event comes at a new
    // position; tests that look at button messages start over their point.
    void Hover(CPoint client)
    {
        QTest::mouseMove(window, At(client));
        wnd.received.clear();
    }
    QPoint At(CPoint client) const { return AfxClientToWindow(wnd, client); }

    CRecordingWnd wnd;
    QWindow* window { nullptr };
};

TEST_F(MouseTest, LeftDoubleClickArrivesAsPressReleaseDoubleClickRelease)
{
    Open(CS_DBLCLKS);
    Hover({ 20, 30 });
    QTest::mouseDClick(window, Qt::LeftButton, {}, At({ 20, 30 }));
    const std::vector<Received> expected {
        { WM_LBUTTONDOWN, { 20, 30 } },
        { WM_LBUTTONUP, { 20, 30 } },
        { WM_LBUTTONDBLCLK, { 20, 30 } },
        { WM_LBUTTONUP, { 20, 30 } },
    };
    EXPECT_EQ(wnd.received, expected);
}

TEST_F(MouseTest, RightDoubleClickArrivesAsRightDoubleClick)
{
    Open(CS_DBLCLKS);
    Hover({ 5, 6 });
    QTest::mouseDClick(window, Qt::RightButton, {}, At({ 5, 6 }));
    const std::vector<Received> expected {
        { WM_RBUTTONDOWN, { 5, 6 } },
        { WM_RBUTTONUP, { 5, 6 } },
        { WM_RBUTTONDBLCLK, { 5, 6 } },
        { WM_RBUTTONUP, { 5, 6 } },
    };
    EXPECT_EQ(wnd.received, expected);
}

TEST_F(MouseTest, WithoutDoubleClickStyleTheSecondPressIsAPlainPress)
{
    Open(0);
    Hover({ 20, 30 });
    QTest::mouseDClick(window, Qt::LeftButton, {}, At({ 20, 30 }));
    const std::vector<Received> expected {
        { WM_LBUTTONDOWN, { 20, 30 } },
        { WM_LBUTTONUP, { 20, 30 } },
        { WM_LBUTTONDOWN, { 20, 30 } },
        { WM_LBUTTONUP, { 20, 30 } },
    };
    EXPECT_EQ(wnd.received, expected);
}

TEST_F(MouseTest, ClientOriginIsTheFirstPixelInsideTheEdge)
{
    Open(CS_DBLCLKS);
    Hover({ 0, 0 });
    QTest::mousePress(window, Qt::LeftButton, {}, At({ 0, 0 }));
    QTest::mouseRelease(window, Qt::LeftButton, {}, At({ 0, 0 }));
    // On the sunken edge, outside the client area: nothing, not even the move.
    QTest::mousePress(window, Qt::LeftButton, {}, At({ -1, -1 }));
    QTest::mouseRelease(window, Qt::LeftButton, {}, At({ -1, -1 }));
    const std::vector<Received> expected { { WM_LBUTTONDOWN, { 0, 0 } }, { WM_LBUTTONUP, { 0, 0 } } };
    EXPECT_EQ(wnd.received, expected);
}

TEST_F(MouseTest, HeldButtonMovesAndReleaseOutsideTheClientAreaAreNotDelivered)
{
    Open(CS_DBLCLKS);
    CRect client;
    wnd.GetClientRect(&client);
    Hover({ 10, 10 });
    QTest::mousePress(window, Qt::LeftButton, {}, At({ 10, 10 }));
    QTest::mouseMove(window, At({ client.right + 30, 10 }));
    QTest::mouseMove(window, At({ client.right, 10 }));
    QTest::mouseMove(window, At({ 10, -2 }));
    QTest::mouseRelease(window, Qt::LeftButton, {}, At({ client.right + 30, 10 }));
    const std::vector<Received> expected { { WM_LBUTTONDOWN, { 10, 10 } } };
    EXPECT_EQ(wnd.received, expected);
}

TEST_F(MouseTest, MovesWithNoButtonHeldAreDelivered)
{
    Open(CS_DBLCLKS);
    Hover({ 1, 1 });
    QTest::mouseMove(window, At({ 40, 41 }));
    QTest::mouseMove(window, At({ 42, 43 }));
    const std::vector<Received> expected { { WM_MOUSEMOVE, { 40, 41 } }, { WM_MOUSEMOVE, { 42, 43 } } };
    EXPECT_EQ(wnd.received, expected);
}

TEST_F(MouseTest, DoubleClickWhoseFirstPressFellOnTheEdgeIsAPlainPress)
{
    Open(CS_DBLCLKS);
    QWidget* widget = AfxWidgetOf(wnd);
    const QPoint edge { 0, 0 };
    const QPoint inside = AfxWidgetOf(wnd)->mapFromGlobal(window->mapToGlobal(At({ 1, 1 })));
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event { type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier };
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, inside, Qt::NoButton);
    // Both presses in the client area: a double-click again.
    send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, inside, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton);
    const std::vector<Received> expected {
        { WM_LBUTTONDOWN, { 1, 1 } },
        { WM_LBUTTONUP, { 1, 1 } },
        { WM_LBUTTONDOWN, { 1, 1 } },
        { WM_LBUTTONUP, { 1, 1 } },
        { WM_LBUTTONDBLCLK, { 1, 1 } },
    };
    EXPECT_EQ(wnd.received, expected);
}

// Two child windows side by side in a plain top-level window.
class SiblingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
        ASSERT_TRUE(ShowTopLevel(parent, cls, 0, CRect { 40, 40, 440, 240 }));
        ASSERT_TRUE(left.CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, CRect { 0, 0, 200, 200 }, &parent, 1));
        ASSERT_TRUE(right.CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, CRect { 200, 0, 400, 200 }, &parent, 2));
        window = AfxWindowOf(parent);
        Pump();
    }
    QPoint At(CWnd& child, CPoint client) const
    {
        return window->mapFromGlobal(AfxWidgetOf(child)->mapToGlobal(QPoint { client.x, client.y }));
    }

    CWnd parent;
    CRecordingWnd left;
    CRecordingWnd right;
    QWindow* window { nullptr };
};

TEST_F(SiblingsTest, HeldButtonMovesAndReleaseGoToTheWindowUnderThePointer)
{
    QTest::mouseMove(window, At(left, { 50, 50 }));
    QTest::mousePress(window, Qt::LeftButton, {}, At(left, { 50, 50 }));
    QTest::mouseMove(window, At(right, { 30, 40 }));
    QTest::mouseMove(window, At(right, { 31, 42 }));
    QTest::mouseRelease(window, Qt::LeftButton, {}, At(right, { 31, 42 }));
    const std::vector<Received> toLeft { { WM_MOUSEMOVE, { 50, 50 } }, { WM_LBUTTONDOWN, { 50, 50 } } };
    const std::vector<Received> toRight {
        { WM_MOUSEMOVE, { 30, 40 } },
        { WM_MOUSEMOVE, { 31, 42 } },
        { WM_LBUTTONUP, { 31, 42 } },
    };
    EXPECT_EQ(left.received, toLeft);
    EXPECT_EQ(right.received, toRight);
}

} // namespace
