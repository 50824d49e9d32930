#include "framework/core/backend/App.h"

#include <ole2.h>

// S_FALSE (already initialised on this thread) still needs its own
// OleUninitialize, so it counts as success too.
bool afx::backend::StartOle() { return SUCCEEDED(OleInitialize(nullptr)); }

void afx::backend::StopOle() { OleUninitialize(); }
