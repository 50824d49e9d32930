#pragma once

#include <memory>
#include <vector>

#include "framework/Wnd.h"

class CControlBar;
class CCmdUI;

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

    DECLARE_MESSAGE_MAP()

    UINT m_nIDHelp { 0 };
    DWORD m_dwDockStyle { 0 };

private:
    std::vector<CControlBar*> ControlBars() const;
    // The part of the client area the bars and the pane share, in client
    // coordinates: all of it where the menu is non-client, below the menu bar
    // where the menu is a child.
    CRect BarArea() const;
    // Each false when the frame's resource id has no such resource.
    bool BuildMenu();
    bool BuildAccelerators();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
