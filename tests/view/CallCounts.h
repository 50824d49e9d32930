#pragma once

// Counts of the rebuilds, vertex searches and redraws that one view ran, taken
// at the calls themselves: the test programs that use this link with the
// engine's Compute and FindVertices and the canvas's Rectangle routed through
// counting wrappers (the linker's --wrap; see tests/view/CMakeLists.txt), so
// that neither the view nor the engine carries anything for the tests.

#include <ostream>

class CDC;
class Diagram;

struct CallCounts {
    int compute { 0 };
    int findVertices { 0 };
    // Rectangles over the whole canvas: each redraw starts with one.
    int redraws { 0 };
    friend bool operator==(const CallCounts&, const CallCounts&) = default;
    friend std::ostream& operator<<(std::ostream& out, const CallCounts& c)
    {
        return out << c.compute << " rebuilds, " << c.findVertices << " vertex searches, " << c.redraws << " redraws";
    }
};

// From now on count the calls on this diagram and on this canvas context only
// (a model's own diagram rebuilds alongside); the counts start at zero.
void WatchCalls(const Diagram* diagram, const CDC* canvas);
// The counts since the last call (or since WatchCalls), and zero again.
CallCounts TakeCallCounts();
