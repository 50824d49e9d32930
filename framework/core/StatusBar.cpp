#include "framework/StatusBar.h"

#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"

// The panes' texts and ids are the same bookkeeping on every backend; only how a
// changed text reaches the screen is the backend's (ShowPaneText).

namespace {

// An indicator pane's command UI: enabling shows its text, disabling blanks it.
class PaneCmdUI final : public CCmdUI {
public:
    explicit PaneCmdUI(CStatusBar& bar)
        : m_bar { bar }
    {
    }
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_bar.SetPaneEnabled(static_cast<int>(m_nIndex), bOn != FALSE);
    }
    void SetText(LPCTSTR lpszText) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CStatusBar& m_bar;
};

} // namespace

UINT CStatusBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_panes[static_cast<std::size_t>(nIndex)].id;
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    return pane.enabled ? pane.text : std::string {};
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    std::string text = lpszNewText != nullptr ? lpszNewText : "";
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    if (pane.text == text)
        return TRUE;
    pane.text = std::move(text);
    if (bUpdate && m_hWnd != nullptr)
        ShowPaneText(nIndex);
    return TRUE;
}

void CStatusBar::SetPaneEnabled(int nIndex, bool enabled)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    if (pane.enabled == enabled)
        return;
    pane.enabled = enabled;
    if (m_hWnd != nullptr)
        ShowPaneText(nIndex);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    PaneCmdUI ui { *this };
    for (int i = 0; i < GetCount(); ++i) {
        ui.m_nID = m_panes[static_cast<std::size_t>(i)].id;
        ui.m_nIndex = static_cast<UINT>(i);
        // The message pane is the frame's to set, not an update's.
        if (ui.m_nID != ID_SEPARATOR)
            ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
