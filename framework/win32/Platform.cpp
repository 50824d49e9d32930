#include "framework/Platform.h"

#include "framework/sdk/WinApi.h"

// Windows needs no connection to be opened: the process is a GUI process from
// its start, and the manifest makes it DPI-aware before any window exists.
struct CPlatform::Impl { };

CPlatform::CPlatform(int&, char**)
    : m_impl { std::make_unique<Impl>() }
{
}

CPlatform::~CPlatform() = default;

int CPlatform::Run()
{
    MSG msg {};
    BOOL got = 0;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : -1;
}

void CPlatform::Quit(int exitCode) { PostQuitMessage(exitCode); }
