#pragma once

#include <memory>
#include <vector>

#include "framework/ControlBar.h"

namespace afx {
struct ToolBarAccess;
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

private:
    void LayoutButtons();
    bool Horizontal() const;

    friend struct afx::ToolBarAccess;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    DWORD m_dwCtrlStyle { 0 };
};
