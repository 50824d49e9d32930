#include "framework/core/backend/App.h"

// Linux has no COM: there is nothing to start or stop. The core still keeps
// the state between AfxOleInit and AfxOleTerm, so that the program's failure
// path stays a real path.
bool afx::backend::StartOle() { return true; }

void afx::backend::StopOle() { }
