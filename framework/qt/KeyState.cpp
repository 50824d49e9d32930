#include "framework/FrameWnd.h"

#include <QGuiApplication>

// X11's headers define macros (None, Bool, Status) that clash with Qt's: they
// come last and only here.
#include <X11/XKBlib.h>

short GetKeyState(int nVirtKey)
{
    const char* indicator = nullptr;
    switch (nVirtKey) {
    case VK_CAPITAL: indicator = "Caps Lock"; break;
    case VK_NUMLOCK: indicator = "Num Lock"; break;
    case VK_SCROLL: indicator = "Scroll Lock"; break;
    default: return 0;
    }
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return 0;
    const Atom name = XInternAtom(display, indicator, True);
    int on = 0;
    if (name == 0 || !XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr))
        return 0;
    return on ? 1 : 0;
}
