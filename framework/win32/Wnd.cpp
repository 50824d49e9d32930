// The Windows backend's windows: each created CWnd is bound to its system
// window by WndProc.cpp's creation hook, which makes its peer; the system
// itself sends the creation and destruction messages.

#include "framework/Dc.h"
#include "framework/core/Backend.h"
#include "framework/core/backend/Message.h"
#include "framework/core/backend/Window.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

namespace {

class SystemWindowPeer final : public afx::WindowPeer {
public:
    explicit SystemWindowPeer(HWND hWnd)
        : m_hWnd { hWnd }
    {
    }
    ~SystemWindowPeer() override { afx::win32::Unbind(m_hWnd); }

    HWND Handle() const override { return m_hWnd; }
    bool Show(int nCmdShow) override { return ::ShowWindow(m_hWnd, nCmdShow) != FALSE; }
    void Update() override { ::UpdateWindow(m_hWnd); }
    bool IsVisible() const override { return ::IsWindowVisible(m_hWnd) != FALSE; }
    void Move(int x, int y, int cx, int cy, bool repaint) override
    {
        ::MoveWindow(m_hWnd, x, y, cx, cy, repaint ? TRUE : FALSE);
    }
    RECT ClientRect() const override
    {
        RECT r {};
        ::GetClientRect(m_hWnd, &r);
        return r;
    }
    RECT WindowRect() const override
    {
        RECT r {};
        ::GetWindowRect(m_hWnd, &r);
        return r;
    }
    POINT ClientToScreen(POINT point) const override
    {
        ::ClientToScreen(m_hWnd, &point);
        return point;
    }
    POINT ScreenToClient(POINT point) const override
    {
        ::ScreenToClient(m_hWnd, &point);
        return point;
    }
    DWORD Style() const override { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD ExStyle() const override { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    int Id() const override { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* Parent() const override { return afx::win32::FromHandle(::GetParent(m_hWnd)); }
    CWnd* Child(int id) const override { return afx::win32::FromHandle(::GetDlgItem(m_hWnd, id)); }
    void SetText(LPCTSTR text) override { SetWindowTextW(m_hWnd, afx::win32::Widen(text).c_str()); }
    void TakeFocus() override { ::SetFocus(m_hWnd); }
    void Invalidate(bool erase) override { ::InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE); }
    UINT_PTR StartTimer(UINT_PTR id, UINT elapse) override { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    bool StopTimer(UINT_PTR id) override { return ::KillTimer(m_hWnd, id) != FALSE; }

    LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Handlers see framework objects for some parameters; the system gets
        // its own handles back.
        if (const afx::Message* native = afx::HandledMessage(m_hWnd, message); native != nullptr) {
            wParam = native->nativeWParam;
            lParam = native->nativeLParam;
        }
        // The system's processing may destroy the window, and this peer with it.
        const HWND hWnd = m_hWnd;
        CWnd* gone = message == WM_NCDESTROY ? afx::win32::FromHandle(hWnd) : nullptr;
        const LRESULT result = CallWindowProcW(afx::win32::SuperProc(hWnd), hWnd, message, wParam, lParam);
        // The window's last message: the object may go with it.
        if (gone != nullptr)
            afx::WindowDestroyed(*gone);
        return result;
    }

private:
    HWND m_hWnd;
};

} // namespace

std::unique_ptr<afx::WindowPeer> afx::win32::MakeWindowPeer(HWND hWnd)
{
    return std::make_unique<SystemWindowPeer>(hWnd);
}

afx::backend::Creation afx::backend::CreateNativeWindow(CWnd& wnd, CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        return Creation::Refused;
    const std::wstring className = afx::win32::Widen(cs.lpszClass);
    const std::wstring windowName = afx::win32::Widen(cs.lpszName);
    HWND hWnd = nullptr;
    bool attached = false;
    {
        afx::win32::CreatingWindow creating { &wnd, &cs };
        // A WM_CREATE handler returning -1 makes the system destroy the new
        // window again; its WM_NCDESTROY then reaches PostNcDestroy, which may
        // delete the object.
        hWnd = CreateWindowExW(cs.dwExStyle, className.c_str(), cs.lpszName != nullptr ? windowName.c_str() : nullptr,
            static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
            cs.lpCreateParams);
        attached = creating.Attached();
    }
    if (hWnd != nullptr)
        return Creation::Created;
    return attached ? Creation::Failed : Creation::Refused;
}

bool afx::backend::DestroyNativeWindow(CWnd& wnd) { return wnd.m_hWnd != nullptr && ::DestroyWindow(wnd.m_hWnd); }

HINSTANCE afx::backend::ModuleInstance() { return afx::win32::ResourceInstance(); }

CWnd* afx::backend::FocusWindow() { return afx::win32::FromHandle(::GetFocus()); }
