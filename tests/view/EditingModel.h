#pragma once

// The state table of the view's pointer editing, on a diagram of its own: what
// each mouse message that reaches the view must do to the sites, the drag state
// and the lists, and how often it rebuilds, searches vertices and redraws.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Diagram.h"
#include "framework/Afxwin.h"
#include "tests/view/CallCounts.h"

struct Message {
    UINT id;
    CPoint point;
};

// What one step should have run, by the state table: how often, and whether
// the lists were cleared.
struct Calls {
    CallCounts counts;
    bool clear { false };
    bool Rebuilt() const { return counts.compute > 0; }
    bool Searched() const { return counts.findVertices > 0; }
    bool Drawn() const { return counts.redraws > 0; }
};

class EditingModel {
public:
    void Apply(const Message& m, Calls& calls)
    {
        switch (m.id) {
        case WM_LBUTTONDBLCLK:
            diagram.sites.push_back(ToDiagram(m.point));
            diagram.Compute();
            diagram.FindVertices();
            ++calls.counts.compute;
            ++calls.counts.findVertices;
            ++calls.counts.redraws;
            break;
        case WM_RBUTTONDBLCLK:
            diagram.sites.clear();
            diagram.edges.clear();
            diagram.vertices.clear();
            // This view ends a drag when its site goes with the others.
            dragIndex = -1;
            dragging = false;
            calls.clear = true;
            ++calls.counts.redraws;
            break;
        case WM_LBUTTONDOWN:
            for (std::size_t i = 0; i < diagram.sites.size(); ++i) {
                // Sites and points are whole numbers here, so the pick is exact
                // in 64-bit integers: dx^2 + dy^2 < 64.
                const Vec2 p = ToDiagram(m.point);
                const auto dx = static_cast<std::int64_t>(diagram.sites[i].x - p.x);
                const auto dy = static_cast<std::int64_t>(diagram.sites[i].y - p.y);
                if (dx * dx + dy * dy < 64) {
                    dragIndex = static_cast<int>(i);
                    break;
                }
            }
            dragging = true;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            if (!dragging || dragIndex == -1)
                break;
            diagram.sites[dragIndex] = ToDiagram(m.point);
            diagram.Compute();
            ++calls.counts.compute;
            ++calls.counts.redraws;
            if (m.id == WM_LBUTTONUP) {
                dragIndex = -1;
                dragging = false;
            }
            break;
        default:
            break;
        }
    }

    static Vec2 ToDiagram(CPoint p) { return { double(p.x), double(768 - p.y) }; }

    Diagram diagram;
    int dragIndex { -1 };
    bool dragging { false };
};

// A message as the logs show it.
inline std::string Describe(const Message& m)
{
    const char* name = m.id == WM_LBUTTONDOWN ? "LBUTTONDOWN"
        : m.id == WM_LBUTTONUP                ? "LBUTTONUP"
        : m.id == WM_LBUTTONDBLCLK            ? "LBUTTONDBLCLK"
        : m.id == WM_RBUTTONDOWN              ? "RBUTTONDOWN"
        : m.id == WM_RBUTTONUP                ? "RBUTTONUP"
        : m.id == WM_RBUTTONDBLCLK            ? "RBUTTONDBLCLK"
        : m.id == WM_MOUSEMOVE                ? "MOUSEMOVE"
                                              : "?";
    return std::string(name) + "(" + std::to_string(m.point.x) + "," + std::to_string(m.point.y) + ")";
}
