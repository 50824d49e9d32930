#pragma once

// What the pointer fuzz tests of both backends share beyond the model: the
// points of the messages they send the view, and the sentinels they leave in
// its lists and canvas before a step to see afterwards what the step ran.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "tests/oracle/SiteLists.h"
#include "tests/view/EditingModel.h"

// A point for a message sent straight to the view: on the canvas, near a site,
// at the ends of the 16-bit range or anywhere in it. Far sites make every
// rebuild slow (the engine's exhaustive search beyond 8192 pixels), so without
// wide the far points stay within 2000 pixels.
inline CPoint RandomMessagePoint(sitelists::Rng& rng, const Diagram& d, bool wide)
{
    auto tame = [wide](CPoint p) -> CPoint {
        if (wide)
            return p;
        return { std::clamp<decltype(p.x)>(p.x, -2000, 2000), std::clamp<decltype(p.y)>(p.y, -2000, 2000) };
    };
    switch (rng.Range(0, 4)) {
    case 0:
    case 1:
        return { rng.Range(0, 1023), rng.Range(0, 767) };
    case 2: {
        if (d.sites.empty())
            return RandomMessagePoint(rng, d, wide);
        const Vec2 s = d.sites[rng.Range(0, int(d.sites.size()) - 1)];
        return { int(s.x) + rng.Range(-9, 9), 768 - int(s.y) + rng.Range(-9, 9) };
    }
    case 3: {
        static constexpr int kExtremes[] = { -32768, -32767, -1, 0, 767, 768, 1023, 1024, 32766, 32767 };
        const CPoint p { kExtremes[rng.Range(0, 9)], kExtremes[rng.Range(0, 9)] };
        return tame(p);
    }
    default:
        return tame({ rng.Range(-32768, 32767), rng.Range(-32768, 32767) });
    }
}

// Values no rebuild, vertex search or drawing ever produces, left in a view's
// lists and canvas before a step and taken back out after it: where one is
// gone, the step ran what replaces it.
template <class View> class StepProbe {
public:
    void Leave(View& view)
    {
        view.m_diagram.areas.push_back(kAreaSentinel);
        view.m_diagram.vertices.push_back(kVertexSentinel);
        EdgeRec edge;
        edge.siteA = -7;
        edge.siteB = -3;
        edge.kept = 0; // never drawn
        view.m_diagram.edges.push_back(edge);
        if (!view.m_canvasReady)
            return;
        for (std::size_t k = 0; k < std::size(kMarkers); ++k) {
            m_saved[k] = view.m_memDC.GetPixel(kMarkers[k].x, kMarkers[k].y);
            view.m_memDC.FillSolidRect(kMarkers[k].x, kMarkers[k].y, 1, 1, kMarker);
        }
    }

    // Takes the sentinels back out where they were left, and says what ran.
    void Check(View& view, const Diagram& model, const Calls& want, bool canvasWasReady, const std::string& where)
    {
        auto& d = view.m_diagram;
        const bool areasKept = !d.areas.empty() && sitelists::Same(d.areas.back(), kAreaSentinel);
        ASSERT_EQ(!areasKept, want.Rebuilt()) << where << ": rebuild " << (areasKept ? "did not run" : "ran");
        // A clear leaves the areas of the last rebuild, which may have run in
        // this same step (a move, then a right double-click): the model's are
        // the ones to match, not the current site count.
        if (areasKept)
            d.areas.pop_back();
        else
            ASSERT_EQ(d.areas.size(), model.areas.size()) << where;

        const bool verticesKept = !d.vertices.empty() && sitelists::Same(d.vertices.back(), kVertexSentinel);
        ASSERT_EQ(!verticesKept, want.Searched() || want.clear)
            << where << ": vertex search " << (verticesKept ? "did not run" : "ran");
        if (verticesKept)
            d.vertices.pop_back();

        const bool edgesKept = !d.edges.empty() && d.edges.back().siteA == -7 && d.edges.back().siteB == -3;
        ASSERT_EQ(!edgesKept, want.Rebuilt() || want.clear) << where << ": edges " << (edgesKept ? "kept" : "replaced");
        if (edgesKept)
            d.edges.pop_back();

        if (!canvasWasReady) {
            ASSERT_EQ(view.m_canvasReady, want.Drawn()) << where << ": the first redraw creates the canvas";
            return;
        }
        for (std::size_t k = 0; k < std::size(kMarkers); ++k) {
            const bool marked = view.m_memDC.GetPixel(kMarkers[k].x, kMarkers[k].y) == kMarker;
            ASSERT_EQ(!marked, want.Drawn()) << where << ": redraw " << (marked ? "did not run" : "ran");
            if (marked)
                view.m_memDC.FillSolidRect(kMarkers[k].x, kMarkers[k].y, 1, 1, m_saved[k]);
        }
    }

    static constexpr COLORREF kMarker = RGB(0, 255, 0);

private:
    static inline const double kAreaSentinel = std::bit_cast<double>(std::uint64_t { 0x7ff8dead0000beefULL });
    static inline const Vec2 kVertexSentinel { -1.0e7, 1.0e7 + 0.25 };
    static inline const CPoint kMarkers[] = { { 0, 0 }, { 1023, 767 }, { 512, 0 }, { 0, 400 }, { 600, 300 } };
    COLORREF m_saved[std::size(kMarkers)] {};
};
