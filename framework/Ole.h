#pragma once

#include "framework/AfxTypes.h"

// Linux has no COM: there is nothing to initialise. These keep the state the
// program's start and end expect (initialised between AfxOleInit and
// AfxOleTerm), so that the failure path stays a real path.
BOOL AfxOleInit();
void AfxOleTerm(BOOL bJustRevoke = TRUE);
// There are no ActiveX controls on Linux: recorded only.
void AfxEnableControlContainer();

// Common controls: the framework's bars and dialog controls are always
// available, so registering their classes is only a record. FALSE for a record
// of the wrong size, as the platform answers.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

namespace afx {
bool OleInitialized();
}
