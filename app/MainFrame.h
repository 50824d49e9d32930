#pragma once

#include "framework/Afxext.h"
#include "view/ChildView.h"

// The only top-level window: the canvas view as its pane, a dockable toolbar
// and a status bar. It hands the focus to the view and offers every command to
// the view before its own routing.
class CMainFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)

public:
    CMainFrame() = default;
    ~CMainFrame() override = default;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()

    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CChildView m_view;
};
