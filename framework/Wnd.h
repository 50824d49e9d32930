#pragma once

#include <memory>

#include "framework/CmdTarget.h"
#include "framework/Rect.h"

class CDC;
struct CCreateContext;

namespace afx {
class WindowPeer;
LRESULT Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
void AttachPeer(CWnd& wnd, std::unique_ptr<WindowPeer> peer);
void DetachPeer(CWnd& wnd);
void WindowDestroyed(CWnd& wnd);
}

// A window. Each created CWnd is carried by one widget of the window system;
// the CWnd never owns the C++ objects of its children, and the widget never owns
// its CWnd. Messages reach the object through WindowProc and its message map.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd { nullptr };
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Creation: PreCreateWindow may adjust the parameters (false stops it), the
    // window class must be registered, WM_CREATE returning -1 destroys the new
    // window again. Child positions are in the parent's client coordinates.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // WM_DESTROY to this window, then to its children; then PostNcDestroy on
    // the children and last on this window, whose override may delete the object.
    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    BOOL IsWindowVisible() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    void SetWindowText(LPCTSTR lpszString);
    CWnd* SetFocus();
    static CWnd* GetFocus();

    void Invalidate(BOOL bErase = TRUE);
    // Expiries arrive as WM_TIMER, at most one pending per timer. Callbacks are
    // not supported: a non-null lpfnTimer fails and returns 0.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR nIDEvent);
    // The window's own device context; release it with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: the command is offered to OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Called after the window is gone; a window object on the heap may delete
    // itself here. The plain window does nothing.
    virtual void PostNcDestroy();
    // Default processing of the message being handled.
    LRESULT Default();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT afx::Deliver(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend void afx::AttachPeer(CWnd& wnd, std::unique_ptr<afx::WindowPeer> peer);
    friend void afx::DetachPeer(CWnd& wnd);
    friend void afx::WindowDestroyed(CWnd& wnd);

    // The native window while there is one (framework/core/backend/Window.h).
    std::unique_ptr<afx::WindowPeer> m_peer;
};
