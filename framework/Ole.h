#pragma once

#include "framework/AfxTypes.h"

// Linux has no COM: there is nothing to initialise. These keep the state the
// program's start and end expect (initialised between AfxOleInit and
// AfxOleTerm), so that the failure path stays a real path.
BOOL AfxOleInit();
void AfxOleTerm(BOOL bJustRevoke = TRUE);
// There are no ActiveX controls on Linux: recorded only.
void AfxEnableControlContainer();

namespace afx {
bool OleInitialized();
}
