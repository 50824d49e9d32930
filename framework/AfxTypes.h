#pragma once

// The system's types and ids, the framework's own ids, and the small helpers
// that framework and program code share.

#include <cstdint>

#include "framework/AfxRes.h"

// C++ leaves the conversion of a NaN or of a double outside the int range
// undefined. Such values give INT32_MIN, which is what the processor's truncating
// conversion yields; every other double truncates toward zero.
constexpr std::int32_t TruncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
