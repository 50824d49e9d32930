#include "framework/Dc.h"

#include "framework/Wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd)
    : m_pWnd { pWnd }
{
    m_hDC = ::BeginPaint(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, &m_ps);
}

CPaintDC::~CPaintDC()
{
    // The context is EndPaint's to release, not DeleteDC's.
    ::EndPaint(m_pWnd != nullptr ? m_pWnd->GetSafeHwnd() : nullptr, &m_ps);
    m_hDC = nullptr;
}
