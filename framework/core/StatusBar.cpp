#include "framework/StatusBar.h"

// The panes' texts and ids are the same bookkeeping on every backend; only how a
// changed text reaches the screen is the backend's (ShowPaneText).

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
