#include "framework/WinApp.h"

#include <shobjidl.h>

#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/win32/FrameMessages.h"
#include "framework/win32/Registry.h"
#include "framework/win32/Text.h"

namespace {

// Messages after which the loop is idle again: the periodic ones that change
// nothing a command update shows do not count.
bool IsIdleMessage(const MSG& msg)
{
    static POINT lastMouse { -1, -1 };
    static UINT lastMouseMessage = 0;
    switch (msg.message) {
    case WM_PAINT:
    case 0x0118: // the caret's blink timer
        return false;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (lastMouseMessage == msg.message && lastMouse.x == msg.pt.x && lastMouse.y == msg.pt.y)
            return false;
        lastMouse = msg.pt;
        lastMouseMessage = msg.message;
        return true;
    default:
        return true;
    }
}

} // namespace

BOOL CWinApp::InitInstance()
{
    // Windows restarts the program after a crash or an update's reboot; no
    // recovery callback, no restriction.
    if (m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART)
        RegisterApplicationRestart(nullptr, 0);
    return TRUE;
}

int CWinApp::Run()
{
    // A main window that went before the loop started (its creation handler
    // failed, say) leaves nothing to wait for.
    if (m_pMainWnd == nullptr)
        return ExitInstance();
    m_bRunning = true;
    LONG idleCount = 0;
    bool idle = true;
    MSG msg {};
    for (;;) {
        while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            m_nExitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
            break;
        }
        HWND frame = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
        if (frame == nullptr || !afx::win32::TranslateFrameAccelerator(frame, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (IsIdleMessage(msg)) {
            idle = true;
            idleCount = 0;
        }
    }
    m_bRunning = false;
    return ExitInstance();
}

void AfxPostQuitMessage(int nExitCode)
{
    // A quit posted outside the loop would end the next modal loop instead.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->IsRunning())
        PostQuitMessage(nExitCode);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONWARNING;
    HWND owner = nullptr;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr)
        owner = app->m_pMainWnd->GetSafeHwnd();
    const std::wstring text = afx::win32::Widen(AfxLoadString(nIDPrompt).value_or(std::string {}).c_str());
    const std::wstring caption = afx::win32::Widen(AfxGetAppName());
    return MessageBoxW(owner, text.c_str(), caption.c_str(), nType);
}

void AfxWinInit()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    app->AfxInitAppName();
    // The taskbar groups the process's windows under the application's id:
    // set before the first window exists.
    if (app->m_pszAppID != nullptr && *app->m_pszAppID != '\0')
        SetCurrentProcessExplicitAppUserModelID(afx::win32::Widen(app->m_pszAppID).c_str());
}

int AfxWinMain(int, char**)
{
    // The program takes no arguments: the command line is not read.
    AfxWinInit();
    return AfxRunApp();
}

std::wstring afx::win32::RegistryPath() { return afx::win32::Widen(afx::RegistryPath().c_str()); }
