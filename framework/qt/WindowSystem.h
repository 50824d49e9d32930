#pragma once

// What the window system the program runs on lets a client do. X11 lets it
// place its windows and tells it where they are, and keeps what a window
// showed under a paint that does not cover it; a Wayland compositor does
// neither. Inside the Qt backend only.

namespace afx {

// Windows have screen positions that the program can set and read.
bool WindowsHaveScreenPositions();

// A paint starts from what the window showed before, not from a blank buffer.
bool KeepsUnpaintedPixels();

} // namespace afx
