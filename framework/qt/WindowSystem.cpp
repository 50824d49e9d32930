#include "framework/qt/WindowSystem.h"

#include <QGuiApplication>

namespace {

bool OnWayland()
{
    // Qt's Wayland plugins are "wayland", "wayland-egl" and "wayland-generic".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

namespace afx {

bool WindowsHaveScreenPositions() { return !OnWayland(); }

// Qt's Wayland backing store hands out buffers with an alpha channel and
// clears what a paint is about to cover to transparent, which the compositor
// shows as black inside the window's opaque region.
bool KeepsUnpaintedPixels() { return !OnWayland(); }

} // namespace afx
