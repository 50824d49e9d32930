#include "framework/WinApp.h"

#include "framework/ResourceFile.h"
#include "framework/TestHooks.h"
#include "framework/Wnd.h"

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
