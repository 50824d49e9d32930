#pragma once

// Inside the framework only: the small frame a bar floats in, a tool window its
// frame owns, with an edge, a small caption and a close box (drawn by the
// window system, or by the backend where the window manager would draw its
// own). Its caption drags the bar and docks it on a double-click; its close
// box hides the bar; it never takes the activation from the frame.

#include <vector>

#include "framework/Wnd.h"

class CControlBar;
class CFrameWnd;

namespace afx {

class FloatingFrame final : public CWnd {
public:
    // Moves the bar into its small frame (made on first use), whose client
    // area takes the bar's top-left at a screen point, and shows it; the bar
    // is marked floating. Nothing happens when the small frame cannot be made.
    static void Float(CFrameWnd& owner, CControlBar& bar, CPoint topLeft);
    // The small frame the bar floats in, or null.
    static FloatingFrame* Of(const CControlBar& bar);
    // The bars floating from a frame.
    static std::vector<CControlBar*> BarsOf(const CFrameWnd& owner);
    // Draws the captions of a frame's small frames as active or inactive, as
    // the frame's own caption changes.
    static void DrawCaptions(const CFrameWnd& owner, bool active);

    CControlBar& Bar() const { return m_bar; }
    CFrameWnd& Owner() const { return m_owner; }
    // Takes the bar back into its frame, shown if the small frame was, and
    // closes the small frame.
    void Dock();
    // The bar goes on its own: the small frame is no longer its.
    void LetGo();

protected:
    void PostNcDestroy() override;

    afx_msg LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    FloatingFrame(CFrameWnd& owner, CControlBar& bar);
    // Makes the bar's small frame, hidden, and moves the bar into it; null
    // when the window cannot be made. The object deletes itself with its window.
    static FloatingFrame* Make(CFrameWnd& owner, CControlBar& bar);

    CFrameWnd& m_owner;
    CControlBar& m_bar;
    bool m_holdsBar { true };
};

} // namespace afx
