#pragma once

// The vertex finder: every crossing of two kept edges, in pair order, with the
// plain pair test's own arithmetic, without looking at every pair. Its bounds are
// here, each named once, with the inequalities its proofs need checked by the
// compiler; VertexFinder.cpp states the proofs they come from.

#include "engine/Diagram.h"

#include <cstdint>
#include <vector>

namespace vertexfinder {

// Replaces vertices with the crossings of every pair (i, j), i < j, of kept
// edges, by i and then by j, bit for bit those of the plain pair loop.
void FindVertices(const std::vector<EdgeRec>& edges, std::vector<Vec2>& vertices);

// The unit roundoff u of a double.
inline constexpr double kRoundoff = 0x1p-53;
// pi/2 and the square root of 2, rounded up.
inline constexpr double kHalfPiAbove = 1.5708;
static_assert(kHalfPiAbove > 1.5707963267948966, "pi/2 rounded up");
inline constexpr double kRootTwoAbove = 1.42;
static_assert(kRootTwoAbove * kRootTwoAbove > 2.0, "the square root of 2 rounded up");
// Nine times eta = 2^-1075, the absolute error a product can add by underflow; a
// product difference is within 3u P + 4 eta of its exact value, and the crossing
// bound adds two of them.
inline constexpr double kNineEta = 4.5 * 0x1p-1074;

// Edges with a coordinate beyond this are wild and meet every other edge. 2^16
// holds every edge of sites spread well beyond the canvas.
inline constexpr double kCoordinateBound = 0x1p16;
// Directions shorter than this in both coordinates (and not zero) are wild: below
// it the underflow term of the crossing bound is no longer negligible.
inline constexpr double kShortestDirection = 0x1p-400;

// How far from the other edge's line a crossing that passes the pair test can lie
// (the crossing bound): |d2|^-1 (3u |g|_1 |d2| + (1 + u) 3u |d1|_1 |d2| + 9 eta),
// with |g|_1 and |d1|_1 at most 4 kCoordinateBound and |d2| at least
// kShortestDirection, plus the u |g|_1 by which the start the test uses may miss
// the stored one.
inline constexpr double kLineSlack = 32.0 * kRoundoff * kCoordinateBound;
static_assert(kLineSlack >= 3.0 * kRoundoff * 4.0 * kCoordinateBound
            + (1.0 + kRoundoff) * 3.0 * kRoundoff * 4.0 * kCoordinateBound + kNineEta / kShortestDirection
            + kRoundoff * 4.0 * kCoordinateBound,
    "the line slack covers the crossing bound");

// Lines at a sine of at least this apart are found by the grid, closer ones by
// the line index.
inline constexpr double kGridSine = 0x1p-20;

// How much the ends of the edges the pair test sees (a start moved by g's
// rounding, a rounded direction) may differ from the stored ends, and how much
// the cut of an edge into pieces of a cell each may move a piece's ends.
inline constexpr double kEndShift = 5.0 * kRoundoff * kCoordinateBound;
inline constexpr double kPieceRounding = 8.0 * kRoundoff * kCoordinateBound;

// How far from itself every edge is listed in grid cells. Two edges whose lines
// meet at a sine of at least kGridSine and whose pair passes come within
// 2 kLineSlack / kGridSine + 2 kEndShift of each other: the cell holding the
// middle of their shortest connection lies within half of that of each, which the
// margin covers with room for the pieces' rounding.
inline constexpr double kCellMargin = 0x1p-10;
static_assert(kCellMargin >= kLineSlack / kGridSine + kEndShift + kPieceRounding,
    "the cell margin reaches the middle of the shortest connection of two edges that can cross");

// The line index's angle cells. Lines at a sine below kGridSine have directions
// whose angles, taken in [0, pi), are within pi/2 kGridSine of each other or of pi
// apart; the index's pseudo-angle never changes faster than the angle, and each
// one is rounded by less than 4u of its size (below 2).
inline constexpr double kHalfTurn = 2.0;
inline constexpr double kAngleSlack = 2.0 * kGridSine;
static_assert(kAngleSlack >= kHalfPiAbove * kGridSine + 2.0 * 4.0 * kRoundoff * kHalfTurn,
    "nearly parallel lines fall in the same or neighbouring angle cells");
// Angle cells, shifted by one so that those across the lower end stay >= 0, fit
// the two passes of the index's radix sort.
static_assert(kHalfTurn / kAngleSlack + 3.0 < 0x1p22, "angle cells fit 22 bits");

// How far beyond the shapes' box a crossing that passes can lie: it is a point
// of an edge, A1 + t d1 with t in [-2^-1074, 1 + u], so outside the edge's box by
// at most u |d1|, which is at most 2u kCoordinateBound in each coordinate.
inline constexpr double kBoxRoom = 1.0;
static_assert(kBoxRoom >= kRootTwoAbove * 2.0 * kRoundoff * kCoordinateBound, "the room holds every passing crossing");

// The line index's offset tolerance, for lines whose crossings lie within radius
// of the point the offsets are measured from. Two nearly parallel lines through
// points within kLineSlack of one point P' have offsets within
// theta |P' - origin| + 2 kLineSlack of each other, theta at most pi/2 kGridSine;
// each offset is rounded by less than 8u kCoordinateBound.
constexpr double OffsetSlack(double radius)
{
    return kHalfPiAbove * kGridSine * radius + 2.0 * kLineSlack + 2.0 * 8.0 * kRoundoff * kCoordinateBound;
}
// The most it can be, for a box as large as tame edges allow.
inline constexpr double kOffsetSlack = 0.25;
static_assert(kOffsetSlack >= OffsetSlack(kRootTwoAbove * kCoordinateBound + kBoxRoom),
    "the offset tolerance covers nearly parallel lines through one point");

// Edge lists up to this long cost less to pair all than to index.
inline constexpr std::int32_t kAllPairs = 64;

} // namespace vertexfinder
