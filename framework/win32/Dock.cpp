#include "framework/win32/Dock.h"

#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"
#include "framework/core/FloatingFrame.h"
#include "framework/core/backend/Bars.h"
#include "framework/win32/WndProc.h"

namespace afx::win32 {
namespace {

    constexpr DWORD kFloatingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD kFloatingExStyle = WS_EX_TOOLWINDOW;
    // Width of each edge of the tracking rectangle.
    constexpr int kTrackEdge = 3;

    // The tracking rectangle shown now, drawn inverted on the screen.
    CRect t_shown;

    // Inverts a frame of kTrackEdge around r on the screen: drawn twice, it is gone.
    void InvertFrame(const CRect& r)
    {
        if (r.IsRectEmpty())
            return;
        HDC dc = GetDC(nullptr);
        HBRUSH old = static_cast<HBRUSH>(SelectObject(dc, GetStockObject(GRAY_BRUSH)));
        PatBlt(dc, r.left, r.top, r.Width(), kTrackEdge, PATINVERT);
        PatBlt(dc, r.left, r.bottom - kTrackEdge, r.Width(), kTrackEdge, PATINVERT);
        PatBlt(dc, r.left, r.top + kTrackEdge, kTrackEdge, r.Height() - 2 * kTrackEdge, PATINVERT);
        PatBlt(dc, r.right - kTrackEdge, r.top + kTrackEdge, kTrackEdge, r.Height() - 2 * kTrackEdge, PATINVERT);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }

} // namespace

void FloatBar(CFrameWnd& frame, CControlBar& bar, CPoint topLeft)
{
    if (bar.m_hWnd == nullptr || frame.m_hWnd == nullptr)
        return;
    FloatingFrame* floating = FloatingFrame::Of(bar);
    if (floating == nullptr) {
        floating = FloatingFrame::Make(frame, bar, kFloatingExStyle, kFloatingStyle);
        if (floating == nullptr)
            return;
        wchar_t title[256] {};
        GetWindowTextW(bar.m_hWnd, title, 256);
        SetWindowTextW(floating->m_hWnd, title);
        SetParent(bar.m_hWnd, floating->m_hWnd);
    }
    bar.SetDockedSide(0, true);
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    RECT outer { 0, 0, size.cx, size.cy };
    AdjustWindowRectEx(&outer, kFloatingStyle, FALSE, kFloatingExStyle);
    SetWindowPos(floating->m_hWnd, nullptr, topLeft.x + outer.left, topLeft.y + outer.top, outer.right - outer.left,
        outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(bar.m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ShowWindow(floating->m_hWnd, SW_SHOWNOACTIVATE);
    // Shown without the activation, its caption is drawn as the frame's is.
    SendMessageW(floating->m_hWnd, WM_NCACTIVATE, FALSE, 0);
}

void ReturnToFrame(CControlBar& bar)
{
    FloatingFrame* floating = FloatingFrame::Of(bar);
    if (floating == nullptr)
        return;
    floating->LetGo();
    CFrameWnd& owner = floating->Owner();
    if (bar.m_hWnd != nullptr && owner.m_hWnd != nullptr) {
        SetParent(bar.m_hWnd, owner.m_hWnd);
        ShowWindow(bar.m_hWnd, SW_SHOWNOACTIVATE);
    }
    floating->DestroyWindow();
}

HWND FloatingFrameOf(const CControlBar& bar)
{
    const FloatingFrame* floating = FloatingFrame::Of(bar);
    return floating != nullptr ? floating->m_hWnd : nullptr;
}

void DrawFloatingCaptions(const CFrameWnd& frame, bool active)
{
    // Past the small frame's own handler, which would ask who is active while
    // the activation is still changing.
    for (CControlBar* bar : FloatingFrame::BarsOf(frame)) {
        if (HWND mini = FloatingFrameOf(*bar); mini != nullptr)
            DefWindowProcW(mini, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    }
}

void ShowFloatingFrame(const CControlBar& bar, bool show)
{
    if (HWND hWnd = FloatingFrameOf(bar); hWnd != nullptr)
        ShowWindow(hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

std::vector<CControlBar*> FloatingBars(const CFrameWnd& frame) { return FloatingFrame::BarsOf(frame); }

CRect TrackingRect() { return t_shown; }

} // namespace afx::win32

bool afx::backend::FloatingFrameShown(const CControlBar& bar)
{
    HWND shown = afx::win32::FloatingFrameOf(bar);
    return shown != nullptr && (GetWindowLongPtrW(shown, GWL_STYLE) & WS_VISIBLE);
}

void afx::backend::CloseFloatingFrame(const CControlBar& bar)
{
    // A bar that goes on its own closes its small frame; one going with its
    // small frame was let go of when that began to close.
    if (FloatingFrame* floating = FloatingFrame::Of(bar); floating != nullptr) {
        floating->LetGo();
        floating->DestroyWindow();
    }
}

void afx::backend::DrawCaption(CWnd& floatingFrame, bool active)
{
    DefWindowProcW(floatingFrame.m_hWnd, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

bool afx::backend::ProgramActive(const CFrameWnd& frame) { return GetForegroundWindow() == frame.m_hWnd; }

void afx::backend::SetCapture(CWnd& wnd) { ::SetCapture(wnd.m_hWnd); }

void afx::backend::ReleaseCapture() { ::ReleaseCapture(); }

CWnd* afx::backend::GetCapture() { return afx::win32::FromHandle(::GetCapture()); }

void afx::backend::KeepFloatingFramesInFront(CFrameWnd& frame)
{
    // An owned window stays above its owner on Windows anyway: this only puts
    // back what Wine's desktop shows otherwise.
    for (CControlBar* bar : afx::win32::FloatingBars(frame)) {
        if (HWND mini = afx::win32::FloatingFrameOf(*bar); mini != nullptr)
            SetWindowPos(mini, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

bool afx::backend::IsActiveWindow(const CWnd& wnd) { return wnd.m_hWnd != nullptr && GetActiveWindow() == wnd.m_hWnd; }

CSize afx::backend::DragDistance() { return CSize { GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG) }; }

void afx::backend::ShowDragOutline(CFrameWnd&, const CRect& screen, bool)
{
    using afx::win32::t_shown;
    afx::win32::InvertFrame(t_shown);
    t_shown = screen;
    afx::win32::InvertFrame(t_shown);
}

void afx::backend::HideDragOutline()
{
    using afx::win32::t_shown;
    afx::win32::InvertFrame(t_shown);
    t_shown = CRect {};
}

void afx::backend::SetDragCursor(bool dragging)
{
    if (dragging)
        ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEALL)));
}

bool afx::backend::MoveFloatingFrameBySystem(CControlBar&) { return false; }
