#pragma once

#include <memory>

#include "framework/Wnd.h"

class CFrameWnd;

namespace afx {
class ControlBarPeer;
}

// A bar along a side of a frame (or floating in a small frame of its own). The
// CBRS_* part of its style is kept by the bar; the window gets the rest.
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    // The sides the bar may dock on, CBRS_ALIGN_* bits; none keeps it where it is.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }

    // The bar's size when laid out horizontally (top, bottom, floating) or
    // vertically; `length` is the length of the side it lies along.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) = 0;
    // Asks the routing of pTarget how each item looks.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    // Explicitly shown, wherever it is (a bar in a hidden frame still counts).
    BOOL IsVisible() const;
    BOOL IsFloating() const { return m_bFloating; }
    // The side the bar is docked on (a CBRS_ALIGN_* bit), or 0 while floating.
    DWORD GetDockedSide() const { return m_bFloating ? 0 : (m_dwStyle & CBRS_ALIGN_ANY); }
    // The side the bar docks on now or last did (its own alignment before it
    // ever docks): where a double-click on its small frame's caption sends it.
    DWORD GetLastDockedSide() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    // A gripper is what a docked bar is dragged by; a floating one has its
    // small frame's caption instead, and lays itself out without the gripper.
    bool ShowsGripper() const { return (m_dwStyle & CBRS_GRIPPER) != 0 && !m_bFloating; }

    // For the frame: the bar moves to another side or into its small frame.
    virtual void SetDockedSide(DWORD dwSide, bool floating);

    // The frame the bar lies along (or floats from).
    CFrameWnd* GetDockingFrame() const;

protected:
    // Creates the bar's window of a class and with extra style bits of the
    // backend's; the frame lays it out.
    BOOL CreateBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID, LPCTSTR lpszClass = nullptr, DWORD dwWindowStyle = 0);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    // What the bar is dragged by: the gripper, in the client area or answering
    // as a caption outside it, and a floating bar's small frame's caption.
    afx_msg LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    // The gripper in client coordinates (outside the client area where it is
    // non-client); empty where the bar has none.
    virtual CRect HandleRect() const { return CRect { 0, 0, 0, 0 }; }
    // Paints the bar's own parts over its face; the face and borders are done.
    virtual void DrawBar(CDC* pDC) { (void)pDC; }

    DECLARE_MESSAGE_MAP()

    DWORD m_dwStyle { 0 };
    DWORD m_dwDockStyle { 0 };
    bool m_bFloating { false };
    CFrameWnd* m_pDockFrame { nullptr };
    // The window system's side of the bar, made with its window.
    std::unique_ptr<afx::ControlBarPeer> m_peer;
};
