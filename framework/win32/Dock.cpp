#include "framework/win32/Dock.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"

namespace afx::win32 {
namespace {

    const wchar_t kFloatingClass[] = L"TesseloFloatingBar";
    constexpr DWORD kFloatingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD kFloatingExStyle = WS_EX_TOOLWINDOW;
    // Width of each edge of the tracking rectangle.
    constexpr int kTrackEdge = 3;

    struct Floating {
        HWND frame { nullptr }; // the small frame
        CFrameWnd* owner { nullptr };
    };

    // One user-interface thread: no locks.
    std::unordered_map<const CControlBar*, Floating>& FloatingFrames()
    {
        static auto* frames = new std::unordered_map<const CControlBar*, Floating>;
        return *frames;
    }

    CControlBar* BarOfFloatingFrame(HWND hWnd)
    {
        for (const auto& [bar, floating] : FloatingFrames()) {
            if (floating.frame == hWnd)
                return const_cast<CControlBar*>(bar);
        }
        return nullptr;
    }

    struct Drag {
        CControlBar* bar { nullptr };
        HWND capture { nullptr };
        POINT start {};
        POINT grab {}; // the pointer's offset from the bar's top-left
        bool moved { false };
        CRect shown; // on the screen, drawn inverted
        bool ending { false };
        HHOOK keys { nullptr };
    };

    thread_local Drag t_drag;

