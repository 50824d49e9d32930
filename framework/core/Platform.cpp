#include "framework/Platform.h"

#include "framework/core/backend/App.h"

CPlatform::CPlatform(int& argc, char** argv)
    : m_peer { afx::backend::ConnectPlatform(argc, argv) }
{
}

CPlatform::~CPlatform() = default;

int CPlatform::Run() { return afx::backend::RunMessageLoop(nullptr); }

void CPlatform::Quit(int exitCode) { afx::backend::QuitMessageLoop(exitCode); }
