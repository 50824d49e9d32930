#include "framework/FrameWnd.h"

#include <algorithm>
#include <unordered_map>

#include "framework/CmdUI.h"
#include "framework/ControlBar.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "framework/WndClass.h"
#include "framework/win32/Dock.h"
#include "framework/win32/FrameMessages.h"
#include "framework/win32/Text.h"
#include "framework/core/FrameLayout.h"
#include "framework/win32/WndProc.h"

namespace {

std::unordered_map<HWND, HACCEL>& Accelerators()
{
    static std::unordered_map<HWND, HACCEL> accelerators;
    return accelerators;
}

// One item of a real menu asking the routing how it should look.
class MenuItemCmdUI final : public CCmdUI {
public:
    explicit MenuItemCmdUI(HMENU menu)
        : m_menu { menu }
    {
    }

    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        EnableMenuItem(m_menu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int nCheck) override
    {
        CheckMenuItem(m_menu, m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCTSTR lpszText) override
    {
        const std::wstring text = afx::win32::Widen(lpszText);
        ModifyMenuW(m_menu, m_nIndex, MF_BYPOSITION | MF_STRING, m_nID, text.c_str());
    }

private:
    HMENU m_menu;
};

void UpdateMenu(CFrameWnd& frame, HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // Pop-ups (-1) and separators (0) have no command.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        MenuItemCmdUI ui { menu };
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(&frame, TRUE);
    }
}

} // namespace

namespace afx::win32 {

HACCEL FrameAccelerators(HWND hFrame)
{
    const auto it = Accelerators().find(hFrame);
    return it != Accelerators().end() ? it->second : nullptr;
}

bool TranslateFrameAccelerator(HWND hFrame, MSG& msg)
{
    HACCEL accel = FrameAccelerators(hFrame);
    if (accel == nullptr || (msg.hwnd != hFrame && !IsChild(hFrame, msg.hwnd)))
        return false;
    return TranslateAcceleratorW(hFrame, accel, &msg) != 0;
}

void BeforeFrameMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pWnd);
    if (frame == nullptr)
        return;
    switch (message) {
    case WM_INITMENUPOPUP:
        // The window menu's items are the system's; only the program's own
        // pop-ups take command updates.
        if (HIWORD(lParam) == 0)
            UpdateMenu(*frame, reinterpret_cast<HMENU>(wParam));
        break;
    case WM_MENUSELECT: {
        const UINT flags = HIWORD(wParam);
        UINT id = LOWORD(wParam);
        if ((flags == 0xFFFF && lParam == 0) || (flags & (MF_POPUP | MF_SEPARATOR))) {
            // The menu closed, or no command is highlighted (a title, a
            // separator): the prompt ends with the item that had it.
            frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
        } else {
            // A system command 0xF000 + 16k has its prompt in string
            // AFX_IDS_SCSIZE + k.
            if ((flags & MF_SYSMENU) && id >= 0xF000)
                id = AFX_IDS_SCSIZE + (id - 0xF000) / 16;
            frame->SetMessageText(id);
        }
        break;
    }
    case WM_NCACTIVATE:
        afx::win32::DrawFloatingCaptions(*frame, wParam != FALSE);
        break;
    case WM_UNINITMENUPOPUP:
        // A pop-up that closes takes its highlighted item along, even when the
        // menu bar keeps the keyboard (Esc on a pop-up): its prompt goes too.
        frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
        break;
    case WM_ENTERIDLE:
        if (CWinApp* app = AfxGetApp(); app != nullptr)
            app->OnIdle(0);
        break;
    default:
        break;
    }
}

} // namespace afx::win32

struct CFrameWnd::Impl { };

CFrameWnd::CFrameWnd()
    : m_impl { std::make_unique<Impl>() }
{
}

CFrameWnd::~CFrameWnd()
{
    // A frame deleted while its window lives lets the window go without it:
    // its PostNcDestroy would delete it a second time.
    if (m_hWnd != nullptr) {
        const HWND hWnd = m_hWnd;
        afx::win32::Detach(this);
        ::DestroyWindow(hWnd);
    }
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A frame without its menu or its accelerators is not made at all.
    if (!BuildMenu() || !BuildAccelerators())
        return -1;
    return 0;
}

bool CFrameWnd::BuildMenu()
{
    // The system destroys a window's menu with the window.
    HMENU menu = LoadMenuW(afx::win32::ResourceInstance(), MAKEINTRESOURCEW(m_nIDHelp));
    return menu != nullptr && SetMenu(m_hWnd, menu);
}

bool CFrameWnd::BuildAccelerators()
{
    // Tables loaded from resources are the system's to free, at exit.
    HACCEL accel = LoadAcceleratorsW(afx::win32::ResourceInstance(), MAKEINTRESOURCEW(m_nIDHelp));
    if (accel == nullptr)
        return false;
    Accelerators()[m_hWnd] = accel;
    return true;
}

void CFrameWnd::OnDestroy()
{
    Accelerators().erase(m_hWnd);
    CWnd::OnDestroy();
}

std::vector<CControlBar*> CFrameWnd::ControlBars() const
{
    std::vector<CControlBar*> bars;
    if (m_hWnd == nullptr)
        return bars;
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = dynamic_cast<CControlBar*>(afx::win32::FromHandle(child));
        if (bar != nullptr && bar->GetDockingFrame() == this)
            bars.push_back(bar);
    }
    for (CControlBar* bar : afx::win32::FloatingBars(*this))
        bars.push_back(bar);
    return bars;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    const DWORD side = afx::ChooseDockSide(nDockBarID, pBar->GetBarStyle(), pBar->GetDockStyle(), m_dwDockStyle);
    if (side == 0)
        return;
    pBar->SetDockedSide(side, false);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    afx::win32::FloatBar(*this, *pBar, point);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    if (pBar->IsFloating())
        afx::win32::ShowFloatingFrame(*pBar, bShow != FALSE);
    else
        ::ShowWindow(pBar->m_hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    // The menu is part of the non-client area: the client rectangle is what
    // the bars and the pane share.
    CRect remaining = BarArea();
    for (CControlBar* bar : afx::InLayoutOrder(ControlBars())) {
        // The frame may not be shown yet: the bar's own visibility counts.
        if (bar->IsFloating() || !(GetWindowLongPtrW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE))
            continue;
        const DWORD side = bar->GetDockedSide();
        const CSize size = bar->CalcFixedLayout(FALSE, side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM);
        const CRect place = afx::PlaceBar(remaining, side, size);
        if (!place.IsRectEmpty())
            bar->MoveWindow(place.left, place.top, place.Width(), place.Height());
    }
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST); pane != nullptr)
        pane->MoveWindow(
            remaining.left, remaining.top, std::max(0, remaining.Width()), std::max(0, remaining.Height()));
}

CRect CFrameWnd::BarArea() const
{
    // The menu is part of the non-client area.
    CRect area;
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &area);
    return area;
}
