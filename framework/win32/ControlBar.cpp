#include "framework/ControlBar.h"

#include "framework/FrameWnd.h"
#include "framework/WndClass.h"
#include "framework/win32/ControlBarStyle.h"
#include "framework/win32/Dock.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    m_dwStyle = dwStyle & afx::win32::kBarStyleBits;
    m_pDockFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    LPCTSTR wndClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!CWnd::CreateEx(0, wndClass, nullptr, afx::win32::BarWindowStyle(dwStyle), CRect { 0, 0, 0, 0 }, pParentWnd,
            nID))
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
    // A floating bar shows as long as its small frame does.
    HWND shown = m_bFloating ? afx::win32::FloatingFrameOf(*this) : m_hWnd;
    return shown != nullptr && (GetWindowLongPtrW(shown, GWL_STYLE) & WS_VISIBLE) ? TRUE : FALSE;
}

void CControlBar::SetDockedSide(DWORD dwSide, bool floating)
{
    m_bFloating = floating;
    if (!floating && dwSide != 0)
        m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | dwSide;
}

// The common controls paint themselves: their own procedure does it.
void CControlBar::OnPaint() { Default(); }

BOOL CControlBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
