#include "framework/WinApp.h"

#include <shobjidl.h>

#include "framework/FrameWnd.h"
#include "framework/core/backend/App.h"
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

// Windows restarts the program after a crash or an update's reboot; no
// recovery callback, no restriction.
void afx::backend::RegisterRestart(bool restart)
{
    if (restart)
        RegisterApplicationRestart(nullptr, 0);
}

int afx::backend::RunMessageLoop(CWinApp* app)
{
    LONG idleCount = 0;
    bool idle = app != nullptr;
    MSG msg {};
    for (;;) {
        while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!app->OnIdle(idleCount++))
                idle = false;
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1)
            return got == 0 ? static_cast<int>(msg.wParam) : -1;
        HWND frame = app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
        if (frame == nullptr || !afx::win32::TranslateFrameAccelerator(frame, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (app != nullptr && IsIdleMessage(msg)) {
            idle = true;
            idleCount = 0;
        }
    }
}

void afx::backend::QuitMessageLoop(int exitCode) { PostQuitMessage(exitCode); }

int afx::backend::ShowMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
{
    return MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, afx::win32::Widen(text.c_str()).c_str(),
        afx::win32::Widen(caption.c_str()).c_str(), type);
}

void afx::backend::StartApplication(CWinApp* app)
{
    // The taskbar groups the process's windows under the application's id:
    // set before the first window exists.
    if (app != nullptr && app->m_pszAppID != nullptr && *app->m_pszAppID != '\0')
        SetCurrentProcessExplicitAppUserModelID(afx::win32::Widen(app->m_pszAppID).c_str());
}

std::wstring afx::win32::RegistryPath() { return afx::win32::Widen(afx::RegistryPath().c_str()); }
