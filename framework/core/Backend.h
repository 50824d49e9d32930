#pragma once

// Inside the framework only: what a backend may call of the core. A backend
// turns each native event into a window message and hands it over here, and
// nowhere else, so that every message passes the window's message map, its
// WindowProc overrides and the bookkeeping that Default() relies on.

#include "framework/Wnd.h"
#include "framework/core/backend/App.h"
#include "framework/core/backend/Bars.h"
#include "framework/core/backend/Drawing.h"
#include "framework/core/backend/Frame.h"
#include "framework/core/backend/Message.h"
#include "framework/core/backend/Window.h"

namespace afx {

// Sends the message to the window's WindowProc; null windows get 0.
LRESULT Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);

// Whether a message handler is running on this thread: a window destroyed
// from inside one must not free what the handler's callers still use.
bool Dispatching();
// Around every handler that WindowProc runs, however the message came.
void EnterDispatch();
void LeaveDispatch();

// The creation parameters CWnd::CreateEx hands to PreCreateWindow: a child's
// menu handle is its id, and CW_USEDEFAULT in the rectangle's left leaves the
// size to the system as well.
CREATESTRUCT CreateStructFor(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam);

// The class that windows get when their creator names none.
LPCTSTR DefaultWndClass();

} // namespace afx
