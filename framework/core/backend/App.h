#pragma once

// What a backend provides for the application: the process's connection to
// the window system, the message loop, the session's restart registration,
// the message box and OLE. The core's CWinApp and CPlatform call these and
// keep the rest (when the loop runs, its exit code, the box's icon and caption,
// OLE's count) to themselves.

#include <memory>
#include <string>

#include "framework/WinApp.h"

namespace afx {

// The process's connection to the window system, alive as long as its CPlatform.
class PlatformPeer {
public:
    PlatformPeer() = default;
    virtual ~PlatformPeer() = default;
    PlatformPeer(const PlatformPeer&) = delete;
    PlatformPeer& operator=(const PlatformPeer&) = delete;
};

namespace backend {

    // Opens the connection; argc and argv are what the window system itself may read. A
    // connection that cannot be had ends the process with one line that says what is missing.
    std::unique_ptr<PlatformPeer> ConnectPlatform(int& argc, char** argv);
    // What the application needs of the connection once it exists (app may be null): its name and
    // id as the desktop knows them, its icon, idle whenever any loop is about to wait.
    void StartApplication(CWinApp* app);
    // Asks the session to restart the program after a crash or a reboot, or never.
    void RegisterRestart(bool restart);
    // Runs the message loop until QuitMessageLoop and returns its code. With app: app's OnIdle
    // whenever the loop is about to wait, and its main window's accelerators ahead of dispatch.
    int RunMessageLoop(CWinApp* app);
    // Ends the innermost RunMessageLoop with this code.
    void QuitMessageLoop(int exitCode);
    // A modal message box owned by owner (null: none), UTF-8 text and caption, MB_ type bits (an
    // icon always named); returns the id of the button that closed it.
    int ShowMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type);
    // OLE on this thread, for AfxOleInit and AfxOleTerm, which keep the count.
    bool StartOle();
    void StopOle();

} // namespace backend

} // namespace afx
