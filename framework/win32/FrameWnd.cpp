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
#include "framework/win32/WndProc.h"

namespace {

std::unordered_map<HWND, HACCEL>& Accelerators()
{
    static std::unordered_map<HWND, HACCEL> accelerators;
    return accelerators;
}

// The status-bar prompt of a command: its string up to the line feed.
std::string PromptOf(UINT id)
{
    const std::string text = afx::win32::LoadResourceString(id);
    return text.substr(0, text.find('\n'));
}

DWORD SideOfDockBar(UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return nDockBarID & CBRS_ALIGN_ANY;
    }
}

// The order in which sides take their bars, outermost first.
constexpr DWORD kSides[] = { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT };

// One item of a real menu asking the routing how it should look.
class MenuItemCmdUI final : public CCmdUI {
public:
    explicit MenuItemCmdUI(HMENU menu) : m_menu { menu } { }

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
        if (flags == 0xFFFF && lParam == 0) {
            frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE)); // the menu closed
        } else if (flags & (MF_POPUP | MF_SEPARATOR)) {
            frame->SetMessageText("");
        } else {
            // A system command 0xF000 + 16k has its prompt in string
            // AFX_IDS_SCSIZE + k.
            if ((flags & MF_SYSMENU) && id >= 0xF000)
                id = AFX_IDS_SCSIZE + (id - 0xF000) / 16;
            frame->SetMessageText(id);
        }
        break;
    }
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

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_impl { std::make_unique<Impl>() } { }

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext*)
{
    m_nIDHelp = nIDResource;
    HINSTANCE instance = afx::win32::ResourceInstance();
    std::string title = afx::win32::LoadResourceString(nIDResource);
    title = title.substr(0, title.find('\n'));

    // The class the frame would get, asked of PreCreateWindow once, starts as
    // the framework's frame class carrying icon nIDResource.
    CREATESTRUCT probe {};
    probe.style = static_cast<LONG>(dwDefaultStyle);
    probe.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), LoadIconW(instance, MAKEINTRESOURCEW(nIDResource)));

    // A frame without its menu or its accelerators is not made at all; like
    // every failed creation it ends in PostNcDestroy, which deletes the object.
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(nIDResource));
    HACCEL accel = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(nIDResource));
    if (menu == nullptr || accel == nullptr || !PreCreateWindow(probe)) {
        if (menu != nullptr)
            DestroyMenu(menu);
        PostNcDestroy();
        return FALSE;
    }

    const DWORD style = static_cast<DWORD>(probe.style);
    HWND parent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    CREATESTRUCT cs {};
    cs.hInstance = instance;
    cs.hwndParent = parent;
    cs.hMenu = menu;
    cs.x = CW_USEDEFAULT;
    cs.y = CW_USEDEFAULT;
    cs.cx = CW_USEDEFAULT;
    cs.cy = CW_USEDEFAULT;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title.c_str();
    cs.lpszClass = probe.lpszClass;
    cs.dwExStyle = probe.dwExStyle;
    if (!PreCreateWindow(cs) || cs.lpszClass == nullptr) {
        DestroyMenu(menu);
        PostNcDestroy();
        return FALSE;
    }
    const std::wstring className = afx::win32::Widen(cs.lpszClass);
    const std::wstring windowName = afx::win32::Widen(cs.lpszName);
    HWND hWnd = nullptr;
    {
        afx::win32::CreatingWindow creating { this, &cs };
        // The accelerators are the frame's from its first message on.
        hWnd = CreateWindowExW(cs.dwExStyle, className.c_str(), windowName.c_str(),
            static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(FWS_ADDTOTITLE | FWS_PREFIXTITLE), cs.x, cs.y, cs.cx,
            cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, nullptr);
    }
    // A failure destroyed the window and deleted this object (and with the
    // window its menu): nothing of it is touched after a FALSE.
    if (hWnd == nullptr)
        return FALSE;
    Accelerators()[hWnd] = accel;
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A frame without documents never has an active view: its own maps first,
    // then the application's.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return 0;
}

void CFrameWnd::OnDestroy()
{
    Accelerators().erase(m_hWnd);
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    // The main window going ends the message loop.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    delete this;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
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

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : ControlBars()) {
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    }
    return nullptr;
}

