#include "framework/TestHooks.h"

namespace {
bool s_failOleInit = false;
int s_exitInstanceCount = 0;
} // namespace

void AfxTestHookFailOleInit(bool fail) { s_failOleInit = fail; }

int AfxTestHookExitInstanceCount() { return s_exitInstanceCount; }

bool afx::TestHookOleInitFails() { return s_failOleInit; }

void afx::TestHookCountExitInstance() { ++s_exitInstanceCount; }
