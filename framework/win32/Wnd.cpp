#include "framework/Wnd.h"

#include "framework/Dc.h"
#include "framework/core/Backend.h"
#include "framework/core/backend/Message.h"
#include "framework/WndClass.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCT cs
        = afx::CreateStructFor(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, lpParam);
    cs.hInstance = afx::win32::ResourceInstance();
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    if (cs.lpszClass == nullptr)
        return FALSE;

    const std::wstring className = afx::win32::Widen(cs.lpszClass);
    const std::wstring windowName = afx::win32::Widen(cs.lpszName);
    HWND hWnd = nullptr;
    bool attached = false;
    {
        afx::win32::CreatingWindow creating { this, &cs };
        // A WM_CREATE handler returning -1 makes the system destroy the new
        // window again; its WM_NCDESTROY then reaches PostNcDestroy, which may
        // delete this object: nothing of it is touched after a failure.
        hWnd = CreateWindowExW(cs.dwExStyle, className.c_str(), cs.lpszName != nullptr ? windowName.c_str() : nullptr,
            static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
            cs.lpCreateParams);
        attached = creating.Attached();
    }
    if (hWnd == nullptr && !attached) {
        // Failed before any window existed (an unknown class, say): the
        // object goes the way it would have gone with its window.
        PostNcDestroy();
        return FALSE;
    }
    return hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return m_hWnd != nullptr ? ::ShowWindow(m_hWnd, nCmdShow) : FALSE; }

void CWnd::UpdateWindow()
{
    if (m_hWnd != nullptr)
        ::UpdateWindow(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd != nullptr && ::IsWindowVisible(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (m_hWnd != nullptr)
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    *lpRect = RECT {};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    *lpRect = RECT {};
    if (m_hWnd != nullptr)
        ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (m_hWnd != nullptr)
        ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (m_hWnd != nullptr)
        ::ScreenToClient(m_hWnd, lpPoint);
}

DWORD CWnd::GetStyle() const
{
    return m_hWnd != nullptr ? static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)) : 0;
}

DWORD CWnd::GetExStyle() const
{
    return m_hWnd != nullptr ? static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)) : 0;
}

int CWnd::GetDlgCtrlID() const { return m_hWnd != nullptr ? ::GetDlgCtrlID(m_hWnd) : 0; }

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Only children that have an object of the framework: the program asks
    // for no other.
    return m_hWnd != nullptr ? afx::win32::FromHandle(::GetDlgItem(m_hWnd, nID)) : nullptr;
}

CWnd* CWnd::GetParent() const { return m_hWnd != nullptr ? afx::win32::FromHandle(::GetParent(m_hWnd)) : nullptr; }

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    if (m_hWnd != nullptr)
        SetWindowTextW(m_hWnd, afx::win32::Widen(lpszString).c_str());
}

CWnd* CWnd::SetFocus() { return m_hWnd != nullptr ? afx::win32::FromHandle(::SetFocus(m_hWnd)) : nullptr; }

CWnd* CWnd::GetFocus() { return afx::win32::FromHandle(::GetFocus()); }

void CWnd::Invalidate(BOOL bErase)
{
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, bErase);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    // Every backend delivers expiries as WM_TIMER only.
    if (m_hWnd == nullptr || lpfnTimer != nullptr)
        return 0;
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, nullptr);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_hWnd != nullptr && ::KillTimer(m_hWnd, nIDEvent); }

CDC* CWnd::GetDC()
{
    if (m_hWnd == nullptr)
        return nullptr;
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == nullptr)
        return nullptr;
    auto* dc = new CDC;
    dc->AttachState(hDC);
    return dc;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (pDC == nullptr)
        return 0;
    const int released = m_hWnd != nullptr && pDC->m_hDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
    pDC->m_hDC = nullptr;
    delete pDC;
    return released;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd == nullptr)
        return 0;
    // Handlers see framework objects for some parameters; the system gets its
    // own handles back.
    if (const afx::Message* native = afx::HandledMessage(m_hWnd, message); native != nullptr) {
        wParam = native->nativeWParam;
        lParam = native->nativeLParam;
    }
    const HWND hWnd = m_hWnd;
    const LRESULT result = CallWindowProcW(afx::win32::SuperProc(hWnd), hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window is gone: the bond goes, and the object may delete itself.
        afx::win32::Detach(this);
        PostNcDestroy();
    }
    return result;
}

// Windows of their creator's choosing get a plain class: double-clicks and the
// arrow. Such a window paints its own background: a brush of the class would
// erase under it first, as it does on no other platform.
LPCTSTR afx::DefaultWndClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)); }
