#pragma once

#include <string>

namespace afx::win32 {

// The key under HKEY_CURRENT_USER that SetRegistryKey named for the
// application's settings (its UTF-8 name converted explicitly), empty before. Nothing ever creates it: the program
// stores no settings.
std::wstring RegistryPath();

} // namespace afx::win32
