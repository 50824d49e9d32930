#include "framework/core/Backend.h"

#include <ole2.h>

// S_FALSE (already initialised on this thread) still needs its own
// OleUninitialize, so it counts as success too.
bool afx::StartOle() { return SUCCEEDED(OleInitialize(nullptr)); }

void afx::StopOle() { OleUninitialize(); }
