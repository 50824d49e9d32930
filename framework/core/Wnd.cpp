#include "framework/Wnd.h"

#include <vector>

#include "framework/core/Backend.h"
#include "framework/core/backend/Window.h"

namespace {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The message that Default() processes: the innermost one being handled on
// this thread. Kept outside the object, which a handler may delete.
thread_local const Message* t_currentMsg = nullptr;

} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget);

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP();

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = afx::DefaultWndClass();
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
    UINT nID, CCreateContext*)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCT cs
        = afx::CreateStructFor(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, lpParam);
    cs.hInstance = afx::backend::ModuleInstance();
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // A creation that failed may have deleted this object (PostNcDestroy):
    // nothing of it is touched after one.
    switch (afx::backend::CreateNativeWindow(*this, cs)) {
    case afx::backend::Creation::Created:
        return TRUE;
    case afx::backend::Creation::Refused:
        // No window ever existed: the object goes the way it would have gone
        // with its window.
        PostNcDestroy();
        return FALSE;
    case afx::backend::Creation::Failed:
        break;
    }
    return FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_peer == nullptr)
        return FALSE;
    return afx::backend::DestroyNativeWindow(*this) ? TRUE : FALSE;
}

void CWnd::PostNcDestroy() { }

BOOL CWnd::ShowWindow(int nCmdShow) { return m_peer != nullptr && m_peer->Show(nCmdShow) ? TRUE : FALSE; }

void CWnd::UpdateWindow()
{
    if (m_peer != nullptr)
        m_peer->Update();
}

BOOL CWnd::IsWindowVisible() const { return m_peer != nullptr && m_peer->IsVisible() ? TRUE : FALSE; }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (m_peer != nullptr)
        m_peer->Move(x, y, nWidth, nHeight, bRepaint != FALSE);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::GetClientRect(LPRECT lpRect) const { *lpRect = m_peer != nullptr ? m_peer->ClientRect() : RECT {}; }

void CWnd::GetWindowRect(LPRECT lpRect) const { *lpRect = m_peer != nullptr ? m_peer->WindowRect() : RECT {}; }

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (m_peer != nullptr)
        *lpPoint = m_peer->ClientToScreen(*lpPoint);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (m_peer != nullptr)
        *lpPoint = m_peer->ScreenToClient(*lpPoint);
}

DWORD CWnd::GetStyle() const { return m_peer != nullptr ? m_peer->Style() : 0; }

DWORD CWnd::GetExStyle() const { return m_peer != nullptr ? m_peer->ExStyle() : 0; }

int CWnd::GetDlgCtrlID() const { return m_peer != nullptr ? m_peer->Id() : 0; }

// Only children that have an object of the framework: the program asks for no other.
CWnd* CWnd::GetDlgItem(int nID) const { return m_peer != nullptr ? m_peer->Child(nID) : nullptr; }

CWnd* CWnd::GetParent() const { return m_peer != nullptr ? m_peer->Parent() : nullptr; }

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    if (m_peer != nullptr)
        m_peer->SetText(lpszString != nullptr ? lpszString : "");
}

CWnd* CWnd::SetFocus()
{
    if (m_peer == nullptr)
        return nullptr;
    CWnd* previous = GetFocus();
    m_peer->TakeFocus();
    return previous;
}

CWnd* CWnd::GetFocus() { return afx::backend::FocusWindow(); }

void CWnd::Invalidate(BOOL bErase)
{
    if (m_peer != nullptr)
        m_peer->Invalidate(bErase != FALSE);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    // Every backend delivers expiries as WM_TIMER only.
    if (m_peer == nullptr || lpfnTimer != nullptr)
        return 0;
    return m_peer->StartTimer(nIDEvent, nElapse);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_peer != nullptr && m_peer->StopTimer(nIDEvent) ? TRUE : FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Nothing of this object is touched after the handler: it may have
    // destroyed and deleted it.
    const Message current { message, wParam, lParam };
    const Message* outer = t_currentMsg;
    t_currentMsg = &current;
    afx::EnterDispatch();
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            result = DefWindowProc(message, wParam, lParam);
    } else if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message); entry != nullptr) {
        result = entry->pfn(*this, AfxCall { message, wParam, lParam, 0, nullptr });
    } else {
        result = DefWindowProc(message, wParam, lParam);
    }
    afx::LeaveDispatch();
    t_currentMsg = outer;
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_peer != nullptr ? m_peer->DefaultProcessing(message, wParam, lParam) : 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr); }

LRESULT CWnd::Default()
{
    if (t_currentMsg == nullptr)
        return 0;
    return DefWindowProc(t_currentMsg->message, t_currentMsg->wParam, t_currentMsg->lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }

void afx::AttachPeer(CWnd& wnd, std::unique_ptr<WindowPeer> peer)
{
    wnd.m_hWnd = peer != nullptr ? peer->Handle() : nullptr;
    wnd.m_peer = std::move(peer);
}

void afx::DetachPeer(CWnd& wnd)
{
    // The peer may reach the object as it goes: the object has no window by then.
    std::unique_ptr<WindowPeer> peer = std::move(wnd.m_peer);
    wnd.m_hWnd = nullptr;
    peer.reset();
}

void afx::SendDestroy(
    std::size_t count, const std::function<CWnd*(std::size_t)>& boundTo, const std::function<void()>& release)
{
    // A handler may destroy or delete any of these: each is asked for anew.
    for (std::size_t i = 0; i < count; ++i) {
        if (CWnd* wnd = boundTo(i); wnd != nullptr)
            Deliver(wnd, WM_DESTROY, 0, 0);
    }
    // Every bond ends before any object may delete itself in PostNcDestroy:
    // a frame deleting itself deletes the bars and the view it holds.
    std::vector<CWnd*> gone;
    for (std::size_t i = count; i-- > 0;) {
        if (CWnd* wnd = boundTo(i); wnd != nullptr) {
            DetachPeer(*wnd);
            gone.push_back(wnd);
        }
    }
    release();
    for (CWnd* wnd : gone)
        WindowDestroyed(*wnd);
}

void afx::WindowDestroyed(CWnd& wnd)
{
    if (wnd.m_peer != nullptr)
        DetachPeer(wnd);
    wnd.PostNcDestroy();
}

bool afx::SendCreate(CWnd& wnd, CREATESTRUCT& cs)
{
    if (Deliver(&wnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1)
        return true;
    wnd.DestroyWindow();
    return false;
}
