#include "framework/StatusBar.h"

#include <algorithm>

#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/win32/ControlBarStyle.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
// Inside a pane, each side of its text.
constexpr int kTextPad = 4;

HFONT FontOf(HWND hWnd)
{
    auto font = reinterpret_cast<HFONT>(SendMessageW(hWnd, WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Width of a text in the bar's font.
int TextWidth(HWND hWnd, const std::string& text)
{
    const std::wstring wide = afx::win32::Widen(text.c_str());
    HDC dc = GetDC(hWnd);
    HGDIOBJ old = SelectObject(dc, FontOf(hWnd));
    SIZE size {};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hWnd, dc);
    return size.cx;
}

// The panes' right edges: the indicators from the right at their texts'
// widths, the message pane over what they leave.
void ApplyParts(HWND hWnd, const std::vector<int>& widths)
{
    if (widths.empty())
        return;
    RECT client {};
    GetClientRect(hWnd, &client);
    int borders[3] {};
    SendMessageW(hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    std::vector<int> rights(widths.size());
    int right = client.right - borders[0];
    for (std::size_t i = widths.size(); i-- > 1;) {
        rights[i] = right;
        right -= widths[i] + 2 * kTextPad + borders[2];
    }
    rights[0] = std::max(0, right);
    SendMessageW(hWnd, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

// Hands every pane's text, as it shows now, to the control.
void ShowPaneTexts(const CStatusBar& bar)
{
    if (bar.m_hWnd == nullptr)
        return;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const std::wstring shown = afx::win32::Widen(bar.GetPaneText(i).c_str());
        SendMessageW(bar.m_hWnd, SB_SETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

LRESULT CALLBACK StatusProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // The control paints itself, under any painting of the bar's class.
    if (message == WM_PAINT || message == WM_ERASEBKGND)
        return CallWindowProcW(afx::win32::SuperProc(hWnd), hWnd, message, wParam, lParam);
    const LRESULT result = DefSubclassProc(hWnd, message, wParam, lParam);
    auto& bar = *reinterpret_cast<CStatusBar*>(data);
    if (message == WM_SIZE) {
        // The indicators keep their widths; the message pane takes the rest.
        std::vector<int> widths;
        for (int i = 0; i < bar.GetCount(); ++i) {
            const UINT id = bar.GetItemID(i);
            widths.push_back(id == ID_SEPARATOR ? 0 : TextWidth(hWnd, AfxLoadString(id).value_or(std::string {})));
        }
        ApplyParts(hWnd, widths);
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hWnd, &StatusProc, kSubclassId);
    }
    return result;
}

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar);

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    INITCOMMONCONTROLSEX icc { sizeof icc, ICC_BAR_CLASSES };
    InitCommonControlsEx(&icc);
    m_dwStyle = dwStyle & afx::win32::kBarStyleBits;
    m_pDockFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    const DWORD windowStyle = afx::win32::BarWindowStyle(dwStyle) | afx::win32::kControlPlacement;
    if (!CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, windowStyle, CRect { 0, 0, 0, 0 }, pParentWnd, nID))
        return FALSE;
    SetWindowSubclass(m_hWnd, &StatusProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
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
            pane.width = m_hWnd != nullptr ? TextWidth(m_hWnd, pane.text) : 0;
        }
        m_panes.push_back(pane);
    }
    // The message pane starts with the idle prompt.
    if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR)
        m_panes[0].text = AfxLoadString(AFX_IDS_IDLEMESSAGE).value_or(std::string {});
    if (m_hWnd == nullptr)
        return result;
    std::vector<int> widths;
    for (const Pane& pane : m_panes)
        widths.push_back(pane.width);
    ApplyParts(m_hWnd, widths);
    ShowPaneTexts(*this);
    return result;
}

void CStatusBar::ShowPaneText(int nIndex)
{
    const std::wstring shown = afx::win32::Widen(GetPaneText(nIndex).c_str());
    SendMessageW(m_hWnd, SB_SETTEXTW, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(shown.c_str()));
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = RECT {};
    if (nIndex >= 0 && nIndex < GetCount() && m_hWnd != nullptr)
        SendMessageW(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    if (m_hWnd == nullptr)
        return {};
    // The font's height, the pane's edges and the bar's own borders.
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, FontOf(m_hWnd));
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    int borders[3] {};
    SendMessageW(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    return { 0, metrics.tmHeight + 2 * borders[1] + 2 * GetSystemMetrics(SM_CYEDGE) + 2 };
}

// The control paints the panes: the bar only hands it their texts.
void CStatusBar::DrawBar(CDC*) { ShowPaneTexts(*this); }
