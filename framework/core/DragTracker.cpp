#include "framework/core/DragTracker.h"

#include <algorithm>
#include <cstdlib>

#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"
#include "framework/core/backend/Bars.h"

namespace afx {
namespace {

    // One user-interface thread, one pointer: one drag at a time.
    thread_local DragTracker* t_current = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(DragTracker, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
END_MESSAGE_MAP();

DragTracker::DragTracker(CControlBar& bar, CPoint screen)
    : m_bar { bar }
    , m_start { screen }
{
    CRect r;
    bar.GetWindowRect(&r);
    m_grab = CPoint { screen.x - static_cast<int>(r.left), screen.y - static_cast<int>(r.top) };
}

void DragTracker::Begin(CControlBar& bar, CPoint screen)
{
    CFrameWnd* frame = bar.GetDockingFrame();
    if (t_current != nullptr || frame == nullptr || frame->m_hWnd == nullptr || bar.m_hWnd == nullptr)
        return;
    auto* tracker = new DragTracker(bar, screen);
    // A hidden child of the frame: it can have the keyboard without taking
    // the activation from the frame, and changes nothing on the screen (a
    // shown one, even empty, left the tracking rectangle's earlier outlines
    // behind under Wine). Its class is the framework's plain one, which
    // every backend has.
    if (!tracker->CreateEx(0, nullptr, nullptr, WS_CHILD, CRect { 0, 0, 0, 0 }, frame, 0))
        return;
    t_current = tracker;
    backend::SetCapture(*tracker);
    // The keys go to the focus: Esc reaches the drag as WM_KEYDOWN. Where the
    // window system gave the activation to a floating bar's small frame on
    // the press, the small frame keeps the keyboard, which moving the focus
    // would take from it with the activation, and hands Esc on
    // (FloatingFrame::OnKeyDown).
    if (backend::IsActiveWindow(*frame)) {
        tracker->m_tookKeyboard = true;
        tracker->SetFocus();
        backend::KeepFloatingFramesInFront(*frame);
    }
    backend::SetDragCursor(true);
}

bool DragTracker::CancelFor(const CControlBar& bar)
{
    if (t_current == nullptr || &t_current->m_bar != &bar)
        return false;
    t_current->Cancel();
    return true;
}

void DragTracker::PostNcDestroy() { delete this; }

CRect DragTracker::LandingAt(CPoint screen, DWORD& side) const
{
    CFrameWnd* frame = m_bar.GetDockingFrame();
    side = frame != nullptr ? frame->DockSideAt(screen, &m_bar) : 0;
    const bool horz = side == 0 || side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
    const CSize size = m_bar.CalcFixedLayout(FALSE, horz ? TRUE : FALSE);
    // The grab point keeps its place along the bar; across a bar that turns,
    // the pointer stays inside it. A caption is held above the bar, and the
    // small frame goes with the pointer.
    const int gx = std::min<int>(m_grab.x, size.cx - 1);
    const int gy = std::min<int>(m_grab.y, size.cy - 1);
    const int x = screen.x - gx;
    const int y = screen.y - gy;
    return CRect { x, y, x + size.cx, y + size.cy };
}

bool DragTracker::Beyond(CPoint screen) const
{
    // A press that does not move beyond the system's drag distance is a click
    // (or half of a double-click), not a drag.
    const CSize distance = backend::DragDistance();
    return std::abs(screen.x - m_start.x) > distance.cx || std::abs(screen.y - m_start.y) > distance.cy;
}

void DragTracker::Track(CPoint screen)
{
    if (!m_moved && !Beyond(screen))
        return;
    m_moved = true;
    DWORD side = 0;
    const CRect next = LandingAt(screen, side);
    if (next == m_shown)
        return;
    m_shown = next;
    if (CFrameWnd* frame = m_bar.GetDockingFrame(); frame != nullptr)
        backend::ShowDragOutline(*frame, m_shown, side != 0);
}

void DragTracker::OnMouseMove(UINT, CPoint point)
{
    if (m_ending)
        return;
    ClientToScreen(&point);
    // Where no program may place a window, the window system moves a
    // floating bar's small frame itself (and the bar cannot dock that way).
    if (!m_moved && Beyond(point) && m_bar.IsFloating() && backend::MoveFloatingFrameBySystem(m_bar)) {
        Cancel();
        return;
    }
    Track(point);
}

void DragTracker::OnLButtonUp(UINT, CPoint point)
{
    if (m_ending)
        return;
    ClientToScreen(&point);
    Track(point);
    CControlBar& bar = m_bar;
    const bool moved = m_moved;
    const CRect at = m_shown;
    DWORD side = 0;
    if (moved)
        LandingAt(point, side);
    Finish();
    CFrameWnd* frame = bar.GetDockingFrame();
    if (!moved || frame == nullptr)
        return;
    if (side != 0)
        frame->DockControlBar(&bar, side);
    else
        frame->FloatControlBar(&bar, at.TopLeft());
}

LRESULT DragTracker::OnKeyDown(WPARAM wParam, LPARAM)
{
    if (wParam != VK_ESCAPE)
        return Default();
    Cancel();
    return 0;
}

LRESULT DragTracker::OnCancelMode(WPARAM, LPARAM)
{
    Cancel();
    return 0;
}

LRESULT DragTracker::OnCaptureChanged(WPARAM, LPARAM)
{
    // Another window took the pointer: the drag cannot see its release.
    Cancel();
    return 0;
}

LRESULT DragTracker::OnSetCursor(WPARAM, LPARAM)
{
    backend::SetDragCursor(true);
    return TRUE;
}

void DragTracker::OnDestroy()
{
    // Going with the frame, before the drag ended.
    if (!m_ending) {
        m_ending = true;
        backend::HideDragOutline();
        backend::SetDragCursor(false);
        if (backend::GetCapture() == this)
            backend::ReleaseCapture();
    }
    if (t_current == this)
        t_current = nullptr;
    CWnd::OnDestroy();
}

void DragTracker::Cancel()
{
    if (!m_ending)
        Finish();
}

void DragTracker::Finish()
{
    CFrameWnd* frame = m_bar.GetDockingFrame();
    const bool tookKeyboard = m_tookKeyboard;
    m_ending = true;
    t_current = nullptr;
    backend::HideDragOutline();
    backend::SetDragCursor(false);
    if (backend::GetCapture() == this)
        backend::ReleaseCapture();
    // The keyboard goes back to the frame, which hands it on as it does on
    // its activation.
    if (tookKeyboard && frame != nullptr && frame->m_hWnd != nullptr) {
        frame->SetFocus();
        backend::KeepFloatingFramesInFront(*frame);
    }
    DestroyWindow();
}

} // namespace afx
