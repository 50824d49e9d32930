#pragma once

#include <memory>
#include <vector>

#include "framework/Wnd.h"

class CControlBar;
class CCmdUI;
class CMenu;

namespace afx {
class FramePeer;
}

// A top-level frame: title, menu and accelerators from one resource id, control
// bars docked at its sides or floating, and one pane (the child with id
// AFX_IDW_PANE_FIRST) filling what the bars leave. Commands from the menu, the
// bars and the accelerators go through OnCmdMsg: the frame's maps, then the
// application's. The frame object is deleted when its window is destroyed.
class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
        CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Bars may dock on the sides named by CBRS_ALIGN_* bits.
    void EnableDocking(DWORD dwDockStyle);
    // nDockBarID 0 docks on the side the bar's own alignment names first.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Puts the bar in a small frame of its own, its top-left at a screen point.
    void FloatControlBar(CControlBar* pBar, CPoint point);
    // A double-click on a floating bar's caption: the bar docks again where
    // it last was.
    void OnFloatingCaptionDblClk(CControlBar* pBar);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID) const;

    // Bars at the sides (status bar outermost, then top, bottom, left, right),
    // the pane in the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    // The message pane of the status bar: a text, a command's prompt, or
    // AFX_IDS_IDLEMESSAGE.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar() const;

    // Idle: each visible bar updates its items through the command routing.
    void OnIdleUpdateCmdUI();

    // Where on the frame a bar dropped at a screen point docks: a CBRS_ALIGN_*
    // bit, or 0 to float.
    DWORD DockSideAt(CPoint screenPoint, const CControlBar* pBar) const;

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    afx_msg LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
    // A pop-up of the menu opens: each command item asks the routing how it
    // should look. The window menu's items are the system's.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // The highlighted menu item's prompt in the status bar; the idle text
    // when no command is highlighted or the menu closes.
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnUnInitMenuPopup(CMenu* pPopupMenu, UINT nFlags);
    // A menu's or a modal dialog's own loop waits: idle work runs meanwhile.
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    UINT m_nIDHelp { 0 };
    DWORD m_dwDockStyle { 0 };

private:
    std::vector<CControlBar*> ControlBars() const;

    // The frame's native parts: menu bar, accelerators, small frames.
    std::unique_ptr<afx::FramePeer> m_peer;
};
