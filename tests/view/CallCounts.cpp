#include "tests/view/CallCounts.h"

#include "engine/Diagram.h"
#include "framework/Afxwin.h"

namespace {

const Diagram* s_diagram = nullptr;
const CDC* s_canvas = nullptr;
CallCounts s_counts;

} // namespace

void WatchCalls(const Diagram* diagram, const CDC* canvas)
{
    s_diagram = diagram;
    s_canvas = canvas;
    s_counts = {};
}

CallCounts TakeCallCounts()
{
    const CallCounts counts = s_counts;
    s_counts = {};
    return counts;
}

// The linker sends every call of the wrapped member functions here and names
// the originals __real_<symbol>. A member function is called as a plain
// function with the object's address first, which is what these take.
extern "C" {
void __real__ZN7Diagram7ComputeEv(Diagram* self);
void __real__ZN7Diagram12FindVerticesEv(Diagram* self);
BOOL __real__ZN3CDC9RectangleEiiii(CDC* self, int x1, int y1, int x2, int y2);

void __wrap__ZN7Diagram7ComputeEv(Diagram* self)
{
    if (self == s_diagram)
        ++s_counts.compute;
    __real__ZN7Diagram7ComputeEv(self);
}

void __wrap__ZN7Diagram12FindVerticesEv(Diagram* self)
{
    if (self == s_diagram)
        ++s_counts.findVertices;
    __real__ZN7Diagram12FindVerticesEv(self);
}

BOOL __wrap__ZN3CDC9RectangleEiiii(CDC* self, int x1, int y1, int x2, int y2)
{
    if (self == s_canvas && x1 == 0 && y1 == 0 && x2 == 1024 && y2 == 768)
        ++s_counts.redraws;
    return __real__ZN3CDC9RectangleEiiii(self, x1, y1, x2, y2);
}
}
