#include "framework/Ole.h"

#include "framework/TestHooks.h"

namespace {
bool s_oleInitialised = false;
bool s_controlContainer = false;
} // namespace

BOOL AfxOleInit()
{
    if (afx::TestHookOleInitFails())
        return FALSE;
    s_oleInitialised = true;
    return TRUE;
}

void AfxOleTerm(BOOL) { s_oleInitialised = false; }

void AfxEnableControlContainer() { s_controlContainer = true; }

bool afx::OleInitialized() { return s_oleInitialised; }
