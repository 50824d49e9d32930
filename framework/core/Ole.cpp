#include "framework/Ole.h"

#include "framework/TestHooks.h"
#include "framework/core/Backend.h"

namespace {
bool s_oleInitialised = false;
} // namespace

BOOL AfxOleInit()
{
    if (afx::TestHookOleInitFails())
        return FALSE;
    if (s_oleInitialised)
        return TRUE;
    if (!afx::backend::StartOle())
        return FALSE;
    s_oleInitialised = true;
    return TRUE;
}

void AfxOleTerm(BOOL)
{
    if (!s_oleInitialised)
        return;
    afx::backend::StopOle();
    s_oleInitialised = false;
}

// The program hosts no ActiveX controls: the default container needs nothing
// set up beyond OLE itself.
void AfxEnableControlContainer() { }

bool afx::OleInitialized() { return s_oleInitialised; }
