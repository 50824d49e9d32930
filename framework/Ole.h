#pragma once

#include "framework/AfxTypes.h"

// OLE for the program's thread, initialised between AfxOleInit and AfxOleTerm
// (on Linux, which has no COM, only that state is kept).
BOOL AfxOleInit();
void AfxOleTerm(BOOL bJustRevoke = TRUE);
// The program hosts no ActiveX controls, so this needs nothing beyond OLE.
void AfxEnableControlContainer();

namespace afx {
bool OleInitialized();
}
