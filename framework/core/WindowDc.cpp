// The window's own device context. Apart from the rest of CWnd, so that what
// links the window without drawing (the core's tests) needs no CDC.

#include "framework/Dc.h"
#include "framework/Wnd.h"
#include "framework/core/backend/Window.h"

CDC* CWnd::GetDC()
{
    HDC hDC = m_peer != nullptr ? m_peer->GetDC() : nullptr;
    if (hDC == nullptr)
        return nullptr;
    auto* dc = new CDC;
    dc->AttachState(hDC);
    return dc;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (pDC == nullptr)
        return 0;
    // A context the window system lent goes back to it; the object is ours.
    const int released = m_peer != nullptr ? m_peer->ReleaseDC(pDC->m_hDC) : 0;
    delete pDC;
    return released;
}
