#pragma once

#include <string>

#include "framework/CmdTarget.h"

class CWnd;

// The one application object. Its constructor runs during static
// initialisation, before anything of the window system exists; the framework's
// entry point (AfxWinMain) then names it from string 57344, calls InitInstance,
// runs the message loop while the main window lives and ends with ExitInstance.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Restart registration with the desktop session (see m_dwRestartManagerSupportFlags).
    virtual BOOL InitInstance();
    // The message loop until the main window is destroyed, then ExitInstance.
    virtual int Run();
    virtual int ExitInstance();
    // The loop has nothing left to do: the main frame updates its bars.
    virtual BOOL OnIdle(LONG lCount);

    // On Linux the desktop groups windows by the desktop file name (Wayland's
    // app id) and by the window class (X11's WM_CLASS); both become this id.
    void SetAppID(LPCTSTR lpcszAppID);
    // Recorded only: the program stores nothing, so no settings file is written.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Desktops on Linux have no per-child taskbar tabs: recorded only.
    BOOL EnableTaskbarInteraction(BOOL bEnable = TRUE);

    LPCTSTR m_pszAppName { nullptr };
    LPCTSTR m_pszAppID { nullptr };
    LPCTSTR m_pszRegistryKey { nullptr };
    LPCTSTR m_pszProfileName { nullptr };
    BOOL m_bTaskbarInteraction { TRUE };
    CWnd* m_pMainWnd { nullptr };
    // AFX_RESTART_MANAGER_SUPPORT_RESTART asks the X11 session manager to
    // restart the program with the session (its restart hint); without it the
    // hint is "never".
    DWORD m_dwRestartManagerSupportFlags { 0 };

    // The entry point's steps, for the entry point and for tests that run the
    // application inside their own process.
    void AfxInitAppName();
    // True while Run's message loop runs.
    bool IsRunning() const { return m_bRunning; }

protected:
    afx_msg void OnAppExit();

    DECLARE_MESSAGE_MAP()

private:
    std::string m_appName;
    std::string m_appID;
    std::string m_registryKey;
    int m_nExitCode { 0 };
    bool m_bRunning { false };
};

// Ends the application's message loop with this code. Outside the loop (a
// test that drives the application itself) there is nothing to end.
void AfxPostQuitMessage(int nExitCode);

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();
LPCTSTR AfxGetAppName();

namespace afx {
// The key under HKEY_CURRENT_USER that SetRegistryKey names for the
// application's settings, "Software\\<key>\\<profile name>" in UTF-8; empty
// before SetRegistryKey. One name for both backends, read back by the tests of
// each.
std::string RegistryPath();
} // namespace afx

// Shows string nIDPrompt in a modal message box owned by the main window, with
// the application's name as caption and an OK button. A type that names no icon
// gets the warning icon. Returns IDOK.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The program's start: creates the window system's application, runs the
// application object as above and returns the process's exit code.
int AfxWinMain(int argc, char** argv);
// AfxWinMain's steps after the window system exists: InitInstance, then either
// the message loop or, after FALSE, the destruction of any main window; then
// ExitInstance, whose result it returns.
int AfxRunApp();
// What the entry point sets up in the window system's application once it
// exists: application name and id, quitting only when the main window goes,
// the program's icon.
void AfxWinInit();
