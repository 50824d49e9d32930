// Trimming's shortening test decides on squared lengths where their roots cannot
// round to one value (RootsApart). Each case pairs squares whose roots are, or
// nearly are, one double: neighbours a few units in the last place apart, in
// every range of magnitude the proof splits on, and the values no length can be
// but a comparison still meets (0, infinity, NaN).

#include "engine/TrimBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Up(double x, int steps)
{
    for (int k = 0; k < steps; ++k)
        x = std::nextafter(x, kInf);
    return x;
}

void ExpectAsRoots(double x, double y)
{
    SCOPED_TRACE(testing::Message() << std::hexfloat << "x " << x << ", y " << y);
    EXPECT_EQ(trimbounds::RootBelow(x, y), std::sqrt(x) < std::sqrt(y));
}

TEST(RootsApart, SquaresDecideAsTheirRootsDoOnNeighbouringDoubles)
{
    const double bases[] = {
        0x1p-1074, // the least subnormal
        0x1.ffffffffffff8p-1023, // the largest subnormals, where a unit is 2^-52 of them
        0x1p-1022, // the least normal
        0x1.fffffffffffffp-1005, // just below the tiny case's edge
        0x1p-1004, // its edge
        0x1.0000000000001p-1004, // just above it
        0x1p-1000, // kTinySquare
        0.5, 1.0, 1.9999999999999998, 12345.678,
        1e6, // a candidate's squared length
        999999.99999999988,
        0x1.fffffffffffffp+1023, // the largest double
    };
    std::vector<double> all(std::begin(bases), std::end(bases));
    // Squares of doubles, with the neighbours whose roots round to the same one.
    for (double r : { 0x1p-520, 0x1.8p-512, 1.5, 31.25, 707.0, 999.99999999999989, 0x1.6a09e667f3bcdp+511 })
        all.push_back(std::nextafter(r * r, 0.0));
    int rootsTied = 0;
    for (double base : all) {
        for (int steps = 0; steps <= 12; ++steps) {
            double y = Up(base, steps);
            ExpectAsRoots(base, y);
            ExpectAsRoots(y, base);
            rootsTied += base < y && std::sqrt(base) == std::sqrt(y);
        }
    }
    // The premise: many of these are squares that differ but whose roots do not,
    // the case a factor too small would call apart.
    EXPECT_GE(rootsTied, 8);
}

TEST(RootsApart, ZeroInfinityAndNaNCompareAsRoots)
{
    const double values[] = { 0.0, 0x1p-1074, 1.0, 0x1.fffffffffffffp+1023, kInf, kNaN };
    for (double x : values) {
        for (double y : values)
            ExpectAsRoots(x, y);
    }
}

// Near every square of a double the next few doubles round to the same root;
// across a binade of roots, the squares a few units apart decide as the roots.
TEST(RootsApart, SquaresAFewUnitsApartAcrossABinadeOfRoots)
{
    int rootsTied = 0;
    for (double scale : { 1.0, 0x1p-500, 1024.0, 0x1p+500 }) {
        for (int k = 0; k < 4096; ++k) {
            double r = (1.0 + k / 4096.0) * scale;
            double x = std::nextafter(r * r, 0.0);
            for (int steps = 1; steps <= 4; ++steps) {
                double y = Up(x, steps);
                rootsTied += std::sqrt(x) == std::sqrt(y);
                ASSERT_EQ(trimbounds::RootBelow(x, y), std::sqrt(x) < std::sqrt(y)) << std::hexfloat << x << ", " << y;
                ASSERT_FALSE(trimbounds::RootBelow(y, x)) << std::hexfloat << y << ", " << x;
            }
        }
    }
    EXPECT_GT(rootsTied, 10000);
}

// Squares from lengths as the trimming makes them: a difference of coordinates
// squared and summed, for pairs of points at most a few units apart in length.
TEST(RootsApart, SquaredDistancesOfNearlyEqualSegments)
{
    std::vector<double> squares;
    for (double x : { 0.0, 0.25, 3.0, 499.99999999999994, 500.0, 707.10678118654755 }) {
        for (int k = 0; k < 6; ++k) {
            double dx = Up(x, k);
            for (double dy : { 0.0, 1e-9, 0.5, 300.0 })
                squares.push_back(dx * dx + dy * dy);
        }
    }
    for (double x : squares) {
        for (double y : squares)
            ExpectAsRoots(x, y);
    }
}

} // namespace
