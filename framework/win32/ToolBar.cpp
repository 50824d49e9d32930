// The toolbar on this backend is the common control: it draws and lays out
// its buttons, hot-tracks them and has its own tooltip. The framework's one
// window procedure subclasses it, so its messages reach CToolBar's map, and
// its default processing is the control's own.

#include "framework/ToolBar.h"

#include <algorithm>

#include "framework/core/backend/Bars.h"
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

class ToolBarControl final : public afx::ToolBarPeer {
public:
    explicit ToolBarControl(CToolBar& bar)
        : m_bar { bar }
    {
        SendMessageW(Hwnd(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    }

    bool PaintsItself() const override { return true; }

    std::optional<std::vector<UINT>> LoadButtons(UINT nIDResource) override
    {
        HWND hWnd = Hwnd();
        HINSTANCE instance = afx::win32::ResourceInstance();
        HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(nIDResource), kToolBarType);
        HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
        const auto* words = loaded != nullptr ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
        const DWORD size = found != nullptr ? SizeofResource(instance, found) : 0;
        // Version, image width, image height, count, then one id per item (0 for
        // a separator).
        if (words == nullptr || size < 8 || words[0] != 1 || size < 8u + 2u * words[3])
            return std::nullopt;
        std::vector<UINT> ids(words + 4, words + 4 + words[3]);
        const int images = static_cast<int>(std::count_if(ids.begin(), ids.end(), [](UINT id) { return id != 0; }));
        SendMessageW(hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(words[1], words[2]));
        SendMessageW(hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(words[1] + 7, words[2] + 7));
        // The bitmap of the same id holds the images side by side.
        TBADDBITMAP bitmap { instance, nIDResource };
        if (SendMessageW(hWnd, TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap)) == -1)
            return std::nullopt;

        while (SendMessageW(hWnd, TB_DELETEBUTTON, 0, 0) != 0) { }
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
        SendMessageW(hWnd, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        return ids;
    }

    afx::ToolBarMetrics Metrics() const override
    {
        const LRESULT buttonSize = SendMessageW(Hwnd(), TB_GETBUTTONSIZE, 0, 0);
        afx::ToolBarMetrics metrics;
        metrics.gripper = kGripper;
        metrics.nonClientGripper = true;
        metrics.separator = kSeparator;
        metrics.button = CSize { LOWORD(buttonSize), HIWORD(buttonSize) };
        return metrics;
    }

    std::optional<CSize> LaidOutSize() const override
    {
        RECT all {};
        for (int i = 0; i < m_bar.GetCount(); ++i) {
            RECT item {};
            SendMessageW(Hwnd(), TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            UnionRect(&all, &all, &item);
        }
        return CSize { static_cast<int>(all.right), static_cast<int>(all.bottom) };
    }

    void Arrange(bool horizontal, const std::vector<CPoint>&) override
    {
        // Down a side, each item ends its own row, and the control draws its
        // separators across the bar rather than along it.
        HWND hWnd = Hwnd();
        const bool vertical = !horizontal;
        const LONG_PTR style = GetWindowLongPtrW(hWnd, GWL_STYLE);
        SetWindowLongPtrW(hWnd, GWL_STYLE, vertical ? (style | CCS_VERT) : (style & ~static_cast<LONG_PTR>(CCS_VERT)));
        for (int i = 0; i < m_bar.GetCount(); ++i) {
            const auto state = static_cast<WORD>(SendMessageW(hWnd, TB_GETSTATE, m_bar.GetItemID(i), 0));
            TBBUTTONINFOW info {};
            info.cbSize = sizeof info;
            info.dwMask = TBIF_STATE | TBIF_BYINDEX;
            info.fsState = static_cast<BYTE>(vertical ? (state | TBSTATE_WRAP) : (state & ~TBSTATE_WRAP));
            SendMessageW(hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        }
        InvalidateRect(hWnd, nullptr, TRUE);
    }

    int HitTest(CPoint client) const override
    {
        POINT p { client.x, client.y };
        return static_cast<int>(SendMessageW(Hwnd(), TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
    }

    bool IsEnabled(int index) const override
    {
        return SendMessageW(Hwnd(), TB_ISBUTTONENABLED, m_bar.GetItemID(index), 0) != 0;
    }

    void Enable(int index, bool enabled) override
    {
        SendMessageW(Hwnd(), TB_ENABLEBUTTON, m_bar.GetItemID(index), MAKELPARAM(enabled ? TRUE : FALSE, 0));
    }

    void Check(int index, bool checked) override
    {
        SendMessageW(Hwnd(), TB_CHECKBUTTON, m_bar.GetItemID(index), MAKELPARAM(checked ? TRUE : FALSE, 0));
    }

    void SetFloating(bool floating) override
    {
        // A tooltip shows only while its owner is active, and a floating bar's
        // small frame, its owner then, never is: the frame keeps the activation.
        // Floating, the tooltip shows always, and its texts stay empty (which
        // shows nothing) while the program is not active.
        if (auto tips = reinterpret_cast<HWND>(SendMessageW(Hwnd(), TB_GETTOOLTIPS, 0, 0)); tips != nullptr) {
            const LONG_PTR style = GetWindowLongPtrW(tips, GWL_STYLE);
            SetWindowLongPtrW(
                tips, GWL_STYLE, floating ? (style | TTS_ALWAYSTIP) : (style & ~static_cast<LONG_PTR>(TTS_ALWAYSTIP)));
        }
    }

    void FrameChanged() override
    {
        SetWindowPos(
            Hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    bool PointerOver() const override
    {
        POINT p {};
        RECT r {};
        return GetCursorPos(&p) && GetWindowRect(Hwnd(), &r) && PtInRect(&r, p);
    }

    void TrackLeave() override
    {
        TRACKMOUSEEVENT track { sizeof track, TME_LEAVE, Hwnd(), 0 };
        TrackMouseEvent(&track);
    }

    void ReserveGripper(RECT& window, bool horizontal) const override
    {
        if (horizontal)
            window.left = std::min(window.left + kGripper, window.right);
        else
            window.top = std::min(window.top + kGripper, window.bottom);
    }

    // The gripper lies in the non-client area: it is drawn on the window's own
    // context.
    void PaintGripper(bool horizontal) override
    {
        HWND hWnd = Hwnd();
        HDC dc = ::GetWindowDC(hWnd);
        RECT window {};
        ::GetWindowRect(hWnd, &window);
        const int w = window.right - window.left;
        const int h = window.bottom - window.top;
        RECT band = horizontal ? RECT { 0, 0, kGripper, h } : RECT { 0, 0, w, kGripper };
        FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
        // Two raised lines across the band.
        for (int line = 0; line < 2; ++line) {
            RECT r = horizontal ? RECT { 2 + 3 * line, 3, 5 + 3 * line, h - 3 }
                                : RECT { 3, 2 + 3 * line, w - 3, 5 + 3 * line };
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        }
        ::ReleaseDC(hWnd, dc);
    }

    // The control's tooltip asks the control for each button's text.
    std::optional<UINT> TooltipRequest(LPARAM lParam) const override
    {
        const auto* info = reinterpret_cast<const NMTTDISPINFOW*>(lParam);
        if ((info->hdr.code != TTN_GETDISPINFOW && info->hdr.code != TTN_GETDISPINFOA) || (info->uFlags & TTF_IDISHWND))
            return std::nullopt;
        return static_cast<UINT>(info->hdr.idFrom);
    }

    void AnswerTooltip(LPARAM lParam, const std::string& text) override
    {
        m_tip = afx::win32::Widen(text.c_str());
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (info->hdr.code == TTN_GETDISPINFOW) {
            info->lpszText = m_tip.data();
            info->hinst = nullptr;
            return;
        }
        auto* narrow = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        WideCharToMultiByte(CP_ACP, 0, m_tip.c_str(), -1, narrow->szText, sizeof narrow->szText, nullptr, nullptr);
        narrow->lpszText = narrow->szText;
        narrow->hinst = nullptr;
    }

private:
    HWND Hwnd() const { return m_bar.m_hWnd; }

    CToolBar& m_bar;
    std::wstring m_tip; // the text a tooltip is reading
};

} // namespace

LPCTSTR afx::backend::ToolBarClass()
{
    INITCOMMONCONTROLSEX icc { sizeof icc, ICC_BAR_CLASSES };
    InitCommonControlsEx(&icc);
    return TOOLBARCLASSNAMEA;
}

DWORD afx::backend::ToolBarWindowStyle(DWORD barStyle, DWORD ctrlStyle)
{
    DWORD style = WS_CLIPSIBLINGS | afx::win32::kControlPlacement | (ctrlStyle & ~static_cast<DWORD>(TBSTYLE_WRAPABLE));
    if (barStyle & CBRS_TOOLTIPS)
        style |= TBSTYLE_TOOLTIPS;
    return style;
}

std::unique_ptr<afx::ToolBarPeer> afx::backend::MakeToolBarPeer(CToolBar& bar, DWORD)
{
    return std::make_unique<ToolBarControl>(bar);
}
