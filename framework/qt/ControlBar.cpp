#include "framework/ControlBar.h"

#include <QApplication>
#include <QPalette>

#include "framework/qt/BarPaint.h"
#include "framework/FrameWnd.h"
#include "framework/WndClass.h"
#include "framework/qt/WndWidget.h"

namespace {
// The bar-only bits of a bar's style; the window never sees them.
constexpr DWORD kBarStyleBits = 0x0000FFFF | CBRS_GRIPPER;
} // namespace

QColor afx::FaceColour() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

void afx::DrawEdge3d(QPainter& painter, QRect r, bool sunken)
{
    const QPalette& pal = QApplication::palette();
    const QColor dark = pal.color(QPalette::Dark);
    const QColor light = pal.color(QPalette::Light);
    painter.setPen(sunken ? dark : light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(sunken ? light : dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    m_dwStyle = dwStyle & kBarStyleBits;
    m_pDockFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    const DWORD windowStyle = (dwStyle & ~kBarStyleBits) | WS_CHILD;
    LPCTSTR wndClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::CreateEx(0, wndClass, nullptr, windowStyle, CRect { 0, 0, 0, 0 }, pParentWnd, nID))
        return FALSE;
    if (m_pDockFrame != nullptr)
        m_pDockFrame->RecalcLayout();
    return TRUE;
}

CFrameWnd* CControlBar::GetDockingFrame() const { return m_pDockFrame; }

BOOL CControlBar::IsVisible() const
{
    if (m_hWnd == nullptr)
        return FALSE;
    if (m_bFloating)
        return m_hWnd->window()->isHidden() ? FALSE : TRUE;
    return m_hWnd->isHidden() ? FALSE : TRUE;
}

void CControlBar::SetDockedSide(DWORD dwSide, bool floating)
{
    m_bFloating = floating;
    if (!floating && dwSide != 0)
        m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | dwSide;
}

BOOL CControlBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CControlBar::OnPaint()
{
    QPainter* painter = m_hWnd != nullptr ? m_hWnd->Painter() : nullptr;
    if (painter == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const QRect r { 0, 0, client.Width(), client.Height() };
    painter->fillRect(r, afx::FaceColour());
    const QPalette& pal = QApplication::palette();
    if (!m_bFloating) {
        // The borders the style names, etched: a dark line and a light one.
        const auto etch = [&](QPoint a, QPoint b, QPoint step) {
            painter->setPen(pal.color(QPalette::Dark));
            painter->drawLine(a, b);
            painter->setPen(pal.color(QPalette::Light));
            painter->drawLine(a + step, b + step);
        };
        if (m_dwStyle & CBRS_BORDER_TOP)
            etch(r.topLeft(), r.topRight(), { 0, 1 });
        if (m_dwStyle & CBRS_BORDER_BOTTOM)
            etch(r.bottomLeft() - QPoint { 0, 1 }, r.bottomRight() - QPoint { 0, 1 }, { 0, 1 });
    }
    DrawBar();
}
