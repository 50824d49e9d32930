// A developer's host for the canvas view alone: a plain top-level window whose
// client area the view fills, as the main frame's pane would. Click in it.

#include "framework/Afxwin.h"
#include "view/ChildView.h"

namespace {

class CHostWnd : public CWnd {
protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 0, 0 }, this, AFX_IDW_PANE_FIRST))
            return -1;
        m_view.SetFocus();
        return 0;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CWnd::OnSize(nType, cx, cy);
        if (m_view.GetSafeHwnd() != nullptr)
            m_view.MoveWindow(0, 0, cx, cy);
    }
    void PostNcDestroy() override { CPlatform::Quit(0); }

    DECLARE_MESSAGE_MAP()

private:
    CChildView m_view;
};

BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP();

} // namespace

int main(int argc, char** argv)
{
    CPlatform platform { argc, argv };
    CHostWnd host;
    // 1024 x 768 of canvas inside the view's 2-pixel sunken edge, and a little
    // window colour to its right and below it.
    if (!host.CreateEx(
            0, nullptr, "Tesselo view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect { 0, 0, 1030, 775 }, nullptr, 0))
        return 1;
    return platform.Run();
}
