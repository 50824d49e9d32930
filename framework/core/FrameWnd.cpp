#include "framework/FrameWnd.h"

#include "framework/CmdUI.h"
#include "framework/ControlBar.h"
#include "framework/Menu.h"
#include "framework/ResourceFile.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "framework/WndClass.h"
#include "framework/core/FloatingFrame.h"
#include "framework/core/FrameLayout.h"
#include "framework/core/backend/Frame.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_UNINITMENUPOPUP()
    ON_WM_ENTERIDLE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP();

CFrameWnd::CFrameWnd()
    : m_peer { afx::backend::MakeFramePeer(*this) }
{
}

CFrameWnd::~CFrameWnd() { m_peer->ObjectDeleted(); }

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

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A frame without its menu or its accelerators is not made at all.
    if (!m_peer->LoadMenu(m_nIDHelp) || !m_peer->LoadAccelerators(m_nIDHelp))
        return -1;
    return 0;
}

void CFrameWnd::OnDestroy()
{
    m_peer->Destroyed();
    CWnd::OnDestroy();
}

std::vector<CControlBar*> CFrameWnd::ControlBars() const
{
    return m_hWnd != nullptr ? m_peer->ControlBars() : std::vector<CControlBar*> {};
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    const DWORD side = afx::ChooseDockSide(nDockBarID, pBar->GetBarStyle(), pBar->GetDockStyle(), m_dwDockStyle);
    if (side == 0)
        return;
    // The bar leaves its small frame before it takes its side.
    if (afx::FloatingFrame* floating = afx::FloatingFrame::Of(*pBar); floating != nullptr)
        floating->Dock();
    pBar->SetDockedSide(side, false);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    afx::FloatingFrame::Float(*this, *pBar, point);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    // A floating bar shows and hides with its small frame.
    const int show = bShow ? SW_SHOWNOACTIVATE : SW_HIDE;
    if (!pBar->IsFloating())
        pBar->ShowWindow(show);
    else if (afx::FloatingFrame* floating = afx::FloatingFrame::Of(*pBar); floating != nullptr)
        floating->ShowWindow(show);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    // A frame taken back within its bounds lays itself out anew (WM_SIZE), so
    // this layout starts from the size it keeps.
    m_peer->BeforeLayout();
    CRect remaining = m_peer->BarArea();
    for (CControlBar* bar : afx::InLayoutOrder(ControlBars())) {
        // The frame may not be shown yet: the bar's own visibility counts.
        if (bar->IsFloating() || !(bar->GetStyle() & WS_VISIBLE))
            continue;
        const DWORD side = bar->GetDockedSide();
        const CSize size = bar->CalcFixedLayout(FALSE, side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM);
        const CRect place = afx::PlaceBar(remaining, side, size);
        if (side & CBRS_ALIGN_ANY)
            bar->MoveWindow(place.left, place.top, place.Width(), place.Height());
    }
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST); pane != nullptr)
        pane->MoveWindow(
            remaining.left, remaining.top, std::max(0, remaining.Width()), std::max(0, remaining.Height()));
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
    CRect area = m_peer->BarArea();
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

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (!bSysMenu && pPopupMenu != nullptr) {
        const UINT count = pPopupMenu->GetMenuItemCount();
        for (UINT i = 0; i < count; ++i) {
            const UINT id = pPopupMenu->GetMenuItemID(static_cast<int>(i));
            // Pop-ups (-1) and separators (0) have no command.
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            CCmdUI ui;
            ui.m_pMenu = pPopupMenu;
            ui.m_nID = id;
            ui.m_nIndex = i;
            ui.DoUpdate(this, TRUE);
        }
    }
    Default();
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    if ((nFlags == 0xFFFF && hSysMenu == nullptr) || (nFlags & (MF_POPUP | MF_SEPARATOR))) {
        // The menu closed, or no command is highlighted (a title, a
        // separator): the prompt ends with the item that had it.
        SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
    } else {
        // A system command 0xF000 + 16k has its prompt in string
        // AFX_IDS_SCSIZE + k.
        if ((nFlags & MF_SYSMENU) && nItemID >= 0xF000)
            nItemID = AFX_IDS_SCSIZE + (nItemID - 0xF000) / 16;
        SetMessageText(nItemID);
    }
    Default();
}

void CFrameWnd::OnUnInitMenuPopup(CMenu*, UINT)
{
    // A pop-up that closes takes its highlighted item along, even when the
    // menu bar keeps the keyboard (Esc on a pop-up): its prompt goes too.
    SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
    Default();
}

void CFrameWnd::OnEnterIdle(UINT, CWnd*)
{
    if (CWinApp* app = AfxGetApp(); app != nullptr)
        app->OnIdle(0);
    Default();
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    // The small frames draw their captions as the frame's is drawn.
    afx::FloatingFrame::DrawCaptions(*this, bActive != FALSE);
    return static_cast<BOOL>(Default());
}

void CFrameWnd::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    if (bShow)
        m_peer->Shown();
}

void CFrameWnd::OnActivate(UINT nState, CWnd*, BOOL)
{
    Default();
    if (nState != WA_INACTIVE)
        m_peer->Activated();
}

void CFrameWnd::OnSysCommand(UINT nID, LPARAM)
{
    // The low four bits are the system's own.
    if (!m_peer->SystemCommand(nID & 0xFFF0))
        Default();
}
