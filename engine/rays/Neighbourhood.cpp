#include "engine/rays/Neighbourhood.h"

#include "engine/rays/RayLanes.h"
#include "engine/rays/RunSettling.h"

#include <limits>

namespace rays {

void Neighbourhood::Gather(const SiteGrid& g, std::int32_t group, Vec2 s, int rings)
{
    // A site in a cell more than `rings` columns or rows away differs from s by
    // at least rings cells in that coordinate, less rounding of the cell steps.
    // Only the sites nearer than that are kept: every one of them is listed.
    double cover = double(rings) * g.size - kCellMargin;
    m_cover2 = cover > 0.0 ? cover * cover * (1.0 - kMargin) : 0.0;
    m_reach = 0.5 * std::sqrt(m_cover2) - 2.0 * kRunMargin;
    int cx = g.CellX(s.x);
    int cy = g.CellY(s.y);
    int x0 = std::max(cx - rings, 0);
    int x1 = std::min(cx + rings, g.nx - 1);
    int y0 = std::max(cy - rings, 0);
    int y1 = std::min(cy + rings, g.ny - 1);
    std::size_t scanned = 0;
    for (int y = y0; y <= y1; ++y)
        scanned += std::size_t(g.start[y * g.nx + x1 + 1] - g.start[y * g.nx + x0]);
    // Every scanned site is written, and the count moves on past the kept ones.
    if (m_slot.size() < scanned) {
        m_slot.resize(scanned);
        m_d2.resize(scanned);
        m_band.resize(scanned);
    }
    // Near twins are left out with the site's own group: their candidates are
    // offered on every ray, outside the bounds the list serves. The group's own
    // sites have s's very bits, so d2 = 0, as have equal sites of another group
    // (zeros of either sign): the twin test leaves them all out. The test is
    // without branches, as about half the scanned sites are kept.
    double twin2 = kMinSeparation * kMinSeparation;
    double cover2 = m_cover2;
    std::size_t kept = 0;
    for (int y = y0; y <= y1; ++y) {
        std::int32_t end = g.start[y * g.nx + x1 + 1];
        for (std::int32_t p = g.start[y * g.nx + x0]; p < end; ++p) {
            double dx = g.xs[p] - s.x;
            double dy = g.ys[p] - s.y;
            double d2 = dx * dx + dy * dy;
            m_slot[kept] = p;
            m_d2[kept] = d2;
            kept += std::size_t((d2 >= twin2) & (d2 < cover2));
        }
    }
    (void)group;
    // Nearly in order of distance, by bands of d2: a band's entries are not
    // sorted, but each band lies wholly beyond the one before. floor2 is the
    // least d2 of the entry's band; the bands are of a rounded d2 * scale,
    // which never decreases as d2 grows, so every later band's d2 exceed it.
    double scale = m_cover2 > 0.0 ? double(kBands) / m_cover2 : 0.0;
    m_scale = scale;
    int count[kBands + 1] = {};
    double least[kBands];
    for (double& l : least)
        l = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < kept; ++k) {
        double d2 = m_d2[k];
        // Below kBands for d2 < cover2; the minimum only guards the rounding.
        int band = int(std::min(d2 * scale, double(kBands - 1)));
        m_band[k] = band;
        ++count[band + 1];
        least[band] = std::min(least[band], d2);
    }
    for (int b = 0; b < kBands; ++b)
        count[b + 1] += count[b];
    // The kept entries by bands, in the order scanned within a band, as a list
    // and again as columns padded to whole lanes with entries that constrain
    // nothing, for the tests that take four sites at a time.
    std::size_t columns = (kept + kLanes - 1) / kLanes * kLanes;
    if (m_cx.size() < columns) {
        std::size_t room = std::max(columns, 2 * m_cx.size());
        m_list.resize(room);
        m_cx.resize(room);
        m_cy.resize(room);
        m_cd2.resize(room);
        m_climit.resize(room);
        m_cid.resize(room);
    }
    m_listed = kept;
    m_columns = columns;
    for (std::size_t k = 0; k < kept; ++k) {
        std::int32_t p = m_slot[k];
        int band = m_band[k];
        double dx = g.xs[p] - s.x;
        double dy = g.ys[p] - s.y;
        double d2 = m_d2[k];
        std::int32_t v = g.ids[p];
        std::size_t slot = std::size_t(count[band]++);
        m_list[slot] = { least[band], d2, dx, dy, v };
        m_cx[slot] = dx;
        m_cy[slot] = dy;
        m_cd2[slot] = d2;
        // The run test's limit for 2 (P - S) . d (ClearRun, Bounds.h).
        m_climit[slot] = d2 - 2.0 * kRunMargin * std::sqrt(d2);
        m_cid[slot] = double(v);
    }
    // Each band's fill now stands at its end.
    for (int b = 0; b < kBands; ++b)
        m_bandEnd[b] = std::size_t(count[b]);
    for (std::size_t k = kept; k < columns; ++k) {
        m_cx[k] = 0.0;
        m_cy[k] = 0.0;
        m_cd2[k] = std::numeric_limits<double>::infinity();
        m_climit[k] = std::numeric_limits<double>::infinity();
        m_cid[k] = -1.0;
    }
}

} // namespace rays
