#include "framework/StatusBar.h"

#include <algorithm>

#include "framework/CmdUI.h"
#include "framework/Dc.h"
#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/core/backend/Bars.h"

// The panes' texts, ids and widths and where they lie are the same on every
// backend; only how a pane's text reaches the screen is the backend's.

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

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar);

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP();

CStatusBar::~CStatusBar() = default;

afx::StatusBarPeer* CStatusBar::Peer() const { return static_cast<afx::StatusBarPeer*>(m_peer.get()); }

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CreateBar(dwStyle, pParentWnd, nID, afx::backend::StatusBarClass(), afx::backend::StatusBarWindowStyle()))
        return FALSE;
    m_peer = afx::backend::MakeStatusBarPeer(*this);
    if (m_pDockFrame != nullptr)
        m_pDockFrame->RecalcLayout();
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    BOOL result = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id != ID_SEPARATOR) {
            const auto text = AfxLoadString(pane.id);
            if (!text) {
                result = FALSE;
                break;
            }
            pane.text = *text;
            pane.width = Peer() != nullptr ? Peer()->TextWidth(pane.text) : 0;
        }
        m_panes.push_back(std::move(pane));
    }
    // The message pane starts with the idle prompt.
    if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR)
        m_panes[0].text = AfxLoadString(AFX_IDS_IDLEMESSAGE).value_or(std::string {});
    if (m_hWnd == nullptr || Peer() == nullptr)
        return result;
    Peer()->SetParts(PaneRights());
    for (int i = 0; i < GetCount(); ++i)
        ShowPaneText(i);
    return result;
}

std::vector<int> CStatusBar::PaneRights() const
{
    std::vector<int> rights(m_panes.size());
    if (m_panes.empty() || Peer() == nullptr)
        return rights;
    const afx::StatusBarMetrics metrics = Peer()->Metrics();
    CRect client;
    GetClientRect(&client);
    int right = client.Width() - metrics.edge;
    for (std::size_t i = m_panes.size(); i-- > 1;) {
        rights[i] = right;
        right -= m_panes[i].width + 2 * metrics.pad + metrics.gap;
    }
    rights[0] = std::max(0, right);
    return rights;
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // The indicators keep their widths; the message pane takes the rest.
    if (Peer() != nullptr)
        Peer()->SetParts(PaneRights());
}

void CStatusBar::ShowPaneText(int nIndex)
{
    if (Peer() != nullptr)
        Peer()->ShowText(nIndex, GetPaneText(nIndex));
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = RECT {};
    if (nIndex >= 0 && nIndex < GetCount() && m_hWnd != nullptr && Peer() != nullptr)
        *lpRect = Peer()->ItemRect(nIndex, PaneRights());
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) { return Peer() != nullptr ? Peer()->FixedSize() : CSize {}; }

void CStatusBar::DrawBar(CDC* pDC)
{
    pDC->SelectStockObject(DEFAULT_GUI_FONT);
    pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    pDC->SetBkMode(TRANSPARENT);
    const int pad = Peer() != nullptr ? Peer()->Metrics().pad : 0;
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        // The message pane has no border of its own. The sunken frame leaves
        // the pane's last row and column to the bar.
        if (i != 0 || m_panes[0].id != ID_SEPARATOR)
            pDC->Draw3dRect(r.left, r.top, r.Width() - 1, r.Height() - 1, GetSysColor(COLOR_BTNSHADOW),
                GetSysColor(COLOR_BTNHIGHLIGHT));
        const CRect text { static_cast<int>(r.left) + pad, static_cast<int>(r.top), static_cast<int>(r.right) - pad,
            static_cast<int>(r.bottom) };
        const std::string pane = GetPaneText(i);
        pDC->DrawText(pane.c_str(), static_cast<int>(pane.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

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
