#include "framework/ControlBar.h"

#include "framework/Dc.h"
#include "framework/FrameWnd.h"
#include "framework/WndClass.h"
#include "framework/core/DragTracker.h"
#include "framework/core/FloatingFrame.h"
#include "framework/core/backend/Bars.h"

namespace {
// The bar-only bits of a bar's style; the window never sees them.
constexpr DWORD kBarStyleBits = 0x0000FFFF | CBRS_GRIPPER;

CPoint ScreenPoint(LPARAM lParam) { return CPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }; }
} // namespace

IMPLEMENT_DYNAMIC(CControlBar, CWnd);

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP();

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // The window goes while the bar is still a bar, so that its small frame
    // and its drag go with it (OnDestroy).
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CControlBar::CreateBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID, LPCTSTR lpszClass, DWORD dwWindowStyle)
{
    m_dwStyle = dwStyle & kBarStyleBits;
    m_pDockFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    const DWORD windowStyle = (dwStyle & ~kBarStyleBits) | WS_CHILD | dwWindowStyle;
    LPCTSTR wndClass
        = lpszClass != nullptr ? lpszClass : AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, wndClass, nullptr, windowStyle, CRect { 0, 0, 0, 0 }, pParentWnd, nID);
}

CFrameWnd* CControlBar::GetDockingFrame() const { return m_pDockFrame; }

BOOL CControlBar::IsVisible() const
{
    if (m_hWnd == nullptr)
        return FALSE;
    // A floating bar shows as long as its small frame does.
    if (m_bFloating) {
        const afx::FloatingFrame* floating = afx::FloatingFrame::Of(*this);
        return floating != nullptr && (floating->GetStyle() & WS_VISIBLE) ? TRUE : FALSE;
    }
    return (GetStyle() & WS_VISIBLE) ? TRUE : FALSE;
}

void CControlBar::SetDockedSide(DWORD dwSide, bool floating)
{
    m_bFloating = floating;
    if (!floating && dwSide != 0)
        m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | dwSide;
}

void CControlBar::OnDestroy()
{
    // A bar that goes on its own takes its small frame and its drag along.
    afx::DragTracker::CancelFor(*this);
    if (m_bFloating)
        afx::backend::CloseFloatingFrame(*this);
    CWnd::OnDestroy();
}

BOOL CControlBar::OnEraseBkgnd(CDC*)
{
    if (m_peer != nullptr && m_peer->PaintsItself())
        return static_cast<BOOL>(Default());
    return TRUE;
}

void CControlBar::OnPaint()
{
    // A native control paints itself, under any painting of the bar's class.
    if (m_peer != nullptr && m_peer->PaintsItself()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    dc.FillSolidRect(0, 0, width, height, GetSysColor(COLOR_BTNFACE));
    if (!m_bFloating) {
        // The borders the style names, etched: a dark line and a light one below it.
        const auto etch = [&](int y) {
            dc.FillSolidRect(0, y, width, 1, GetSysColor(COLOR_BTNSHADOW));
            dc.FillSolidRect(0, y + 1, width, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        };
        if (m_dwStyle & CBRS_BORDER_TOP)
            etch(0);
        if (m_dwStyle & CBRS_BORDER_BOTTOM)
            etch(height - 2);
    }
    DrawBar(&dc);
}

LRESULT CControlBar::OnNcHitTest(WPARAM, LPARAM lParam)
{
    const LRESULT hit = Default();
    if (hit == HTCLIENT || !ShowsGripper())
        return hit;
    // The gripper answers as a caption: what a user drags a window by.
    CPoint p = ScreenPoint(lParam);
    ScreenToClient(&p);
    return HandleRect().PtInRect(p) ? HTCAPTION : hit;
}

LRESULT CControlBar::OnSetCursor(WPARAM, LPARAM lParam)
{
    if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCAPTION)
        return Default();
    afx::backend::SetDragCursor(true);
    return TRUE;
}

LRESULT CControlBar::OnNcLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // A caption, the gripper's or the small frame's, starts the framework's
    // drag instead of the system's move, so that the bar can dock again.
    if (wParam != HTCAPTION)
        return Default();
    afx::DragTracker::Begin(*this, ScreenPoint(lParam));
    return 0;
}

LRESULT CControlBar::OnNcLButtonDblClk(WPARAM wParam, LPARAM)
{
    if (wParam != HTCAPTION)
        return Default();
    // A floating bar's caption docks it again; the gripper is no caption to
    // the system: a double-click on it neither maximises nor moves anything.
    if (m_bFloating && m_pDockFrame != nullptr)
        m_pDockFrame->OnFloatingCaptionDblClk(this);
    return 0;
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A gripper inside the client area starts the drag as one outside it does.
    if (!ShowsGripper() || !HandleRect().PtInRect(point)) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    ClientToScreen(&point);
    afx::DragTracker::Begin(*this, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!ShowsGripper() || !HandleRect().PtInRect(point))
        CWnd::OnLButtonDblClk(nFlags, point);
}
