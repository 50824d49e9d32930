#include "framework/core/Backend.h"

#include "framework/WndClass.h"

LPCTSTR afx::DefaultWndClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)); }
