#include "framework/FrameWnd.h"

#include "framework/CmdUI.h"
#include "framework/ControlBar.h"
#include "framework/ResourceFile.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "framework/WndClass.h"
#include "framework/core/FrameLayout.h"

namespace {

} // namespace

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP();

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext*)
{
    m_nIDHelp = nIDResource;
    const std::string title = AfxLoadPrompt(nIDResource);

    // The class the frame would get, asked of PreCreateWindow once. On Windows
    // the loader registers a copy carrying icon nIDResource; on Linux a window's
    // icon is the program's (see AfxWinInit), so the class is taken as it is.
    CREATESTRUCT probe {};
    probe.style = static_cast<LONG>(dwDefaultStyle);
    if (!PreCreateWindow(probe))
        return FALSE;

    const CRect defaultRect { CW_USEDEFAULT, CW_USEDEFAULT, 0, 0 };
    // A failure destroys the window and deletes this object: nothing of it is
    // touched after a FALSE.
    if (!CreateEx(0, probe.lpszClass, title.c_str(), dwDefaultStyle, defaultRect, pParentWnd, 0))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(
            CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A frame without documents never has an active view: its own maps first,
    // then the application's.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::PostNcDestroy()
{
    // The main window going ends the message loop.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    delete this;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : ControlBars()) {
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    }
    return nullptr;
}

CWnd* CFrameWnd::GetMessageBar() const { return GetControlBar(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar()); bar != nullptr)
        bar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) { SetMessageText(AfxLoadPrompt(nID).c_str()); }

DWORD CFrameWnd::DockSideAt(CPoint screenPoint, const CControlBar* pBar) const
{
    if (m_hWnd == nullptr || pBar == nullptr)
        return 0;
    // The bands lie along the space the other bars leave, so that a bar
    // dropped at the view's bottom edge docks below it, above the status bar.
    CRect area = BarArea();
    for (CControlBar* bar : afx::InLayoutOrder(ControlBars())) {
        if (bar == pBar || bar->IsFloating() || !(bar->GetStyle() & WS_VISIBLE))
            continue;
        const DWORD side = bar->GetDockedSide();
        afx::PlaceBar(area, side, bar->CalcFixedLayout(FALSE, side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM));
    }
    CPoint p = screenPoint;
    ScreenToClient(&p);
    return afx::DockSideAt(area, p, m_dwDockStyle & pBar->GetDockStyle());
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::OnFloatingCaptionDblClk(CControlBar* pBar)
{
    if (pBar != nullptr && pBar->IsFloating())
        DockControlBar(pBar, pBar->GetLastDockedSide());
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : ControlBars()) {
        if (bar->IsVisible())
            bar->OnUpdateCmdUI(this, TRUE);
    }
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (bar == nullptr)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (bar == nullptr) {
        pCmdUI->m_bContinueRouting = TRUE;
        return;
    }
    pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS:
        key = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        key = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        key = VK_SCROLL;
        break;
    default:
        pCmdUI->m_bContinueRouting = TRUE;
        return;
    }
    pCmdUI->Enable((GetKeyState(key) & 1) != 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM)
{
    OnIdleUpdateCmdUI();
    return 0;
}