CWnd* CFrameWnd::GetMessageBar() const { return GetControlBar(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar()); bar != nullptr)
        bar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) { SetMessageText(PromptOf(nID).c_str()); }

void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    DWORD side = SideOfDockBar(nDockBarID);
    if (side == 0) {
        // The first side, in the frame's order, that the bar names.
        for (DWORD candidate : kSides) {
            if (pBar->GetBarStyle() & candidate) {
                side = candidate;
                break;
            }
        }
    }
    if (side == 0 || !(m_dwDockStyle & side) || !(pBar->GetDockStyle() & side))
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
    CRect r;
    ::GetClientRect(m_hWnd, &r);
    std::vector<CControlBar*> bars = ControlBars();
    // Bars that do not dock (the status bar) are outermost, then each side's bars.
    std::stable_sort(bars.begin(), bars.end(), [](const CControlBar* a, const CControlBar* b) {
        const auto rank = [](const CControlBar* bar) {
            if (bar->GetDockStyle() == 0)
                return 0;
            const DWORD side = bar->GetDockedSide();
            for (int i = 0; i < 4; ++i) {
                if (side == kSides[i])
                    return 1 + i;
            }
            return 5;
        };
        return rank(a) < rank(b);
    });
    for (CControlBar* bar : bars) {
        // The frame may not be shown yet: the bar's own visibility counts.
        if (bar->IsFloating() || !(GetWindowLongPtrW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE))
            continue;
        const DWORD side = bar->GetDockedSide();
        const bool horz = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
        const CSize size = bar->CalcFixedLayout(FALSE, horz);
        switch (side) {
        case CBRS_ALIGN_TOP:
            bar->MoveWindow(r.left, r.top, r.Width(), size.cy);
            r.top += size.cy;
            break;
        case CBRS_ALIGN_BOTTOM:
            bar->MoveWindow(r.left, r.bottom - size.cy, r.Width(), size.cy);
            r.bottom -= size.cy;
            break;
        case CBRS_ALIGN_LEFT:
            bar->MoveWindow(r.left, r.top, size.cx, r.Height());
            r.left += size.cx;
            break;
        case CBRS_ALIGN_RIGHT:
            bar->MoveWindow(r.right - size.cx, r.top, size.cx, r.Height());
            r.right -= size.cx;
            break;
        default:
            break;
        }
    }
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST); pane != nullptr)
        pane->MoveWindow(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

DWORD CFrameWnd::DockSideAt(CPoint screenPoint, const CControlBar* pBar) const
{
    if (m_hWnd == nullptr || pBar == nullptr)
        return 0;
    CRect area;
    ::GetClientRect(m_hWnd, &area);
    POINT p { screenPoint.x, screenPoint.y };
    ::ScreenToClient(m_hWnd, &p);
    // Within this distance of a side (or beyond it, still over the frame) a
    // dropped bar docks there; further in, or off the frame, it floats.
    constexpr int kBand = 24;
    if (p.x < area.left - kBand || p.x >= area.right + kBand || p.y < area.top - kBand || p.y >= area.bottom + kBand)
        return 0;
    const DWORD allowed = m_dwDockStyle & pBar->GetDockStyle();
    if (p.y < area.top + kBand && (allowed & CBRS_ALIGN_TOP))
        return CBRS_ALIGN_TOP;
    if (p.y >= area.bottom - kBand && (allowed & CBRS_ALIGN_BOTTOM))
        return CBRS_ALIGN_BOTTOM;
    if (p.x < area.left + kBand && (allowed & CBRS_ALIGN_LEFT))
        return CBRS_ALIGN_LEFT;
    if (p.x >= area.right - kBand && (allowed & CBRS_ALIGN_RIGHT))
        return CBRS_ALIGN_RIGHT;
    return 0;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : ControlBars()) {
        if (bar->IsVisible())
            bar->OnUpdateCmdUI(this, TRUE);
    }
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (bar == nullptr)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (bar == nullptr) {
        pCmdUI->m_bContinueRouting = TRUE;
        return;
    }
    pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS: key = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: key = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: key = VK_SCROLL; break;
    default: pCmdUI->m_bContinueRouting = TRUE; return;
    }
    pCmdUI->Enable((GetKeyState(key) & 1) != 0);
}
