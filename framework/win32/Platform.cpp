#include "framework/core/backend/App.h"

// Windows needs no connection to be opened: the process is a GUI process from
// its start, and the manifest makes it DPI-aware before any window exists.
std::unique_ptr<afx::PlatformPeer> afx::backend::ConnectPlatform(int&, char**)
{
    return std::make_unique<afx::PlatformPeer>();
}
