#include "framework/core/Backend.h"

namespace {
thread_local int t_dispatchDepth = 0;
} // namespace

LRESULT afx::Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return wnd != nullptr ? wnd->WindowProc(message, wParam, lParam) : 0;
}

bool afx::Dispatching() { return t_dispatchDepth > 0; }

void afx::EnterDispatch() { ++t_dispatchDepth; }

void afx::LeaveDispatch() { --t_dispatchDepth; }

CREATESTRUCT afx::CreateStructFor(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    CREATESTRUCT cs {};
    cs.lpCreateParams = lpParam;
    cs.hwndParent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
    cs.hMenu = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;
    return cs;
}
