#pragma once

// Inside the framework only: how a backend hands a native event to a window.
// Every message goes through the window's own WindowProc, so that its message
// map and its overrides see it.

#include "framework/Wnd.h"

namespace afx {

struct WndAccess {
    static LRESULT WindowProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return wnd.WindowProc(message, wParam, lParam);
    }
    // The window is gone: the object may delete itself.
    static void PostNcDestroy(CWnd& wnd) { wnd.PostNcDestroy(); }
};

} // namespace afx
