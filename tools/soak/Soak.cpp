// A long editing session in one canvas view, driven through its message map
// from the program's own message loop, to show that memory and rebuild time
// stay flat.
//
//   soak [edits = 100000] [sites = 300] [seed]
//
// The session is a run of cycles of 1000 edits each (a third of the edits in a
// run shorter than 3000, so that even a short run clears): a right double-click that
// clears, `sites` left double-clicks that add (a few on an existing site, a few
// below the canvas), then drags of 20 to 120 moves and a release until the
// cycle is full. Every cycle has the same make-up, so the first and the last
// thousand edits are alike and their times compare. An edit is one message
// that changes the diagram: an addition, a move, a release or a clear.
//
// Reported: the peak resident memory after the first 1000 edits and at the end,
// and the median time of an edit (its rebuild and redraw, as the handler runs
// them) and of the rebuild alone, in the first and the last thousand edits.

#include "engine/Diagram.h"
#include "framework/Afxwin.h"
#include "tests/oracle/SiteLists.h"
#include "view/ChildView.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTimedEdits = 1000;
constexpr int kEditsPerTick = 25;

using sitelists::Rng;

// Kilobytes from a line of /proc/self/status, 0 where there is none.
long StatusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    }
    return 0;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

class CSoakView : public CChildView {
public:
    using CChildView::m_diagram;
};

