#include "framework/Ole.h"

#include <ole2.h>

#include "framework/TestHooks.h"

namespace {
bool s_oleInitialised = false;
bool s_controlContainer = false;
} // namespace

BOOL AfxOleInit()
{
    if (afx::TestHookOleInitFails())
        return FALSE;
    if (s_oleInitialised)
        return TRUE;
    // S_FALSE (already initialised on this thread) still needs its own
    // OleUninitialize, so it counts as success too.
    if (FAILED(OleInitialize(nullptr)))
        return FALSE;
    s_oleInitialised = true;
    return TRUE;
}

void AfxOleTerm(BOOL)
{
    if (!s_oleInitialised)
        return;
    OleUninitialize();
    s_oleInitialised = false;
}

// The program hosts no ActiveX controls: the default container needs nothing
// set up beyond OLE itself.
void AfxEnableControlContainer() { s_controlContainer = true; }

bool afx::OleInitialized() { return s_oleInitialised; }
