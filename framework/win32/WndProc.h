#pragma once

// The one window procedure of the backend, and the bond between a window
// handle and its CWnd. Every window the framework creates is attached to its
// object before the system sends it its first message, so that WM_NCCREATE and
// WM_CREATE already reach the message map; windows of the system's own classes
// (common controls, the dialog manager's dialogs) are subclassed on the way,
// and their own procedure becomes what default processing calls.

#include <memory>

#include "framework/Wnd.h"
#include "framework/core/Backend.h"
#include "framework/core/backend/Window.h"

namespace afx::win32 {

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The object attached to a window, or null.
CWnd* FromHandle(HWND hWnd);

// The procedure default processing of hWnd calls: the system's DefWindowProcW
// for the framework's classes, the class's own for a subclassed one.
WNDPROC SuperProc(HWND hWnd);

// While one lives, the next window created on this thread is attached to
// pWnd (a WH_CBT hook, which sees the window before any message does). The
// narrow creation parameters, if given, are what WM_CREATE's handler sees.
class CreatingWindow {
public:
    CreatingWindow(CWnd* pWnd, const CREATESTRUCT* narrow);
    ~CreatingWindow();
    CreatingWindow(const CreatingWindow&) = delete;
    CreatingWindow& operator=(const CreatingWindow&) = delete;

    // Whether a window was attached: a creation that failed before the
    // system made any window never reaches the object's WM_NCDESTROY.
    bool Attached() const;

private:
    CWnd* m_pWnd;
    HHOOK m_hook { nullptr };
    CWnd* m_outerWnd;
    const CREATESTRUCT* m_outerCreate;
};

// Gives up the bond at once, without any message: for an object that goes
// while its window stays (a CWnd destroyed before its window).
void Detach(CWnd* pWnd);

// The peer of a window the hook attaches (Wnd.cpp); deleting it unbinds the
// window (Unbind).
std::unique_ptr<afx::WindowPeer> MakeWindowPeer(HWND hWnd);
// Forgets the window's object and gives a subclassed window its own procedure back.
void Unbind(HWND hWnd);

} // namespace afx::win32
