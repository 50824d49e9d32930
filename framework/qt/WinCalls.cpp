#include "framework/AfxTypes.h"

#include <QApplication>
#include <QPalette>

#include "framework/core/backend/Message.h"
#include "framework/qt/GdiPrivate.h"
#include "framework/qt/WndClassRegistry.h"
#include "framework/qt/WndWidget.h"

// X11's headers define macros (None, Bool, Status) that clash with Qt's: they
// come last and only here.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>

namespace {

const afx::Cursor s_arrow { IDC_ARROW };

} // namespace

// Linux has no common controls library to load: the bars and dialogs are the
// backend's own, so only the caller's structure is checked.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    return picce != nullptr && picce->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

HCURSOR LoadCursor(HINSTANCE hInstance, int nIDCursor)
{
    if (hInstance == nullptr && nIDCursor == IDC_ARROW)
        return &s_arrow;
    return nullptr;
}

COLORREF GetSysColor(int nIndex)
{
    // The colours the program and the bars ask for, from the desktop's
    // palette. Others have no counterpart here and read as black.
    QPalette::ColorRole role = QPalette::Base;
    switch (nIndex) {
    case COLOR_ACTIVECAPTION:
        role = QPalette::Highlight;
        break;
    case COLOR_INACTIVECAPTION:
        role = QPalette::Mid;
        break;
    case COLOR_WINDOW:
        role = QPalette::Base;
        break;
    case COLOR_BTNFACE:
        role = QPalette::Button;
        break;
    case COLOR_BTNSHADOW:
        role = QPalette::Dark;
        break;
    case COLOR_BTNTEXT:
        role = QPalette::WindowText;
        break;
    case COLOR_BTNHIGHLIGHT:
        role = QPalette::Light;
        break;
    default:
        return RGB(0, 0, 0);
    }
    if (QCoreApplication::instance() == nullptr)
        return nIndex == COLOR_BTNTEXT || nIndex == COLOR_BTNSHADOW ? RGB(0, 0, 0) : RGB(255, 255, 255);
    return afx::ToColorRef(QApplication::palette().color(QPalette::Active, role));
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (lpPaint == nullptr)
        return nullptr;
    *lpPaint = PAINTSTRUCT {};
    auto* surface = new HDC__;
    if (hWnd != nullptr) {
        // The surface is the one the window's WM_PAINT brought, moved to the
        // client area already; outside a WM_PAINT of this window there is none.
        const afx::Message* paint = afx::HandledMessage(hWnd, WM_PAINT);
        surface->painter = paint != nullptr ? static_cast<QPainter*>(paint->paintSurface) : nullptr;
        surface->clientSize = afx::WidgetOf(hWnd)->ClientRect().size();
        lpPaint->rcPaint = RECT { 0, 0, surface->clientSize.width(), surface->clientSize.height() };
    }
    lpPaint->hdc = surface;
    return lpPaint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint == nullptr)
        return FALSE;
    delete lpPaint->hdc;
    return TRUE;
}

HGDIOBJ GetStockObject(int fnObject) { return afx::StockHandle(fnObject); }

short GetKeyState(int nVirtKey)
{
    const char* indicator = nullptr;
    switch (nVirtKey) {
    case VK_CAPITAL:
        indicator = "Caps Lock";
        break;
    case VK_NUMLOCK:
        indicator = "Num Lock";
        break;
    case VK_SCROLL:
        indicator = "Scroll Lock";
        break;
    default:
        return 0;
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

void afx::ClearNativeTitle(QWidget* window)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr || window == nullptr)
        return;
    const auto id = static_cast<Window>(window->winId());
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const char* name : { "_NET_WM_NAME", "WM_NAME" }) {
        const Atom property = XInternAtom(display, name, False);
        const Atom type = property == XA_WM_NAME ? XA_STRING : utf8;
        XChangeProperty(display, id, property, type, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(""), 0);
    }
    XFlush(display);
}
