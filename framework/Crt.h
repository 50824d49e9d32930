#pragma once

// The few run-time library calls of the platform's C library that the program
// uses, over the standard C library.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Formats into a fixed buffer. A result that does not fit leaves the buffer
// empty and returns -1, instead of the platform's invalid-parameter handler.
template <std::size_t N>
int sprintf_s(char (&buffer)[N], const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, N, format, args);
    va_end(args);
    if (written < 0 || static_cast<std::size_t>(written) >= N) {
        buffer[0] = '\0';
        return -1;
    }
    return written;
}

inline int lstrlen(const char* text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }
