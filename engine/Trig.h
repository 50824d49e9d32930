#pragma once

// Correctly rounded cosine and sine. The engine's results depend on the last bit
// of cos and sin of its two fixed angles, and C libraries differ there (one
// returns cos of the quarter turn 306 units in the last place off), so the engine
// evaluates them itself, in double-double arithmetic, the same on every platform.
//
// Every step below is a separate IEEE double operation; the error-free
// transformations rely on that, as on the build's -ffp-contract=off.

#include <cmath>

namespace trig {

// A value hi + lo with |lo| at most half a unit in the last place of hi.
struct Wide {
    double hi;
    double lo;
};

// a + b exactly, for any a and b.
inline Wide TwoSum(double a, double b)
{
    double s = a + b;
    double bb = s - a;
    double err = (a - (s - bb)) + (b - bb);
    return { s, err };
}

// a + b exactly, when |a| >= |b| or a is 0.
inline Wide QuickSum(double a, double b)
{
    double s = a + b;
    return { s, b - (s - a) };
}

// a * b exactly, by halving both into 26-bit parts (no fused multiply-add).
inline Wide TwoProduct(double a, double b)
{
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    double ca = kSplit * a;
    double ah = ca - (ca - a);
    double al = a - ah;
    double cb = kSplit * b;
    double bh = cb - (cb - b);
    double bl = b - bh;
    double p = a * b;
    double err = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return { p, err };
}

inline Wide Add(Wide a, Wide b)
{
    Wide s = TwoSum(a.hi, b.hi);
    Wide t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickSum(s.hi, s.lo);
}

inline Wide Negate(Wide a) { return { -a.hi, -a.lo }; }

inline Wide Multiply(Wide a, Wide b)
{
    Wide p = TwoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return QuickSum(p.hi, p.lo);
}

// a / d for a small nonzero integer d, exact in double.
inline Wide Divide(Wide a, double d)
{
    double q = a.hi / d;
    Wide p = TwoProduct(q, d);
    double e = (((a.hi - p.hi) - p.lo) + a.lo) / d;
    return QuickSum(q, e);
}

// pi/2 as three doubles: the first two of 33 significant bits, so that k times
// either is exact for |k| < 2^20; 119 bits in all (tests/engine/exact_trig.py).
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
// Beyond this the three-part reduction loses bits; no angle of the engine's comes near.
constexpr double kReducible = 1048576.0 * 1.5;

// sum of (-1)^k r^(first + 2k) / (first + 2k)!, for |r| <= pi/4: 14 terms take it
// below 2^-100 of the result.
inline Wide Series(Wide r, int first)
{
    Wide r2 = Multiply(r, r);
    Wide term = first == 0 ? Wide { 1.0, 0.0 } : r;
    constexpr int kTerms = 14;
    Wide terms[kTerms];
    for (int k = 0, n = first; k < kTerms; ++k, n += 2) {
        terms[k] = k % 2 == 0 ? term : Negate(term);
        term = Divide(Multiply(term, r2), double((n + 1) * (n + 2)));
    }
    // Smallest first, so each sum keeps the small terms' bits.
    Wide sum { 0.0, 0.0 };
    for (int k = kTerms - 1; k >= 0; --k)
        sum = Add(sum, terms[k]);
    return sum;
}

// x - k pi/2 with k the nearest integer to x / (pi/2): the first subtraction is
// exact (the two are within a factor of two of each other when k is not 0).
inline Wide Reduce(double x, double k)
{
    Wide r { x - k * kHalfPi1, 0.0 };
    r = Add(r, Negate(Wide { k * kHalfPi2, 0.0 }));
    return Add(r, Negate(TwoProduct(k, kHalfPi3)));
}

struct CosSin {
    double c;
    double s;
};

// cos x and sin x, each rounded once from a value good to about 2^-100 of it.
// Arguments out of the reduction's range, and NaN, go to the C library.
inline CosSin CosSinOf(double x)
{
    if (!(std::fabs(x) <= kReducible))
        return { std::cos(x), std::sin(x) };
    if (x == 0.0)
        return { 1.0, x };
    double k = std::nearbyint(x * kTwoOverPi);
    Wide r = Reduce(x, k);
    double c = Series(r, 0).hi;
    double s = Series(r, 1).hi;
    // The quadrant, k mod 4, with k exact and small enough for the conversion.
    switch (static_cast<long long>(k) & 3) {
    case 0:
        return { c, s };
    case 1:
        return { -s, c };
    case 2:
        return { -c, -s };
    default:
        return { s, -c };
    }
}

inline double Cos(double x) { return CosSinOf(x).c; }
inline double Sin(double x) { return CosSinOf(x).s; }

} // namespace trig
