#include "framework/ControlBar.h"

#include "framework/Dc.h"
#include "framework/FrameWnd.h"
#include "framework/WndClass.h"

namespace {
// The bar-only bits of a bar's style; the window never sees them.
constexpr DWORD kBarStyleBits = 0x0000FFFF | CBRS_GRIPPER;
} // namespace

IMPLEMENT_DYNAMIC(CControlBar, CWnd);

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP();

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

void CControlBar::SetDockedSide(DWORD dwSide, bool floating)
{
    m_bFloating = floating;
    if (!floating && dwSide != 0)
        m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | dwSide;
}

BOOL CControlBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CControlBar::OnPaint()
{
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
