// A backend with no windows, for the core's own tests: just enough of what the
// core calls to reach its dispatch, start-up and idle logic. Its default
// processing records each message so that tests can see what reached it.

#include "tests/core/TestBackend.h"

#include "framework/WinApp.h"
#include "framework/core/Backend.h"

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
