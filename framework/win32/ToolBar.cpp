#include "framework/ToolBar.h"

#include <algorithm>

#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/win32/ControlBarStyle.h"
#include "framework/win32/Dock.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

namespace {

// The toolbar resource type.
const LPCWSTR kToolBarType = MAKEINTRESOURCEW(241);
// The gripper's band, in the non-client area of a docked bar: two etched lines
// and a margin.
constexpr int kGripper = 8;
// A separator's length along the bar: the control's own default.
constexpr int kSeparator = 8;
constexpr UINT_PTR kSubclassId = 1;
// While a prompt shows, this timer sees whether the pointer is still over the
// bar: a tooltip of the same thread may take the one mouse-leave tracking a
// thread has, so WM_MOUSELEAVE alone can miss the pointer going.
constexpr UINT_PTR kFlyByTimer = 0xE001;
constexpr UINT kFlyByCheck = 200;

// A button as the routing sees it: enabled or greyed, checked or not.
class ButtonCmdUI final : public CCmdUI {
public:
    explicit ButtonCmdUI(HWND toolBar)
        : m_toolBar { toolBar }
    {
    }
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        SendMessageW(m_toolBar, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override
    {
        SendMessageW(m_toolBar, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck != 0 ? TRUE : FALSE, 0));
    }

private:
    HWND m_toolBar;
};

std::wstring TipOf(UINT id) { return afx::win32::Widen(AfxLoadTooltip(id).c_str()); }

} // namespace

namespace afx {

// The bar's native side: the control's subclass sees its messages before the
// message map, for what the control must not see (the gripper, the drag) or
// what it would send to the frame in its own way (tooltip texts).
struct ToolBarAccess {
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);
};

} // namespace afx

struct CToolBar::Impl {
    std::vector<UINT> ids;
    UINT flyBy { 0 }; // the command whose prompt the frame shows, or 0
    std::wstring tip; // the text a tooltip is reading
};

IMPLEMENT_DYNAMIC(CToolBar, CControlBar);

CToolBar::CToolBar()
    : m_impl { std::make_unique<Impl>() }
{
}

CToolBar::~CToolBar() = default;

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    INITCOMMONCONTROLSEX icc { sizeof icc, ICC_BAR_CLASSES };
    InitCommonControlsEx(&icc);
    m_dwCtrlStyle = dwCtrlStyle;
    m_dwStyle = dwStyle & afx::win32::kBarStyleBits;
    m_pDockFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    DWORD windowStyle = afx::win32::BarWindowStyle(dwStyle) | afx::win32::kControlPlacement
        | (dwCtrlStyle & ~static_cast<DWORD>(TBSTYLE_WRAPABLE));
    if (m_dwStyle & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, windowStyle, CRect { 0, 0, 0, 0 }, pParentWnd, nID))
        return FALSE;
    SendMessageW(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetWindowSubclass(m_hWnd, &afx::ToolBarAccess::Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    // The gripper's band joins the non-client area.
    SetWindowPos(
        m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (m_pDockFrame != nullptr)
        m_pDockFrame->RecalcLayout();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    if (m_hWnd == nullptr)
        return FALSE;
    HINSTANCE instance = afx::win32::ResourceInstance();
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(nIDResource), kToolBarType);
    HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    const auto* words = loaded != nullptr ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
    const DWORD size = found != nullptr ? SizeofResource(instance, found) : 0;
    // Version, image width, image height, count, then one id per item (0 for
    // a separator).
    if (words == nullptr || size < 8 || words[0] != 1 || size < 8u + 2u * words[3])
        return FALSE;
    const std::vector<UINT> ids(words + 4, words + 4 + words[3]);
    const int images = static_cast<int>(std::count_if(ids.begin(), ids.end(), [](UINT id) { return id != 0; }));
    SendMessageW(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(words[1], words[2]));
    SendMessageW(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(words[1] + 7, words[2] + 7));
    // The bitmap of the same id holds the images side by side.
    TBADDBITMAP bitmap { instance, nIDResource };
    if (SendMessageW(m_hWnd, TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap)) == -1)
        return FALSE;

    while (SendMessageW(m_hWnd, TB_DELETEBUTTON, 0, 0) != 0) { }
    std::vector<TBBUTTON> buttons(ids.size());
    int image = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        TBBUTTON& b = buttons[i];
        b.idCommand = static_cast<int>(ids[i]);
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = ids[i] == 0 ? BTNS_SEP : BTNS_BUTTON;
        b.iBitmap = ids[i] == 0 ? 0 : image++;
        b.iString = -1;
    }
    SendMessageW(m_hWnd, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    m_impl->ids = ids;
    LayoutButtons();
    if (m_pDockFrame != nullptr)
        m_pDockFrame->RecalcLayout();
    return TRUE;
}

int CToolBar::GetCount() const { return static_cast<int>(m_impl->ids.size()); }

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_impl->ids[static_cast<std::size_t>(nIndex)] : 0;
}

