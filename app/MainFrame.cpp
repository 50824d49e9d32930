#include "app/MainFrame.h"

#include "res/resource.h"

namespace {

const UINT s_statusPanes[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

IMPLEMENT_DYNAMIC(CMainFrame, CFrameWnd);

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP();

// Of the refusals below only the toolbar's resource can be missing: neither
// backend refuses a frame, a view or a bar while memory lasts, and a failed
// allocation ends the program. The checks stay for the contract of Create.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 0, 0 }, this, AFX_IDW_PANE_FIRST, nullptr))
        return -1;
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
            CRect { 0, 0, 0, 0 }, AFX_IDW_TOOLBAR)
        || !m_toolBar.LoadToolBar(IDR_FRAME))
        return -1;
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    m_statusBar.SetIndicators(s_statusPanes, sizeof(s_statusPanes) / sizeof(UINT));

    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar, 0, nullptr);
    return 0;
}

// The framework's frame refuses no structure; a refusal would end the frame's
// creation before any window exists.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return TRUE;
}

void CMainFrame::OnSetFocus(CWnd*) { m_view.SetFocus(); }

// The view is asked first; its map has no command entries today, so every
// command goes on to the frame and the application.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
