#pragma once

// Inside the framework only: the one record a backend makes of each native
// event. The handlers see the framework's values (a CWnd* for a window handle,
// a CDC* for a device context); default processing gives the system its own
// back; a paint's native surface travels with its WM_PAINT, so that
// BeginPaint finds it on the message being handled and nowhere else.

#include "framework/Wnd.h"

namespace afx {

struct Message {
    // What the message map sees.
    CWnd* wnd { nullptr };
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    // What the window system sent, for default processing.
    HWND hWnd { nullptr };
    WPARAM nativeWParam { 0 };
    LPARAM nativeLParam { 0 };
    // WM_PAINT and its WM_ERASEBKGND: the backend's surface the window draws
    // on while the window system lets it paint; null where the system's own
    // BeginPaint needs none (Win32) and for every other message.
    void* paintSurface { nullptr };
};

// A record whose native values are the framework's: for a message that
// carries no handle or context.
Message MessageFor(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);

// Hands the record to its window's WindowProc, through the message map; the
// record is the one being handled until the handler returns. Null windows get 0.
LRESULT Deliver(const Message& message);

// The record being handled on this thread, innermost first, if it is
// hWnd's message `message`: where default processing and BeginPaint take the
// native values from. Null otherwise (a message sent from code, with no native
// event behind it).
const Message* HandledMessage(HWND hWnd, UINT message);

} // namespace afx
