#pragma once

// What a frame does with the system's menu and idle messages before its
// message map sees them: the command UI of a menu that opens, the prompt of
// the highlighted item in the status bar, idle work while a menu or a modal
// dialog runs its own loop.

#include "framework/sdk/WinApi.h"

class CWnd;

namespace afx::win32 {

void BeforeFrameMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The accelerator table LoadFrame loaded for a frame window, or null.
HACCEL FrameAccelerators(HWND hFrame);
// Offers a queued message to the accelerators of the frame it belongs to;
// true when it became a command.
bool TranslateFrameAccelerator(HWND hFrame, MSG& msg);

} // namespace afx::win32
