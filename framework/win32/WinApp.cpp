#include "framework/WinApp.h"

#include <shobjidl.h>

#include "framework/FrameWnd.h"
#include "framework/TestHooks.h"
#include "framework/win32/FrameMessages.h"
#include "framework/win32/Registry.h"
#include "framework/win32/Text.h"

namespace {

CWinApp* s_app = nullptr;
int s_exitInstanceCount = 0;
std::wstring s_registryPath;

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

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    s_app = this;
    if (lpszAppName != nullptr) {
        m_appName = lpszAppName;
        m_pszAppName = m_appName.c_str();
    }
}

CWinApp::~CWinApp()
{
    if (s_app == this)
        s_app = nullptr;
}

void CWinApp::AfxInitAppName()
{
    if (m_pszAppName == nullptr) {
        m_appName = afx::win32::LoadResourceString(AFX_IDS_APP_TITLE);
        m_pszAppName = m_appName.c_str();
    }
    if (m_pszProfileName == nullptr)
        m_pszProfileName = m_pszAppName;
}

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

int CWinApp::ExitInstance()
{
    ++s_exitInstanceCount;
    return m_nExitCode;
}

BOOL CWinApp::OnIdle(LONG)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame != nullptr && frame->GetSafeHwnd() != nullptr)
        frame->OnIdleUpdateCmdUI();
    return FALSE;
}

void CWinApp::SetAppID(LPCTSTR lpcszAppID)
{
    m_appID = lpcszAppID != nullptr ? lpcszAppID : "";
    m_pszAppID = m_appID.c_str();
    // The taskbar groups the process's windows under this id from now on.
    if (!m_appID.empty())
        SetCurrentProcessExplicitAppUserModelID(afx::win32::Widen(m_pszAppID).c_str());
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey != nullptr ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
    AfxInitAppName();
    // Recorded only: the program stores nothing, so no key is created.
    s_registryPath = L"Software\\" + afx::win32::Widen(m_pszRegistryKey) + L"\\" + afx::win32::Widen(m_pszAppName);
}

BOOL CWinApp::EnableTaskbarInteraction(BOOL bEnable)
{
    m_bTaskbarInteraction = bEnable;
    return TRUE;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CWinApp* AfxGetApp() { return s_app; }

void AfxPostQuitMessage(int nExitCode)
{
    // A quit posted outside the loop would end the next modal loop instead.
    if (s_app != nullptr && s_app->IsRunning())
        PostQuitMessage(nExitCode);
}

LPCTSTR AfxGetAppName() { return s_app != nullptr ? s_app->m_pszAppName : nullptr; }

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONWARNING;
    HWND owner = nullptr;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr)
        owner = app->m_pMainWnd->GetSafeHwnd();
    const std::wstring text = afx::win32::Widen(afx::win32::LoadResourceString(nIDPrompt).c_str());
    const std::wstring caption = afx::win32::Widen(AfxGetAppName());
    return MessageBoxW(owner, text.c_str(), caption.c_str(), nType);
}

void AfxWinInit()
{
    if (CWinApp* app = AfxGetApp(); app != nullptr)
        app->AfxInitAppName();
}

int AfxRunApp()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return -1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

int AfxWinMain(int, char**)
{
    // The program takes no arguments: the command line is not read.
    AfxWinInit();
    return AfxRunApp();
}

const std::wstring& afx::win32::RegistryPath() { return s_registryPath; }

int AfxTestHookExitInstanceCount() { return s_exitInstanceCount; }
