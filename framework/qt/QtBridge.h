#pragma once

// The Qt side of a window, for the framework's own Qt code and for tests that
// drive windows with real window-system events. Program code never includes it.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <QWindow>

#include "framework/Wnd.h"

// The widget that carries the window, or null.
QWidget* AfxWidgetOf(const CWnd& wnd);
// The top-level window-system window that the window lies in, or null.
QWindow* AfxWindowOf(const CWnd& wnd);
// A client point of the window in the coordinates of AfxWindowOf(wnd).
QPoint AfxClientToWindow(const CWnd& wnd, CPoint client);
// The client area as the screen shows it now.
QImage AfxGrabClient(const CWnd& wnd);
