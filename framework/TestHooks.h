#pragma once

// Test hooks: switches that only tests set, to reach failure paths that a
// healthy machine never takes. The program never calls them.

// The next calls of AfxOleInit fail while this is set.
void AfxTestHookFailOleInit(bool fail);
// How often CWinApp::ExitInstance has run in this process.
int AfxTestHookExitInstanceCount();

namespace afx {
// The framework's side of the hooks.
bool TestHookOleInitFails();
void TestHookCountExitInstance();
} // namespace afx
