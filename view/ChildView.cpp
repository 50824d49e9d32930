#include "view/ChildView.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 768;
constexpr UINT_PTR kRepaintTimer = 1;
constexpr UINT kRepaintPeriodMs = 100;
constexpr int kPickRadius = 8;

// A client point in diagram coordinates: y flipped on integers, then both
// converted exactly.
Vec2 ToDiagram(CPoint point) { return { static_cast<double>(point.x), static_cast<double>(kCanvasHeight - point.y) }; }

// A diagram point as a canvas pixel, by truncation toward zero.
CPoint ToPixel(Vec2 p) { return { TruncateToInt32(p.x), TruncateToInt32(768.0 - p.y) }; }

// A pixel coordinate moved by a few pixels. The coordinate may be the
// INT32_MIN of a NaN or of a point far off the canvas: the sum saturates
// instead of overflowing, and the shape stays far off the canvas.
int Offset(int coordinate, int delta)
{
    const std::int64_t sum = std::int64_t { coordinate } + delta;
    if (sum < INT32_MIN)
        return INT32_MIN;
    if (sum > INT32_MAX)
        return INT32_MAX;
    return static_cast<int>(sum);
}

} // namespace

BEGIN_MESSAGE_MAP(CChildView, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP();

CChildView::~CChildView()
{
    // The context lets go of the canvas before the canvas goes.
    m_memDC.DeleteDC();
    m_canvasBitmap.DeleteObject();
}

BOOL CChildView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
    cs.lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

int CChildView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(kRepaintTimer, kRepaintPeriodMs, nullptr);
    return 0;
}

void CChildView::OnTimer(UINT_PTR nIDEvent)
{
    Invalidate(FALSE);
    CWnd::OnTimer(nIDEvent);
}

void CChildView::OnPaint()
{
    CPaintDC dc(this);
    // Before the first edit m_memDC holds nothing and this copies nothing.
    dc.BitBlt(0, 0, kCanvasWidth, kCanvasHeight, &m_memDC, 0, 0, SRCCOPY);
}

void CChildView::OnDestroy()
{
    CWnd::OnDestroy();
    KillTimer(kRepaintTimer);
}

void CChildView::DrawDiagram()
{
    if (!m_canvasReady) {
        CDC* windowDC = GetDC();
        m_memDC.CreateCompatibleDC(windowDC);
        // Compatible with the window, not with the new memory context, whose
        // own format is monochrome.
        m_canvasBitmap.CreateCompatibleBitmap(windowDC, kCanvasWidth, kCanvasHeight);
        ReleaseDC(windowDC);
        m_memDC.SelectObject(&m_canvasBitmap);
        m_canvasReady = true;
    }

    CBrush whiteBrush(RGB(255, 255, 255));
    CBrush* oldBrush = m_memDC.SelectObject(&whiteBrush);
    m_memDC.Rectangle(0, 0, kCanvasWidth, kCanvasHeight);

    const auto siteCount = static_cast<std::int32_t>(m_diagram.sites.size());
    for (std::int32_t i = 0; i < siteCount; ++i) {
        const CPoint p = ToPixel(m_diagram.sites[i]);
        m_memDC.Ellipse(Offset(p.x, -2), Offset(p.y, -2), Offset(p.x, 2), Offset(p.y, 2));
        char label[256];
        sprintf_s(label, "%d", TruncateToInt32(m_diagram.areas[i]) / 100);
        m_memDC.TextOut(Offset(p.x, -10), Offset(p.y, 20), label, lstrlen(label));
    }

    CPen redPen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = m_memDC.SelectObject(&redPen);
    for (const EdgeRec& edge : m_diagram.edges) {
        if (edge.kept == 0)
            continue;
        const CPoint a = ToPixel(edge.a);
        const CPoint b = ToPixel(edge.b);
        m_memDC.MoveTo(a.x, a.y);
        m_memDC.LineTo(b.x, b.y);
    }
    m_memDC.SelectObject(oldPen);

    for (const Vec2& vertex : m_diagram.vertices) {
        const CPoint p = ToPixel(vertex);
        m_memDC.Ellipse(Offset(p.x, -4), Offset(p.y, -4), Offset(p.x, 4), Offset(p.y, 4));
    }
    m_memDC.SelectObject(oldBrush);
}

void CChildView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    m_diagram.sites.push_back(ToDiagram(point));
    m_diagram.Compute();
    m_diagram.FindVertices();
    DrawDiagram();
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CChildView::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    m_diagram.sites.clear();
    m_diagram.edges.clear();
    m_diagram.vertices.clear();
    // The dragged site is gone with the others: the drag ends here, so that no
    // later move or release writes to a site that no longer exists.
    m_dragIndex = -1;
    m_dragging = false;
    DrawDiagram();
    CWnd::OnRButtonDblClk(nFlags, point);
}

void CChildView::OnLButtonDown(UINT nFlags, CPoint point)
{
    const auto n = static_cast<std::int32_t>(m_diagram.sites.size());
    if (n > 0) {
        const double px = static_cast<double>(point.x);
        const double py = static_cast<double>(kCanvasHeight - point.y);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t dx = TruncateToInt32(m_diagram.sites[i].x - px);
            const std::int32_t dy = TruncateToInt32(m_diagram.sites[i].y - py);
            // In 64 bits: the squares of two 32-bit differences do not fit in 32.
            const std::int64_t s = std::int64_t { dx } * dx + std::int64_t { dy } * dy;
            const std::int32_t d = TruncateToInt32(std::sqrt(static_cast<double>(s)));
            if (d < kPickRadius) {
                m_dragIndex = i;
                break;
            }
        }
    }
    m_dragging = true;
    CWnd::OnLButtonDown(nFlags, point);
}

void CChildView::MoveDraggedSite(CPoint point)
{
    const Vec2 p = ToDiagram(point);
    m_diagram.sites[m_dragIndex].x = p.x;
    m_diagram.sites[m_dragIndex].y = p.y;
    m_diagram.Compute();
    DrawDiagram();
}

void CChildView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_dragging)
        return;
    if (m_dragIndex == -1)
        return;
    MoveDraggedSite(point);
    CWnd::OnMouseMove(nFlags, point);
}

void CChildView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_dragging)
        return;
    if (m_dragIndex == -1)
        return;
    MoveDraggedSite(point);
    m_dragIndex = -1;
    m_dragging = false;
    CWnd::OnLButtonUp(nFlags, point);
}
