#!/usr/bin/env python3
"""Exact cosines and sines of the engine's angles, rounded once to double.

Prints the bit patterns that TrigTest.cpp expects, and the three-part split of
pi/2 that engine/Trig.h reduces arguments with. Integer and Fraction arithmetic
only, at about 120 decimal digits, so nothing here depends on a math library:

    python3 tests/engine/exact_trig.py
"""
from fractions import Fraction
import struct

DIGITS = 120
SCALE = 10 ** DIGITS


def arctan_inverse(n):
    # arctan(1/n) * SCALE by its series, in integers.
    total, term, k, sign = 0, SCALE // n, 1, 1
    while term:
        total += sign * (term // k)
        term //= n * n
        k += 2
        sign = -sign
    return total


PI = Fraction(4 * (4 * arctan_inverse(5) - arctan_inverse(239)), SCALE)


def series(x, first):
    # sum (-1)^k x^(first + 2k) / (first + 2k)!, to far below one unit in the last place.
    total, term, n = Fraction(0), Fraction(1), 0
    for _ in range(first):
        n += 1
        term = term * x / n
    k = 0
    while abs(term) > Fraction(1, 10 ** (DIGITS - 10)):
        total += term if k % 2 == 0 else -term
        term = term * x * x / ((n + 1) * (n + 2))
        n += 2
        k += 1
    return total


def bits(value):
    # float(Fraction) rounds to nearest, ties to even.
    return "0x%016x" % struct.unpack("<Q", struct.pack("<d", float(value)))[0]


def split_half_pi():
    # Three doubles: the first two carry 33 bits each, so k * part is exact for |k| < 2^20.
    rest = PI / 2
    parts = []
    for _ in range(2):
        exp = 0
        while Fraction(2) ** (exp + 1) <= rest:
            exp += 1
        while Fraction(2) ** exp > rest:
            exp -= 1
        unit = Fraction(2) ** (exp - 32)
        part = (rest // unit) * unit
        parts.append(part)
        rest -= part
    parts.append(Fraction(float(rest)))
    return parts


def cos_sin(angle):
    # Reduced by the nearest multiple of pi/2, exactly up to PI's 120 digits.
    x = Fraction(angle)
    k = round(x / (PI / 2))
    r = x - k * PI / 2
    c, s = series(r, 0), series(r, 1)
    return [(c, s), (-s, c), (-c, -s), (s, -c)][k % 4]


if __name__ == "__main__":
    # The engine's two angles, then others that take every quadrant of the
    # reduction, among them one that the Linux build's C library rounds the wrong way.
    for angle in (1.5707963705062866, 0.017453292222222222, 1.5707963267948966, -1.5707963705062866, 3.0,
                  -100.0, 1000.0, -187.42715195562118):
        c, s = cos_sin(angle)
        print("%r cos %s  sin %s" % (angle, bits(c), bits(s)))
    for k, part in enumerate(split_half_pi()):
        print("pi/2 part %d  %s  %r" % (k + 1, bits(part), float(part)))
