/* The Windows types, constants and calls that the framework's API is written
 * in. On Windows they are the system's own; elsewhere the framework brings
 * definitions of its own with the same names and values, and its backend
 * implements the calls. This is the one place that asks which it is.
 *
 * The resource compiler reads this file too (RC_INVOKED): it then sees only
 * #define lines. Includes are relative, as the resource compiler is given
 * framework/ alone as its include folder. */
#ifndef TESSELO_FRAMEWORK_SDK_WINAPI_H
#define TESSELO_FRAMEWORK_SDK_WINAPI_H

#if defined(_WIN32)
/* Narrow names throughout: the program's strings are UTF-8, and the backend
 * calls the wide functions by their own names where text crosses into the
 * system. With UNICODE the API's names would silently change meaning. */
#if defined(UNICODE) || defined(_UNICODE)
#error "The framework's API is narrow: build without UNICODE and _UNICODE."
#endif
/* The system's min and max macros would break std::min and std::max. */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#ifdef RC_INVOKED
/* The character sets of dialog fonts come with the GDI header, which the
 * resource compiler cannot read. */
#ifndef DEFAULT_CHARSET
#define DEFAULT_CHARSET 1
#endif
#else
#include <commctrl.h>
#include <windowsx.h>
#endif
#else
#include "linux/WinIds.h"
#ifndef RC_INVOKED
#include "linux/WinTypes.h"
#include "linux/WinCalls.h"
#endif
#endif

#endif
