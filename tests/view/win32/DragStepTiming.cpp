// How long one drag step takes on Windows: the view's mouse-move handler with
// 1000 sites, which rebuilds the diagram and redraws the whole canvas with
// real GDI into its memory context. Not a test: it prints the figures.
//
//   win32_drag_timing [sites] [steps]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/Afxwin.h"
#include "view/ChildView.h"

namespace {

class TimedView : public CChildView {
public:
    void PlaceSites(int count)
    {
        // A fixed pseudo-random layout inside the canvas, whole pixels as a
        // mouse would give.
        unsigned state = 12345;
        const auto next = [&state](unsigned range) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % range;
        };
        m_diagram.sites.clear();
        for (int i = 0; i < count; ++i)
            m_diagram.sites.push_back(Vec2 { double(8 + next(1008)), double(8 + next(752)) });
        m_diagram.Compute();
        m_diagram.FindVertices();
        DrawDiagram();
    }
    void Redraw() { DrawDiagram(); }
    CPoint ClientPointOfSite(int i) const
    {
        return { static_cast<int>(m_diagram.sites[i].x), 768 - static_cast<int>(m_diagram.sites[i].y) };
    }
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

} // namespace

int main(int argc, char** argv)
{
    const int sites = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 60;
    CWnd parent;
    if (!parent.CreateEx(
            0, AfxRegisterWndClass(0), "timing", WS_POPUP | WS_VISIBLE, CRect { 0, 0, 1100, 820 }, nullptr, 0))
        return 1;
    TimedView view;
    if (!view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 1030, 774 }, &parent, AFX_IDW_PANE_FIRST))
        return 1;
    view.PlaceSites(sites);

    // Press on the first site, then move it one pixel at a time.
    const CPoint start = view.ClientPointOfSite(0);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 1; i <= steps; ++i) {
        LARGE_INTEGER t0;
        LARGE_INTEGER t1;
        QueryPerformanceCounter(&t0);
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + (i % 20), start.y + (i % 7)));
        QueryPerformanceCounter(&t1);
        times.push_back(Milliseconds(t0, t1, frequency));
    }
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(start.x, start.y));
    const auto report = [&](const char* what, std::vector<double>& t) {
        std::sort(t.begin(), t.end());
        std::printf("%s, %d sites, %d steps: median %.2f ms, 95th percentile %.2f ms, max %.2f ms\n", what, sites,
            steps, t[t.size() / 2], t[t.size() * 95 / 100], t.back());
    };
    report("drag step", times);

    // The drawing's share: the same canvas redrawn alone.
    std::vector<double> draws;
    for (int i = 0; i < steps; ++i) {
        LARGE_INTEGER t0;
        LARGE_INTEGER t1;
        QueryPerformanceCounter(&t0);
        view.Redraw();
        QueryPerformanceCounter(&t1);
        draws.push_back(Milliseconds(t0, t1, frequency));
    }
    report("redraw alone", draws);
    return 0;
}
