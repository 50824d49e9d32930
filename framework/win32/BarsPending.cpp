// Control bars as plain child windows of a fixed size, so that a frame can be
// made, laid out and used before the comctl32 toolbar and status bar and the
// docking code exist. The buttons and panes keep their state for the command
// routing; they draw nothing but the face.

#include "framework/CmdUI.h"
#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "framework/WndClass.h"
#include "framework/win32/Text.h"

namespace {

constexpr int kToolBarHeight = 28;
constexpr int kStatusBarHeight = 22;
// The toolbar resource type.
const LPCWSTR kToolBarType = MAKEINTRESOURCEW(241);

class ButtonCmdUI final : public CCmdUI {
public:
    explicit ButtonCmdUI(std::vector<bool>& enabled) : m_enabled { enabled } { }
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_enabled[m_nIndex] = bOn != FALSE;
    }

private:
    std::vector<bool>& m_enabled;
};

class PaneCmdUI final : public CCmdUI {
public:
    explicit PaneCmdUI(CStatusBar& bar) : m_bar { bar } { }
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

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CControlBar::IsVisible() const
{
    return m_hWnd != nullptr && (GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_VISIBLE) ? TRUE : FALSE;
}

struct CToolBar::Impl {
    std::vector<UINT> ids;
    std::vector<bool> enabled;
};

CToolBar::CToolBar() : m_impl { std::make_unique<Impl>() } { }

CToolBar::~CToolBar() = default;

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    m_dwCtrlStyle = dwCtrlStyle;
    return CreateBar(dwStyle, pParentWnd, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE instance = afx::win32::ResourceInstance();
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(nIDResource), kToolBarType);
    HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    const auto* words = loaded != nullptr ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
    const DWORD size = found != nullptr ? SizeofResource(instance, found) : 0;
    // Version, width, height, count, then one id per item (0 for a separator).
    if (words == nullptr || size < 8 || words[0] != 1 || size < 8u + 2u * words[3])
        return FALSE;
    m_impl->ids.assign(words + 4, words + 4 + words[3]);
    m_impl->enabled.assign(m_impl->ids.size(), true);
    return TRUE;
}

int CToolBar::GetCount() const { return static_cast<int>(m_impl->ids.size()); }

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_impl->ids[static_cast<std::size_t>(nIndex)] : 0;
}

BOOL CToolBar::IsButtonEnabled(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() && m_impl->enabled[static_cast<std::size_t>(nIndex)];
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz) { return bHorz ? CSize { 0, kToolBarHeight } : CSize { kToolBarHeight, 0 }; }

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    ButtonCmdUI ui { m_impl->enabled };
    for (int i = 0; i < GetCount(); ++i) {
        if (m_impl->ids[static_cast<std::size_t>(i)] == 0)
            continue;
        ui.m_nID = m_impl->ids[static_cast<std::size_t>(i)];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::SetDockedSide(DWORD dwSide, bool floating) { CControlBar::SetDockedSide(dwSide, floating); }

CRect CToolBar::GetGripperRect() const { return {}; }

void CToolBar::DrawBar(CDC*) { }

void CToolBar::LayoutButtons() { }

bool CToolBar::Horizontal() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(dwStyle, pParentWnd, nID); }

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id != ID_SEPARATOR && !afx::win32::TryLoadResourceString(pane.id, pane.text))
            return FALSE;
        m_panes.push_back(pane);
    }
    return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].id : 0;
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    return pane.enabled ? pane.text : std::string {};
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_panes[static_cast<std::size_t>(nIndex)].text = lpszNewText != nullptr ? lpszNewText : "";
    return TRUE;
}

void CStatusBar::GetItemRect(int, LPRECT lpRect) const { *lpRect = RECT {}; }

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) { return { 0, kStatusBarHeight }; }

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    PaneCmdUI ui { *this };
    for (int i = 1; i < GetCount(); ++i) {
        ui.m_nID = m_panes[static_cast<std::size_t>(i)].id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CStatusBar::SetPaneEnabled(int nIndex, bool enabled)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_panes[static_cast<std::size_t>(nIndex)].enabled = enabled;
}

void CStatusBar::DrawBar(CDC*) { }
