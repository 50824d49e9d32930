#include "framework/win32/Dock.h"

#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"
#include "framework/core/FloatingFrame.h"
#include "framework/core/backend/Bars.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

namespace afx::win32 {
namespace {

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

HWND FloatingFrameOf(const CControlBar& bar)
{
    const FloatingFrame* floating = FloatingFrame::Of(bar);
    return floating != nullptr ? floating->m_hWnd : nullptr;
}

std::vector<CControlBar*> FloatingBars(const CFrameWnd& frame) { return FloatingFrame::BarsOf(frame); }

CRect TrackingRect() { return t_shown; }

} // namespace afx::win32

std::string afx::backend::WindowText(const CWnd& wnd)
{
    wchar_t text[256] {};
    GetWindowTextW(wnd.m_hWnd, text, 256);
    return afx::win32::Narrow(text);
}

void afx::backend::ReparentWindow(CWnd& child, CWnd& parent) { ::SetParent(child.m_hWnd, parent.m_hWnd); }

void afx::backend::AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle)
{
    ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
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
