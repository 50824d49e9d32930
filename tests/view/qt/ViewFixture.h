#pragma once

// The canvas view hosted as the frame will host it: the pane of a plain
// top-level window, with a client area of exactly 1024 x 768.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "framework/qt/QtBridge.h"
#include "tests/view/TestView.h"

class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "view test", WS_OVERLAPPED | WS_VISIBLE, CRect { 0, 0, 1030, 775 }, nullptr, 0));
        // The frame passes the default view style, border included.
        ASSERT_TRUE(
            view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 1028, 772 }, &host, AFX_IDW_PANE_FIRST));
        window = AfxWindowOf(view);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QPoint At(CPoint client) const { return AfxClientToWindow(view, client); }
    void Hover(CPoint client) { QTest::mouseMove(window, At(client)); }
    void DoubleClick(CPoint client, Qt::MouseButton button = Qt::LeftButton)
    {
        Hover(client);
        QTest::mouseDClick(window, button, {}, At(client));
    }
    void Press(CPoint client)
    {
        Hover(client);
        QTest::mousePress(window, Qt::LeftButton, {}, At(client));
    }
    void Release(CPoint client) { QTest::mouseRelease(window, Qt::LeftButton, {}, At(client)); }

    // The canvas as DrawDiagram left it.
    QImage Canvas()
    {
        QImage image { 1024, 768, QImage::Format_RGB32 };
        for (int y = 0; y < 768; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < 1024; ++x) {
                const COLORREF c = view.m_memDC.GetPixel(x, y);
                line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
            }
        }
        return image;
    }

    void SetSites(std::vector<Vec2> sites)
    {
        view.m_diagram.sites = std::move(sites);
        view.m_diagram.Compute();
    }

    CWnd host;
    CTestView view;
    QWindow* window { nullptr };
};

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kRed = 0xFFFF0000;

// The smallest box holding every pixel of that colour within the region.
inline QRect BoundsOf(const QImage& image, QRgb colour, QRect region)
{
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (image.pixel(x, y) == colour)
                box |= QRect { x, y, 1, 1 };
        }
    }
    return box;
}
