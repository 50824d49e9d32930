#pragma once

#include <memory>
#include <vector>

#include "framework/ControlBar.h"

namespace afx {
class ToolBarPeer;
}

// A row of buttons, one per command of a toolbar resource, with the images of
// the bitmap of the same id. TBSTYLE_FLAT gives flat buttons that rise under the
// pointer; CBRS_GRIPPER a handle to drag the bar to another side or out of the
// frame; CBRS_TOOLTIPS the second part of each command's string as its tooltip;
// CBRS_FLYBY the first part in the frame's message pane while the pointer rests
// on the button.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect { 0, 0, 0, 0 },
        UINT nID = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource);

    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    BOOL IsButtonEnabled(int nIndex) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void SetDockedSide(DWORD dwSide, bool floating) override;

    // The gripper's rectangle in client coordinates; empty without CBRS_GRIPPER.
    CRect GetGripperRect() const;

protected:
    void DrawBar(CDC* pDC) override;
    CRect HandleRect() const override { return GetGripperRect(); }

    // The gripper outside the client area, the fly-by prompt and the tooltips' texts.
    afx_msg LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void LayoutButtons();
    bool Horizontal() const;
    afx::ToolBarPeer* Peer() const;
    // Where each item starts in client coordinates, laid out as the bar lies now.
    std::vector<CPoint> ItemOrigins() const;
    // The prompt for the button under the pointer, or the idle one.
    void ShowFlyBy(UINT id);

    std::vector<UINT> m_ids; // one per item, 0 for a separator
    UINT m_flyBy { 0 }; // the command whose prompt the frame shows, or 0
    DWORD m_dwCtrlStyle { 0 };
};
