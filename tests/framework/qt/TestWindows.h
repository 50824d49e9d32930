#pragma once

// Small windows for driving the framework with real window-system events.

#include <QCoreApplication>
#include <QTest>
#include <vector>

#include "framework/Afxwin.h"
#include "framework/qt/QtBridge.h"

struct Received {
    UINT message;
    CPoint point;
    friend bool operator==(const Received&, const Received&) = default;
};

// Records every message that its map lists, with the point where there is one.
class CRecordingWnd : public CWnd {
public:
    std::vector<Received> received;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint p) { Record(WM_LBUTTONDOWN, p); }
    afx_msg void OnLButtonUp(UINT, CPoint p) { Record(WM_LBUTTONUP, p); }
    afx_msg void OnLButtonDblClk(UINT, CPoint p) { Record(WM_LBUTTONDBLCLK, p); }
    afx_msg void OnRButtonDown(UINT, CPoint p) { Record(WM_RBUTTONDOWN, p); }
    afx_msg void OnRButtonUp(UINT, CPoint p) { Record(WM_RBUTTONUP, p); }
    afx_msg void OnRButtonDblClk(UINT, CPoint p) { Record(WM_RBUTTONDBLCLK, p); }
    afx_msg void OnMouseMove(UINT, CPoint p) { Record(WM_MOUSEMOVE, p); }

    void Record(UINT message, CPoint p) { received.push_back({ message, p }); }

    DECLARE_MESSAGE_MAP()
};

// Lets everything waiting be handled, painting included.
inline void Pump(int milliseconds = 30) { QTest::qWait(milliseconds); }

// Creates a top-level window and waits until the window system shows it.
inline bool ShowTopLevel(CWnd& wnd, LPCTSTR className, DWORD exStyle, CRect rect)
{
    if (!wnd.CreateEx(exStyle, className, "test", WS_OVERLAPPED | WS_VISIBLE, rect, nullptr, 0))
        return false;
    return QTest::qWaitForWindowExposed(AfxWindowOf(wnd));
}
