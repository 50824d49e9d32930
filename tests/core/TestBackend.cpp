// A backend with no windows, for the core's own tests: just enough of what the
// core calls to reach its dispatch, start-up and idle logic. Its default
// processing records each message so that tests can see what reached it.

#include "tests/core/TestBackend.h"

#include "framework/WinApp.h"
#include "framework/core/Backend.h"
#include "framework/core/backend/Frame.h"

std::vector<UINT> g_defaultMessages;

BOOL CWnd::CreateEx(DWORD, LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, LPVOID) { return FALSE; }

BOOL CWnd::DestroyWindow() { return FALSE; }

void CWnd::MoveWindow(int, int, int, int, BOOL) { }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM)
{
    g_defaultMessages.push_back(message);
    return static_cast<LRESULT>(wParam);
}

LPCTSTR afx::DefaultWndClass() { return "TestClass"; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() { return ExitInstance(); }

// No window system, so no menus: every menu handle names an empty one.
UINT afx::backend::MenuItemCount(HMENU) { return 0; }
UINT afx::backend::MenuItemID(HMENU, UINT) { return static_cast<UINT>(-1); }
void afx::backend::EnableMenuItem(HMENU, UINT, bool) { }
void afx::backend::CheckMenuItem(HMENU, UINT, bool) { }
void afx::backend::SetMenuItemText(HMENU, UINT, const char*) { }
