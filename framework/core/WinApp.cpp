#include "framework/WinApp.h"

#include "framework/Platform.h"
#include "framework/ResourceFile.h"
#include "framework/TestHooks.h"
#include "framework/Wnd.h"
#include "framework/core/backend/App.h"

namespace {

CWinApp* s_app = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP();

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
    // The resources register themselves during static initialisation too, in an
    // order C++ does not fix, so the name is taken here and not in the constructor.
    if (m_pszAppName == nullptr) {
        m_appName = AfxLoadString(AFX_IDS_APP_TITLE).value_or(std::string {});
        m_pszAppName = m_appName.c_str();
    }
    if (m_pszProfileName == nullptr)
        m_pszProfileName = m_pszAppName;
}

BOOL CWinApp::InitInstance()
{
    afx::backend::RegisterRestart((m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART) != 0);
    return TRUE;
}

int CWinApp::Run()
{
    // A main window that went before the loop started (its creation handler
    // failed, say) leaves nothing to wait for.
    if (m_pMainWnd != nullptr) {
        m_bRunning = true;
        m_nExitCode = afx::backend::RunMessageLoop(this);
        m_bRunning = false;
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    afx::TestHookCountExitInstance();
    return m_nExitCode;
}

BOOL CWinApp::OnIdle(LONG)
{
    // Whatever the main window is, it brings its own bars up to date.
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr)
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return FALSE;
}

void CWinApp::SetAppID(LPCTSTR lpcszAppID)
{
    m_appID = lpcszAppID != nullptr ? lpcszAppID : "";
    m_pszAppID = m_appID.c_str();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey != nullptr ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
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

std::string afx::RegistryPath()
{
    const CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pszRegistryKey == nullptr || *app->m_pszRegistryKey == '\0')
        return {};
    return std::string { "Software\\" } + app->m_pszRegistryKey + "\\"
        + (app->m_pszProfileName != nullptr ? app->m_pszProfileName : "");
}

LPCTSTR AfxGetAppName() { return s_app != nullptr ? s_app->m_pszAppName : nullptr; }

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

void AfxPostQuitMessage(int nExitCode)
{
    // A quit asked for outside the loop would end the next loop to run, a
    // modal one say: the quit is for Run's loop only.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->IsRunning())
        afx::backend::QuitMessageLoop(nExitCode);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONWARNING;
    CWinApp* app = AfxGetApp();
    CWnd* owner = app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr
        ? app->m_pMainWnd
        : nullptr;
    const char* caption = AfxGetAppName();
    return afx::backend::ShowMessageBox(
        owner, AfxLoadString(nIDPrompt).value_or(std::string {}), caption != nullptr ? caption : "", nType);
}

void AfxWinInit()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
        app->AfxInitAppName();
    afx::backend::StartApplication(app);
}

int AfxWinMain(int argc, char** argv)
{
    // The program takes no arguments, and neither does the window system see
    // any (Qt would act on its own, such as -platform).
    int platformArgc = argc > 0 ? 1 : 0;
    CPlatform platform { platformArgc, argv };
    AfxWinInit();
    return AfxRunApp();
}
