#pragma once

#include <string>

namespace afx::win32 {

// The key under HKEY_CURRENT_USER that SetRegistryKey named for the
// application's settings, empty before. Nothing ever creates it: the program
// stores no settings.
const std::wstring& RegistryPath();

} // namespace afx::win32
