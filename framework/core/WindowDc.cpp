// The window's own device context. Apart from the rest of CWnd, so that what
// links the window without drawing (the core's tests) needs no CDC.

#include "framework/Dc.h"
#include "framework/Wnd.h"
#include "framework/core/backend/Drawing.h"

CDC* CWnd::GetDC() { return afx::NewWindowDc(m_hWnd); }

int CWnd::ReleaseDC(CDC* pDC) { return afx::ReleaseWindowDc(pDC); }
