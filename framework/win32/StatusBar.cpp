// The status bar on this backend is the common control: it draws its panes
// and their texts; the core tells it where the panes end and what they say.

#include "framework/StatusBar.h"

#include "framework/core/backend/Bars.h"
#include "framework/win32/ControlBarStyle.h"
#include "framework/win32/Text.h"

namespace {

// Inside a pane, each side of its text.
constexpr int kTextPad = 4;

HFONT FontOf(HWND hWnd)
{
    auto font = reinterpret_cast<HFONT>(SendMessageW(hWnd, WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

class StatusBarControl final : public afx::StatusBarPeer {
public:
    explicit StatusBarControl(CStatusBar& bar)
        : m_bar { bar }
    {
    }

    bool PaintsItself() const override { return true; }

    afx::StatusBarMetrics Metrics() const override
    {
        // Horizontal and vertical widths of the bar's edge, and between panes.
        int borders[3] {};
        SendMessageW(Hwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        return afx::StatusBarMetrics { borders[0], borders[2], kTextPad };
    }

    int TextWidth(const std::string& text) const override
    {
        const std::wstring wide = afx::win32::Widen(text.c_str());
        HDC dc = GetDC(Hwnd());
        HGDIOBJ old = SelectObject(dc, FontOf(Hwnd()));
        SIZE size {};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(Hwnd(), dc);
        return size.cx;
    }

    CSize FixedSize() const override
    {
        // The font's height, the pane's edges and the bar's own borders.
        HDC dc = ::GetDC(Hwnd());
        HGDIOBJ old = SelectObject(dc, FontOf(Hwnd()));
        TEXTMETRICW metrics {};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ::ReleaseDC(Hwnd(), dc);
        int borders[3] {};
        SendMessageW(Hwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        return { 0, metrics.tmHeight + 2 * borders[1] + 2 * GetSystemMetrics(SM_CYEDGE) + 2 };
    }

    void SetParts(const std::vector<int>& rights) override
    {
        if (rights.empty())
            return;
        std::vector<int> parts = rights;
        SendMessageW(Hwnd(), SB_SETPARTS, parts.size(), reinterpret_cast<LPARAM>(parts.data()));
    }

    void ShowText(int index, const std::string& text) override
    {
        const std::wstring shown = afx::win32::Widen(text.c_str());
        SendMessageW(Hwnd(), SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown.c_str()));
    }

    CRect ItemRect(int index, const std::vector<int>&) const override
    {
        RECT r {};
        SendMessageW(Hwnd(), SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }

private:
    HWND Hwnd() const { return m_bar.m_hWnd; }

    CStatusBar& m_bar;
};

} // namespace

LPCTSTR afx::backend::StatusBarClass()
{
    INITCOMMONCONTROLSEX icc { sizeof icc, ICC_BAR_CLASSES };
    InitCommonControlsEx(&icc);
    return STATUSCLASSNAMEA;
}

DWORD afx::backend::StatusBarWindowStyle() { return WS_CLIPSIBLINGS | afx::win32::kControlPlacement; }

std::unique_ptr<afx::StatusBarPeer> afx::backend::MakeStatusBarPeer(CStatusBar& bar)
{
    return std::make_unique<StatusBarControl>(bar);
}