class CSoakHost : public CWnd {
public:
    CSoakHost(long edits, int sites, std::uint64_t seed)
        : m_edits(edits)
        , m_cycle(edits >= 3 * kTimedEdits ? kTimedEdits : std::max<long>(edits / 3, 2))
        , m_sites(static_cast<int>(std::clamp<long>(sites, 1, m_cycle / 2)))
        , m_rng { seed }
    {
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // Room below the canvas for the sites that go there.
        if (!m_view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 1028, 904 }, this, AFX_IDW_PANE_FIRST))
            return -1;
        SetTimer(kSoakTimer, 10, nullptr);
        return 0;
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kSoakTimer)
            return;
        for (int k = 0; k < kEditsPerTick && m_done < m_edits; ++k)
            NextEdit();
        if (m_done < m_edits)
            return;
        KillTimer(kSoakTimer);
        Report();
        DestroyWindow();
    }

    void PostNcDestroy() override { CPlatform::Quit(0); }

    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kSoakTimer = 7;

    void Send(UINT message, CPoint p) { m_view.SendMessage(message, 0, MAKELPARAM(p.x, p.y)); }

    // In a run shorter than twice the timed edits, the first and last overlap.
    static void Keep(bool first, bool last, std::vector<double>& firsts, std::vector<double>& lasts, double ms)
    {
        if (first)
            firsts.push_back(ms);
        if (last)
            lasts.push_back(ms);
    }

    // Sends one message that edits the diagram and times it.
    void Edit(UINT message, CPoint p)
    {
        const bool first = m_done < kTimedEdits;
        const bool last = m_done >= m_edits - kTimedEdits;
        const auto start = std::chrono::steady_clock::now();
        Send(message, p);
        const auto end = std::chrono::steady_clock::now();
        if (first || last) {
            const double ms = std::chrono::duration<double, std::milli>(end - start).count();
            Keep(first, last, m_firstEdit, m_lastEdit, ms);
            // The rebuild alone, on the same sites; a clear has none.
            if (message != WM_RBUTTONDBLCLK) {
                Diagram copy;
                copy.sites = m_view.m_diagram.sites;
                const auto t0 = std::chrono::steady_clock::now();
                copy.Compute();
                const auto t1 = std::chrono::steady_clock::now();
                Keep(first, last, m_firstRebuild, m_lastRebuild,
                    std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        }
        ++m_done;
        if (m_done == std::min<long>(kTimedEdits, m_edits))
            m_peakAtStartKiB = StatusKiB("VmHWM");
    }

    void NextEdit()
    {
        const long inCycle = m_done % m_cycle;
        if (inCycle == 0) {
            m_dragMoves = 0;
            Edit(WM_RBUTTONDBLCLK, { 500, 400 });
            return;
        }
        if (inCycle <= m_sites) {
            Edit(WM_LBUTTONDBLCLK, NewSite());
            return;
        }
        if (m_dragMoves == 0) {
            // Press exactly on a site: the first site within reach is picked.
            const auto& sites = m_view.m_diagram.sites;
            const Vec2 s = sites[m_rng.Range(0, static_cast<int>(sites.size()) - 1)];
            m_pointer = { static_cast<int>(s.x), 768 - static_cast<int>(s.y) };
            Send(WM_LBUTTONDOWN, m_pointer);
            m_dragMoves = m_rng.Range(20, 120);
        }
        m_pointer.x = std::clamp(m_pointer.x + m_rng.Range(-15, 15), 0, 1023);
        m_pointer.y = std::clamp(m_pointer.y + m_rng.Range(-15, 15), 0, 767);
        // The cycle's last edit releases too, so that no drag crosses a clear.
        --m_dragMoves;
        if (inCycle == m_cycle - 1)
            m_dragMoves = 0;
        Edit(m_dragMoves == 0 ? WM_LBUTTONUP : WM_MOUSEMOVE, m_pointer);
    }

    CPoint NewSite()
    {
        const auto& sites = m_view.m_diagram.sites;
        const int kind = m_rng.Range(0, 99);
        if (kind < 5 && !sites.empty()) {
            const Vec2 s = sites[m_rng.Range(0, static_cast<int>(sites.size()) - 1)];
            return { static_cast<int>(s.x), 768 - static_cast<int>(s.y) };
        }
        if (kind < 8)
            return { m_rng.Range(0, 1023), m_rng.Range(768, 899) };
        return { m_rng.Range(0, 1023), m_rng.Range(0, 767) };
    }

    void Report()
    {
        const long peakAtEnd = StatusKiB("VmHWM");
        std::printf("soak: %ld edits, %d sites per cycle of %ld edits\n", m_done, m_sites, m_cycle);
        std::printf(
            "peak resident memory: %.1f MiB after the first %d edits, %.1f MiB at the end (resident now %.1f MiB)\n",
            m_peakAtStartKiB / 1024.0, static_cast<int>(std::min<long>(kTimedEdits, m_done)), peakAtEnd / 1024.0,
            StatusKiB("VmRSS") / 1024.0);
        std::printf("median edit (rebuild and redraw): %.3f ms in the first %zu edits, %.3f ms in the last %zu\n",
            Median(m_firstEdit), m_firstEdit.size(), Median(m_lastEdit), m_lastEdit.size());
        std::printf("median rebuild alone: %.3f ms in the first %zu edits, %.3f ms in the last %zu\n",
            Median(m_firstRebuild), m_firstRebuild.size(), Median(m_lastRebuild), m_lastRebuild.size());
        std::fflush(stdout);
    }

    CSoakView m_view;
    long m_edits;
    long m_cycle;
    int m_sites;
    Rng m_rng;
    long m_done { 0 };
    int m_dragMoves { 0 };
    CPoint m_pointer { 0, 0 };
    long m_peakAtStartKiB { 0 };
    std::vector<double> m_firstEdit, m_lastEdit, m_firstRebuild, m_lastRebuild;
};

BEGIN_MESSAGE_MAP(CSoakHost, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP();

} // namespace

int main(int argc, char** argv)
{
    const long edits = argc > 1 ? std::atol(argv[1]) : 100000;
    const int sites = argc > 2 ? std::atoi(argv[2]) : 300;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 0x50a4;
    // No screen is needed: the session runs on the window system's offscreen
    // platform unless the caller chose one.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CPlatform platform { argc, argv };
    CSoakHost host { edits, sites, seed };
    if (!host.CreateEx(0, nullptr, "Tesselo soak", WS_OVERLAPPED | WS_VISIBLE, CRect { 0, 0, 1032, 908 }, nullptr, 0))
        return 1;
    return platform.Run();
}
