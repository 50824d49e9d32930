#pragma once

// Inside the framework only: the drag of a bar by its gripper or by its small
// frame's caption. The tracker is a window of the frame's that holds the
// pointer and the keyboard while the drag lasts, so that the drag is seen in
// its message map on every backend: moves show where the bar would land, the
// release docks or floats it, and Esc, WM_CANCELMODE or a lost capture end
// the drag where it began.

#include "framework/Wnd.h"

class CControlBar;

namespace afx {

class DragTracker final : public CWnd {
public:
    // Starts a drag of the bar from a press at a screen point; nothing while
    // another drag runs or for a bar of no frame.
    static void Begin(CControlBar& bar, CPoint screen);
    // Ends the bar's drag where it began; false if none runs.
    static bool CancelFor(const CControlBar& bar);

protected:
    void PostNcDestroy() override;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    DragTracker(CControlBar& bar, CPoint screen);

    // Where the bar would go if dropped at a screen point, and the side it
    // would dock on there (0 floats).
    CRect LandingAt(CPoint screen, DWORD& side) const;
    // Whether the pointer went far enough from the press for a drag.
    bool Beyond(CPoint screen) const;
    // Shows where the bar would land once the press is a drag.
    void Track(CPoint screen);
    // Lets the pointer and the keyboard go and closes the tracker; nothing of
    // the object is touched after it.
    void Finish();
    void Cancel();

    CControlBar& m_bar;
    CPoint m_start; // the press, on the screen
    CPoint m_grab; // the press from the bar's top-left corner
    bool m_moved { false };
    CRect m_shown; // the outline on the screen; empty before the first move
    bool m_ending { false };
    bool m_tookKeyboard { false }; // the focus moved here at the start
};

} // namespace afx