    // Escape ends a drag where it began. The keys go to the focus, which the drag
    // leaves where it is, so a hook of this thread sees them on their way.
    LRESULT CALLBACK DragKeys(int code, WPARAM wParam, LPARAM lParam)
    {
        const bool pressed = (lParam & (1LL << 31)) == 0;
        if (code == HC_ACTION && wParam == VK_ESCAPE && pressed && t_drag.bar != nullptr && !t_drag.ending) {
            CancelBarDrag();
            return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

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

    // Where the bar would go if dropped at a screen point, and its outline there.
    CRect TrackingRectAt(POINT screen, DWORD& side)
    {
        CControlBar& bar = *t_drag.bar;
        CFrameWnd* frame = bar.GetDockingFrame();
        side = frame != nullptr ? frame->DockSideAt(CPoint { screen.x, screen.y }, &bar) : 0;
        const bool horz = side == 0 || side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
        const CSize size = bar.CalcFixedLayout(FALSE, horz ? TRUE : FALSE);
        // The grab point keeps its place along the bar; across a bar that turns,
        // the pointer stays inside it. A caption is held above the bar, and the
        // small frame goes with the pointer.
        const int gx = std::min<int>(t_drag.grab.x, size.cx - 1);
        const int gy = std::min<int>(t_drag.grab.y, size.cy - 1);
        const int x = screen.x - gx;
        const int y = screen.y - gy;
        return CRect { x, y, x + size.cx, y + size.cy };
    }

    void FinishDrag()
    {
        InvertFrame(t_drag.shown);
        t_drag.ending = true;
        if (t_drag.keys != nullptr)
            UnhookWindowsHookEx(t_drag.keys);
        if (GetCapture() == t_drag.capture)
            ReleaseCapture();
        t_drag = Drag {};
    }

    LRESULT CALLBACK FloatingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        CControlBar* bar = BarOfFloatingFrame(hWnd);
        if (bar != nullptr && DraggingIn(hWnd)) {
            POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            switch (message) {
            case WM_MOUSEMOVE:
                ClientToScreen(hWnd, &p);
                MoveBarDrag(p);
                return 0;
            case WM_LBUTTONUP:
                ClientToScreen(hWnd, &p);
                EndBarDrag(p);
                return 0;
            case WM_CAPTURECHANGED:
                CancelBarDrag();
                return 0;
            default:
                break;
            }
        }
        switch (message) {
        case WM_NCLBUTTONDOWN:
            // The caption starts the framework's drag, so that the bar can dock
            // again, instead of the system's move.
            if (bar != nullptr && wParam == HTCAPTION) {
                BeginBarDrag(*bar, hWnd, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
                return 0;
            }
            break;
        case WM_NCLBUTTONDBLCLK:
            if (bar != nullptr && wParam == HTCAPTION) {
                if (CFrameWnd* frame = bar->GetDockingFrame(); frame != nullptr)
                    frame->OnFloatingCaptionDblClk(bar);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Closed, a floating bar is hidden like one the View menu hides.
            ShowWindow(hWnd, SW_HIDE);
            if (bar != nullptr && bar->GetDockingFrame() != nullptr)
                bar->GetDockingFrame()->RecalcLayout();
            return 0;
        case WM_MOUSEACTIVATE:
            // Clicking the bar leaves the frame active.
            return MA_NOACTIVATE;
        case WM_NCACTIVATE: {
            // The small frame is never active itself: its caption shows whether
            // the program is, as the frame's does.
            const auto it = FloatingFrames().find(bar);
            const CFrameWnd* owner = it != FloatingFrames().end() ? it->second.owner : nullptr;
            const bool ownerActive = owner != nullptr && owner->m_hWnd != nullptr && GetActiveWindow() == owner->m_hWnd;
            return DefWindowProcW(hWnd, WM_NCACTIVATE, ownerActive ? TRUE : FALSE, lParam);
        }
        case WM_DESTROY:
            if (bar != nullptr)
                FloatingFrames().erase(bar);
            break;
        default:
            break;
        }
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }

    void RegisterFloatingClass()
    {
        static const bool registered = [] {
            WNDCLASSEXW wc {};
            wc.cbSize = sizeof wc;
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = &FloatingProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = kFloatingClass;
            return RegisterClassExW(&wc) != 0;
        }();
        (void)registered;
    }

} // namespace

void FloatBar(CFrameWnd& frame, CControlBar& bar, CPoint topLeft)
{
    if (bar.m_hWnd == nullptr || frame.m_hWnd == nullptr)
        return;
    Floating& floating = FloatingFrames()[&bar];
    if (floating.frame == nullptr) {
        RegisterFloatingClass();
        wchar_t title[256] {};
        GetWindowTextW(bar.m_hWnd, title, 256);
        floating.owner = &frame;
        floating.frame = CreateWindowExW(kFloatingExStyle, kFloatingClass, title, kFloatingStyle, 0, 0, 0, 0,
            frame.m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (floating.frame == nullptr) {
            FloatingFrames().erase(&bar);
            return;
        }
        SetParent(bar.m_hWnd, floating.frame);
    }
    bar.SetDockedSide(0, true);
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    RECT outer { 0, 0, size.cx, size.cy };
    AdjustWindowRectEx(&outer, kFloatingStyle, FALSE, kFloatingExStyle);
    SetWindowPos(floating.frame, nullptr, topLeft.x + outer.left, topLeft.y + outer.top, outer.right - outer.left,
        outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(bar.m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ShowWindow(floating.frame, SW_SHOWNOACTIVATE);
    // Shown without the activation, its caption is drawn as the frame's is.
    SendMessageW(floating.frame, WM_NCACTIVATE, FALSE, 0);
}

void ReturnToFrame(CControlBar& bar)
{
    const auto it = FloatingFrames().find(&bar);
    if (it == FloatingFrames().end())
        return;
    const Floating floating = it->second;
    FloatingFrames().erase(it);
    if (bar.m_hWnd != nullptr && floating.owner != nullptr && floating.owner->m_hWnd != nullptr) {
        SetParent(bar.m_hWnd, floating.owner->m_hWnd);
        ShowWindow(bar.m_hWnd, SW_SHOWNOACTIVATE);
    }
    DestroyWindow(floating.frame);
}

HWND FloatingFrameOf(const CControlBar& bar)
{
    const auto it = FloatingFrames().find(&bar);
    return it != FloatingFrames().end() ? it->second.frame : nullptr;
}

void DrawFloatingCaptions(const CFrameWnd& frame, bool active)
{
    // Past the small frame's own handler, which would ask who is active while
    // the activation is still changing.
    for (const auto& [bar, floating] : FloatingFrames()) {
        if (floating.owner == &frame && floating.frame != nullptr)
            DefWindowProcW(floating.frame, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    }
}

void ShowFloatingFrame(const CControlBar& bar, bool show)
{
    if (HWND hWnd = FloatingFrameOf(bar); hWnd != nullptr)
        ShowWindow(hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

std::vector<CControlBar*> FloatingBars(const CFrameWnd& frame)
{
    std::vector<CControlBar*> bars;
    for (const auto& [bar, floating] : FloatingFrames()) {
        if (floating.owner == &frame)
            bars.push_back(const_cast<CControlBar*>(bar));
    }
    return bars;
}

void ForgetBar(const CControlBar& bar)
{
    // A bar that goes on its own closes its small frame; one going with its
    // small frame was let go of when that began to close.
    if (HWND mini = FloatingFrameOf(bar); mini != nullptr) {
        FloatingFrames().erase(&bar);
        DestroyWindow(mini);
    }
    if (t_drag.bar == &bar)
        CancelBarDrag();
}

void BeginBarDrag(CControlBar& bar, HWND captureWnd, POINT screen)
{
    if (t_drag.bar != nullptr || bar.GetDockingFrame() == nullptr)
        return;
    RECT r {};
    GetWindowRect(bar.m_hWnd, &r);
    t_drag.bar = &bar;
    t_drag.capture = captureWnd;
    t_drag.start = screen;
    t_drag.grab = POINT { screen.x - r.left, screen.y - r.top };
    t_drag.keys = SetWindowsHookExW(WH_KEYBOARD, &DragKeys, nullptr, GetCurrentThreadId());
    SetCapture(captureWnd);
}

bool DraggingIn(HWND hWnd) { return t_drag.bar != nullptr && t_drag.capture == hWnd && !t_drag.ending; }

void MoveBarDrag(POINT screen)
{
    if (t_drag.bar == nullptr)
        return;
    // A press that does not move beyond the system's drag distance is a click
    // (or half of a double-click), not a drag.
    if (!t_drag.moved && std::abs(screen.x - t_drag.start.x) <= GetSystemMetrics(SM_CXDRAG)
        && std::abs(screen.y - t_drag.start.y) <= GetSystemMetrics(SM_CYDRAG))
        return;
    t_drag.moved = true;
    DWORD side = 0;
    const CRect next = TrackingRectAt(screen, side);
    if (next == t_drag.shown)
        return;
    InvertFrame(t_drag.shown);
    t_drag.shown = next;
    InvertFrame(t_drag.shown);
}

void EndBarDrag(POINT screen)
{
    if (t_drag.bar == nullptr)
        return;
    MoveBarDrag(screen);
    CControlBar* bar = t_drag.bar;
    const bool moved = t_drag.moved;
    const CRect at = t_drag.shown;
    DWORD side = 0;
    if (moved)
        TrackingRectAt(screen, side);
    FinishDrag();
    CFrameWnd* frame = bar->GetDockingFrame();
    if (!moved || frame == nullptr)
        return;
    if (side != 0)
        frame->DockControlBar(bar, side);
    else
        frame->FloatControlBar(bar, CPoint { at.left, at.top });
}

void CancelBarDrag()
{
    if (t_drag.bar != nullptr && !t_drag.ending)
        FinishDrag();
}

CRect TrackingRect() { return t_drag.bar != nullptr ? t_drag.shown : CRect {}; }

} // namespace afx::win32