BOOL CToolBar::IsButtonEnabled(int nIndex) const
{
    const UINT id = GetItemID(nIndex);
    if (id == 0 || m_hWnd == nullptr)
        return FALSE;
    return SendMessageW(m_hWnd, TB_ISBUTTONENABLED, id, 0) != 0 ? TRUE : FALSE;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    const int grip = ShowsGripper() ? kGripper : 0;
    if (m_hWnd == nullptr)
        return {};
    const LRESULT buttonSize = SendMessageW(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
    const int bw = LOWORD(buttonSize);
    const int bh = HIWORD(buttonSize);
    // Laid out as asked now: what the control made of it.
    if ((bHorz != FALSE) == Horizontal() && GetCount() > 0) {
        RECT all {};
        for (int i = 0; i < GetCount(); ++i) {
            RECT item {};
            SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            UnionRect(&all, &all, &item);
        }
        return bHorz ? CSize { grip + all.right, std::max<int>(bh, all.bottom) }
                     : CSize { std::max<int>(bw, all.right), grip + all.bottom };
    }
    // The other way round, for a tracking rectangle: buttons end to end.
    int length = 0;
    for (UINT id : m_impl->ids)
        length += id == 0 ? kSeparator : (bHorz ? bw : bh);
    return bHorz ? CSize { grip + length, bh } : CSize { bw, grip + length };
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_hWnd == nullptr)
        return;
    ButtonCmdUI ui { m_hWnd };
    for (int i = 0; i < GetCount(); ++i) {
        if (m_impl->ids[static_cast<std::size_t>(i)] == 0)
            continue;
        ui.m_nID = m_impl->ids[static_cast<std::size_t>(i)];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::SetDockedSide(DWORD dwSide, bool floating)
{
    const bool wasHorizontal = Horizontal();
    const bool hadGripper = ShowsGripper();
    // Docking again, the bar leaves its small frame for the frame.
    if (!floating && m_bFloating)
        afx::win32::ReturnToFrame(*this);
    CControlBar::SetDockedSide(dwSide, floating);
    // A tooltip shows only while its owner is active, and a floating bar's
    // small frame, its owner then, never is: the frame keeps the activation.
    // Floating, the tooltip shows always, and its texts stay empty (which
    // shows nothing) while the program is not active.
    if (auto tips = reinterpret_cast<HWND>(SendMessageW(m_hWnd, TB_GETTOOLTIPS, 0, 0)); tips != nullptr) {
        const LONG_PTR style = GetWindowLongPtrW(tips, GWL_STYLE);
        SetWindowLongPtrW(
            tips, GWL_STYLE, floating ? (style | TTS_ALWAYSTIP) : (style & ~static_cast<LONG_PTR>(TTS_ALWAYSTIP)));
    }
    if (m_hWnd == nullptr || (wasHorizontal == Horizontal() && hadGripper == ShowsGripper()))
        return;
    if (wasHorizontal != Horizontal())
        LayoutButtons();
    // The gripper's band comes or goes with the non-client area.
    SetWindowPos(
        m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

CRect CToolBar::GetGripperRect() const
{
    if (!ShowsGripper() || m_hWnd == nullptr)
        return {};
    // In client coordinates, the band lies before the client area's origin.
    RECT window {};
    ::GetWindowRect(m_hWnd, &window);
    POINT origin { window.left, window.top };
    ::ScreenToClient(m_hWnd, &origin);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    return Horizontal() ? CRect { origin.x, origin.y, origin.x + kGripper, origin.y + h }
                        : CRect { origin.x, origin.y, origin.x + w, origin.y + kGripper };
}

// The gripper lies in the non-client area: it is drawn on the window's own
// context whatever context a caller has.
void CToolBar::DrawBar(CDC*)
{
    if (!ShowsGripper() || m_hWnd == nullptr)
        return;
    HDC dc = ::GetWindowDC(m_hWnd);
    RECT window {};
    ::GetWindowRect(m_hWnd, &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    RECT band = Horizontal() ? RECT { 0, 0, kGripper, h } : RECT { 0, 0, w, kGripper };
    FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
    // Two raised lines across the band.
    for (int line = 0; line < 2; ++line) {
        RECT r = Horizontal() ? RECT { 2 + 3 * line, 3, 5 + 3 * line, h - 3 }
                              : RECT { 3, 2 + 3 * line, w - 3, 5 + 3 * line };
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    }
    ::ReleaseDC(m_hWnd, dc);
}

void CToolBar::LayoutButtons()
{
    // Down a side, each item ends its own row, and the control draws its
    // separators across the bar rather than along it.
    const bool vertical = !Horizontal();
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, vertical ? (style | CCS_VERT) : (style & ~static_cast<LONG_PTR>(CCS_VERT)));
    for (int i = 0; i < GetCount(); ++i) {
        const auto state
            = static_cast<WORD>(SendMessageW(m_hWnd, TB_GETSTATE, m_impl->ids[static_cast<std::size_t>(i)], 0));
        TBBUTTONINFOW info {};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_STATE | TBIF_BYINDEX;
        info.fsState = static_cast<BYTE>(vertical ? (state | TBSTATE_WRAP) : (state & ~TBSTATE_WRAP));
        SendMessageW(m_hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
    }
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CToolBar::Horizontal() const { return m_bFloating || (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

LRESULT CALLBACK afx::ToolBarAccess::Proc(
    HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto& bar = *reinterpret_cast<CToolBar*>(data);
    CToolBar::Impl& impl = *bar.m_impl;
    CFrameWnd* frame = bar.GetDockingFrame();
    const auto horizontal = [&] { return bar.Horizontal(); };
    if (afx::win32::DraggingIn(hWnd)) {
        POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        switch (message) {
        case WM_MOUSEMOVE:
            ClientToScreen(hWnd, &p);
            afx::win32::MoveBarDrag(p);
            return 0;
        case WM_LBUTTONUP:
            ClientToScreen(hWnd, &p);
            afx::win32::EndBarDrag(p);
            return 0;
        case WM_CAPTURECHANGED:
            afx::win32::CancelBarDrag();
            return 0;
        default:
            break;
        }
    }
    switch (message) {
    case WM_ERASEBKGND:
    case WM_PAINT:
        // The control paints itself, under any painting of the bar's class.
        return CallWindowProcW(afx::win32::SuperProc(hWnd), hWnd, message, wParam, lParam);
    case WM_NCCALCSIZE: {
        const LRESULT result = DefSubclassProc(hWnd, message, wParam, lParam);
        if (bar.ShowsGripper()) {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (horizontal())
                r->left = std::min(r->left + kGripper, r->right);
            else
                r->top = std::min(r->top + kGripper, r->bottom);
        }
        return result;
    }
    case WM_NCHITTEST: {
        const LRESULT hit = DefSubclassProc(hWnd, message, wParam, lParam);
        if (hit == HTCLIENT || !bar.ShowsGripper())
            return hit;
        RECT window {};
        GetWindowRect(hWnd, &window);
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        // The gripper answers as a caption: what a user drags a window by.
        return PtInRect(&window, p) ? HTCAPTION : hit;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCAPTION) {
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEALL)));
            return TRUE;
        }
        break;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            afx::win32::BeginBarDrag(bar, hWnd, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        // The gripper is no caption to the system: a double-click on it
        // neither maximises nor moves anything.
        if (wParam == HTCAPTION)
            return 0;
        break;
    case WM_NCPAINT: {
        const LRESULT result = DefSubclassProc(hWnd, message, wParam, lParam);
        bar.DrawBar(nullptr);
        return result;
    }
    case WM_MOUSEMOVE:
        if ((bar.m_dwStyle & CBRS_FLYBY) && frame != nullptr) {
            POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            const auto index = static_cast<int>(SendMessageW(hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
            const UINT id = bar.GetItemID(index);
            if (id != impl.flyBy) {
                impl.flyBy = id;
                if (id != 0)
                    frame->SetMessageText(id);
                else
                    frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
                TRACKMOUSEEVENT track { sizeof track, TME_LEAVE, hWnd, 0 };
                TrackMouseEvent(&track);
                if (id != 0)
                    SetTimer(hWnd, kFlyByTimer, kFlyByCheck, nullptr);
            }
        }
        break;
    case WM_TIMER:
        if (wParam != kFlyByTimer)
            break;
        // Over the bar's rectangle, whatever shows there (its own tooltip may).
        if (POINT p {}; GetCursorPos(&p)) {
            RECT r {};
            GetWindowRect(hWnd, &r);
            if (PtInRect(&r, p))
                return 0;
        }
        [[fallthrough]];
    case WM_MOUSELEAVE:
        KillTimer(hWnd, kFlyByTimer);
        if (impl.flyBy != 0 && frame != nullptr) {
            impl.flyBy = 0;
            frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
        }
        if (message == WM_TIMER)
            return 0;
        break;
    case WM_NOTIFY: {
        // The control's tooltip asks the control for each button's text.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const auto tipOf = [&](UINT id) {
            const bool programActive = frame != nullptr && GetForegroundWindow() == frame->m_hWnd;
            return bar.IsFloating() && !programActive ? std::wstring {} : TipOf(id);
        };
        if (info->hdr.code == TTN_GETDISPINFOW && !(info->uFlags & TTF_IDISHWND)) {
            impl.tip = tipOf(static_cast<UINT>(info->hdr.idFrom));
            info->lpszText = impl.tip.data();
            info->hinst = nullptr;
            return 0;
        }
        if (info->hdr.code == TTN_GETDISPINFOA && !(info->uFlags & TTF_IDISHWND)) {
            auto* narrow = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            const std::wstring tip = tipOf(static_cast<UINT>(narrow->hdr.idFrom));
            WideCharToMultiByte(CP_ACP, 0, tip.c_str(), -1, narrow->szText, sizeof narrow->szText, nullptr, nullptr);
            narrow->lpszText = narrow->szText;
            narrow->hinst = nullptr;
            return 0;
        }
        break;
    }
    case WM_NCDESTROY:
        afx::win32::ForgetBar(bar);
        RemoveWindowSubclass(hWnd, &afx::ToolBarAccess::Proc, kSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hWnd, message, wParam, lParam);
}
