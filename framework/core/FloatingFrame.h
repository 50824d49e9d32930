#pragma once

// Inside the framework only: the small frame a bar floats in, where the
// window system draws that frame's caption (a tool window its frame owns).
// Its caption drags the bar and docks it on a double-click; its close box
// hides the bar; it never takes the activation from the frame.

#include <vector>

#include "framework/Wnd.h"

class CControlBar;
class CFrameWnd;

namespace afx {

class FloatingFrame final : public CWnd {
public:
    // Makes the bar's small frame, hidden, with the window style given; null
    // when the window cannot be made. The object deletes itself with its window.
    static FloatingFrame* Make(CFrameWnd& owner, CControlBar& bar, DWORD dwExStyle, DWORD dwStyle);
    // The small frame the bar floats in, or null.
    static FloatingFrame* Of(const CControlBar& bar);
    // The bars floating from a frame.
    static std::vector<CControlBar*> BarsOf(const CFrameWnd& owner);

    CControlBar& Bar() const { return m_bar; }
    CFrameWnd& Owner() const { return m_owner; }
    // The bar goes back into its frame: the small frame is no longer its.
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

    CFrameWnd& m_owner;
    CControlBar& m_bar;
    bool m_holdsBar { true };
};

} // namespace afx
