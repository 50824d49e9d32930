#pragma once

#include <string>
#include <vector>

#include "framework/ControlBar.h"

namespace afx {
class StatusBarPeer;
}

// A bar of text panes along the bottom of a frame. Pane 0 with ID_SEPARATOR is
// the message pane and stretches; an indicator pane takes the text and the
// width of its id's string and shows the text only while the command routing
// enables it.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar() = default;
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // FALSE when an indicator's string is missing; the panes before it stay.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    // What the pane shows now: empty for a disabled indicator.
    std::string GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // For the pane's CCmdUI.
    void SetPaneEnabled(int nIndex, bool enabled);

protected:
    void DrawBar(CDC* pDC) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    // The backend shows pane nIndex's text as it is now.
    void ShowPaneText(int nIndex);
    afx::StatusBarPeer* Peer() const;
    // The panes' right edges in client coordinates: the indicators from the
    // right at their texts' widths, the message pane over what they leave.
    std::vector<int> PaneRights() const;

    struct Pane {
        UINT id { 0 };
        std::string text;
        int width { 0 }; // of the text area; the message pane's is computed
        bool enabled { true };
    };
    std::vector<Pane> m_panes;
};
