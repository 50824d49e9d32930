#pragma once

// The bound trimming's shortening test rests on, named once with its proof and a
// static_assert for each inequality it needs. The test compares two lengths,
// each the root of a sum of squares; it decides on the squares wherever their
// roots cannot round to one value, and takes the roots otherwise.

#include "engine/Kernels.h"

#include <cmath>

namespace trimbounds {

using kernels::kUlp;

// RootsApart. For sums of squares x and y (each >= 0, +inf or NaN),
// sqrt(x) < sqrt(y) with both roots correctly rounded, as the shortening test
// takes them, is decided without them:
// - if !(x < y): false. The rounded root is monotone, so x >= y gives roots
//   x's >= y's, and a NaN root compares false.
// - if y > x * kRootsApart + kTinySquare (both operations rounded): true. Then
//   y > x, and the roots differ:
//   - x <= 2^-1004: x's root is at most 2^-502, while y > kTinySquare = 2^-1000
//     puts y's above 2^-500;
//   - otherwise x * kRootsApart is a normal number, rounded to at least
//     x * kRootsApart * (1 - 2^-53), and adding kTinySquare does not lower it,
//     so y > x * kRootsApart * (1 - 2^-53). Every real v that rounds to a normal
//     r lies within r * 2^-53 of it, so two roots that round to one r have
//     sqrt(y) / sqrt(x) <= (1 + 2^-53) / (1 - 2^-53), y / x <= kRootsTogether,
//     which the factor exceeds;
//   - y = +inf has the root +inf, above every finite one; x = +inf or a NaN
//     fails the comparison.
// - otherwise (x < y, within the factor: ties of lengths, a point a hair from a
//   record's end): both roots, as the test states it.
constexpr double kRootsApart = 1.0 + 0x1p-49;
constexpr double kTinySquare = 0x1p-1000;
// ((1 + u) / (1 - u))^2 = 1 + 4u + 8u^2 + ..., below 1 + 4u + 9u^2 for u = 2^-53.
constexpr double kRootsTogether = 1.0 + 4.0 * kUlp + 9.0 * kUlp * kUlp;
static_assert(kRootsApart * (1.0 - kUlp) > kRootsTogether, "RootsApart: the factor outlasts the roots' rounding");
static_assert(kTinySquare == 0x1p-1004 * 16.0, "RootsApart: tiny squares four binades apart in the root");
static_assert(0x1p-1004 * kRootsApart > 0x1p-1022, "RootsApart: the product above the tiny case is normal");

// sqrt(x) < sqrt(y), by RootsApart.
inline bool RootBelow(double x, double y)
{
    bool apart = y > x * kRootsApart + kTinySquare;
    if (!apart && x < y) [[unlikely]]
        return std::sqrt(x) < std::sqrt(y);
    return apart;
}

} // namespace trimbounds
