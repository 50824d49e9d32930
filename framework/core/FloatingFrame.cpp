#include "framework/core/FloatingFrame.h"

#include <algorithm>
#include <string>

#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"
#include "framework/WndClass.h"
#include "framework/core/DragTracker.h"
#include "framework/core/backend/Bars.h"

namespace afx {
namespace {

    // A small tool window its frame owns, with a caption and a close box.
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

    // One user-interface thread: no locks. It outlives the static objects,
    // whose windows may still go at exit.
    std::vector<FloatingFrame*>& Frames()
    {
        static auto* frames = new std::vector<FloatingFrame*>;
        return *frames;
    }

} // namespace

BEGIN_MESSAGE_MAP(FloatingFrame, CWnd)
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivate)
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
END_MESSAGE_MAP();

FloatingFrame::FloatingFrame(CFrameWnd& owner, CControlBar& bar)
    : m_owner { owner }
    , m_bar { bar }
{
}

FloatingFrame* FloatingFrame::Make(CFrameWnd& owner, CControlBar& bar)
{
    auto* frame = new FloatingFrame(owner, bar);
    LPCTSTR wndClass
        = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The small frame's caption is the bar's own text. A failed creation lets
    // the object go as its window would have.
    const std::string title = backend::WindowText(bar);
    if (!frame->CreateEx(kExStyle, wndClass, title.c_str(), kStyle, CRect {}, &owner, 0))
        return nullptr;
    Frames().push_back(frame);
    backend::ReparentWindow(bar, *frame);
    return frame;
}

void FloatingFrame::Float(CFrameWnd& owner, CControlBar& bar, CPoint topLeft)
{
    if (bar.m_hWnd == nullptr || owner.m_hWnd == nullptr)
        return;
    FloatingFrame* floating = Of(bar);
    if (floating == nullptr)
        floating = Make(owner, bar);
    if (floating == nullptr)
        return;
    bar.SetDockedSide(0, true);
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    // The point is where the bar itself goes: the caption and the edge come
    // above and around it.
    RECT outer { topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy };
    backend::AdjustWindowRect(outer, kStyle, kExStyle);
    floating->MoveWindow(&outer);
    bar.MoveWindow(0, 0, size.cx, size.cy);
    bar.ShowWindow(SW_SHOWNOACTIVATE);
    floating->ShowWindow(SW_SHOWNOACTIVATE);
    // Shown without the activation, its caption is drawn as the frame's is.
    floating->SendMessage(WM_NCACTIVATE, FALSE, 0);
}

FloatingFrame* FloatingFrame::Of(const CControlBar& bar)
{
    for (FloatingFrame* frame : Frames()) {
        if (&frame->m_bar == &bar && frame->m_holdsBar)
            return frame;
    }
    return nullptr;
}

std::vector<CControlBar*> FloatingFrame::BarsOf(const CFrameWnd& owner)
{
    std::vector<CControlBar*> bars;
    for (FloatingFrame* frame : Frames()) {
        if (&frame->m_owner == &owner && frame->m_holdsBar)
            bars.push_back(&frame->m_bar);
    }
    return bars;
}

void FloatingFrame::DrawCaptions(const CFrameWnd& owner, bool active)
{
    // Past the small frame's own handler, which would ask who is active while
    // the activation is still changing.
    for (FloatingFrame* frame : Frames()) {
        if (&frame->m_owner == &owner && frame->m_holdsBar && frame->m_hWnd != nullptr)
            backend::DrawCaption(*frame, active);
    }
}

void FloatingFrame::Dock()
{
    const bool shown = (GetStyle() & WS_VISIBLE) != 0;
    LetGo();
    if (m_bar.m_hWnd != nullptr && m_owner.m_hWnd != nullptr) {
        backend::ReparentWindow(m_bar, m_owner);
        m_bar.ShowWindow(shown ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    DestroyWindow();
}

void FloatingFrame::LetGo() { m_holdsBar = false; }

void FloatingFrame::PostNcDestroy()
{
    auto& frames = Frames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    delete this;
}

LRESULT FloatingFrame::OnNcLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // The caption drags the bar, as its gripper does while it is docked.
    if (wParam != HTCAPTION || !m_holdsBar)
        return Default();
    return m_bar.SendMessage(WM_NCLBUTTONDOWN, wParam, lParam);
}

LRESULT FloatingFrame::OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    if (wParam != HTCAPTION || !m_holdsBar)
        return Default();
    return m_bar.SendMessage(WM_NCLBUTTONDBLCLK, wParam, lParam);
}

void FloatingFrame::OnClose()
{
    // Closed, a floating bar is hidden like one the View menu hides.
    ShowWindow(SW_HIDE);
    m_owner.RecalcLayout();
}

void FloatingFrame::OnDestroy()
{
    // Going with the frame, or with a bar that went on its own.
    m_holdsBar = false;
    CWnd::OnDestroy();
}

LRESULT FloatingFrame::OnMouseActivate(WPARAM, LPARAM)
{
    // Clicking the bar leaves the frame active.
    return MA_NOACTIVATE;
}

LRESULT FloatingFrame::OnNcActivate(WPARAM, LPARAM)
{
    // The small frame is never active itself: its caption shows whether the
    // program is, as the frame's does.
    backend::DrawCaption(*this, m_owner.m_hWnd != nullptr && backend::ProgramActive(m_owner));
    return TRUE;
}

} // namespace afx

namespace afx {

LRESULT FloatingFrame::OnKeyDown(WPARAM wParam, LPARAM)
{
    // The window system may give the small frame the keyboard when its
    // caption is pressed: Esc still ends the bar's drag where it began.
    if (wParam == VK_ESCAPE && m_holdsBar && DragTracker::CancelFor(m_bar))
        return 0;
    return Default();
}

} // namespace afx
