#pragma once

// The few run-time library calls of the platform's C library that the program
// uses (sprintf_s, lstrlen): the system's own on Windows, the framework's over
// the standard C library elsewhere.

#include <cstdio>

#include "framework/AfxTypes.h"
