#pragma once

// Text where the framework meets the system. The framework's strings are
// narrow and UTF-8, on Windows as elsewhere; the system is called through its
// wide functions, so that Japanese shows on any Windows, whatever its ANSI
// code page. UNICODE is never defined: each conversion is written out here.

#include <string>

#include "framework/sdk/WinApi.h"

namespace afx::win32 {

// The one encoding of every narrow string the program and the framework hand
// each other.
inline constexpr UINT kNarrowCodePage = CP_UTF8;

// Null gives an empty string; a length of -1 reads up to the terminator.
std::wstring Widen(const char* text, int length = -1);
std::string Narrow(const wchar_t* text, int length = -1);

// The module whose resources the framework reads: the executable.
HINSTANCE ResourceInstance();

// Whether the image's resources are what the core's resource file API reads
// (they are once static initialisation is done; naming this links them in).
bool ImageResourcesRegistered();

} // namespace afx::win32
