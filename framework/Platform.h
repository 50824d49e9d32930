#pragma once

#include <memory>

namespace afx {
class PlatformPeer;
}

// The process's connection to the window system; one exists while any window
// does. The program is DPI-aware: one pixel of a window is one device pixel, on
// any screen.
class CPlatform {
public:
    CPlatform(int& argc, char** argv);
    ~CPlatform();
    CPlatform(const CPlatform&) = delete;
    CPlatform& operator=(const CPlatform&) = delete;

    // The message loop, until Quit; returns Quit's code.
    int Run();
    static void Quit(int exitCode);

private:
    // The connection itself (framework/core/backend/App.h).
    std::unique_ptr<afx::PlatformPeer> m_peer;
};
