#pragma once

#include <cstdint>
#include <vector>

// Diagram coordinates: canvas pixels, x to the right, y upward.
struct Vec2 {
    double x { 0.0 };
    double y { 0.0 };
};

// A piece of the perpendicular bisector of sites siteA < siteB. In a fresh
// candidate, a is the end on the clockwise side of the direction siteA -> siteB.
struct EdgeRec {
    Vec2 a;
    Vec2 b;
    std::int32_t siteA { 0 };
    std::int32_t siteB { 0 };
    std::int32_t kept { 0 };
};

// Turns a and b about their common midpoint, counter-clockwise (y upward), by
// angle radians. siteA, siteB and kept are untouched.
void RotateSegment(EdgeRec& segment, double angle);

// The nearest-site diagram of a list of sites, rebuilt from the sites alone on
// every call. Degenerate geometry is carried as infinities and NaNs and filtered
// by the comparisons; nothing is reported.
class Diagram {
public:
    // Rebuilds edges and areas from sites; leaves vertices alone.
    void Compute();
    // Rebuilds vertices from edges: every crossing of two kept records.
    void FindVertices();

    std::vector<Vec2> sites;
    std::vector<EdgeRec> edges;
    std::vector<Vec2> vertices;
    std::vector<double> areas;
};
