#pragma once

// The frames' accelerator tables, which the message loop offers each queued
// key before it is translated and dispatched.

#include "framework/sdk/WinApi.h"

namespace afx::win32 {

// The accelerator table LoadFrame loaded for a frame window, or null.
HACCEL FrameAccelerators(HWND hFrame);
// Offers a queued message to the accelerators of the frame it belongs to;
// true when it became a command.
bool TranslateFrameAccelerator(HWND hFrame, MSG& msg);

} // namespace afx::win32
