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
    if (m_gathered.size() < scanned)
        m_gathered.resize(scanned);
    std::size_t kept = 0;
    // Near twins are left out with the site's own group: their candidates are
    // offered on every ray, outside the bounds the list serves.
    double twin2 = kMinSeparation * kMinSeparation;
    for (int y = y0; y <= y1; ++y) {
        for (std::int32_t p = g.start[y * g.nx + x0]; p < g.start[y * g.nx + x1 + 1]; ++p) {
            double dx = g.xs[p] - s.x;
            double dy = g.ys[p] - s.y;
            double d2 = dx * dx + dy * dy;
            m_gathered[kept] = { 0.0, d2, dx, dy, 0.0, g.ids[p] };
            kept += g.ids[p] != group && (dx != 0.0 || dy != 0.0) && !(d2 < twin2) && d2 < m_cover2;
        }
    }
    // Nearly in order of distance, by bands of d2: a band's entries are not
    // sorted, but each band lies wholly beyond the one before. floor2 is the
    // least d2 of the entry's band; the bands are of a rounded d2 * scale,
    // which never decreases as d2 grows, so every later band's d2 exceed it.
    double scale = double(kBands) / m_cover2;
    m_scale = scale;
    int count[kBands + 1] = {};
    double least[kBands];
    for (double& l : least)
        l = std::numeric_limits<double>::infinity();
    m_band.resize(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        double d2 = m_gathered[k].d2;
        int band = std::min(int(d2 * scale), kBands - 1);
        m_band[k] = band;
        ++count[band + 1];
        least[band] = std::min(least[band], d2);
    }
    for (int b = 0; b < kBands; ++b)
        count[b + 1] += count[b];
    // The same entries again by columns, padded to whole lanes with entries that
    // constrain nothing, for the tests that take four sites at a time.
    std::size_t columns = (kept + kLanes - 1) / kLanes * kLanes;
    m_list.resize(kept);
    m_cx.resize(columns);
    m_cy.resize(columns);
    m_cd2.resize(columns);
    m_climit.resize(columns);
    m_cid.resize(columns);
    for (std::size_t k = 0; k < kept; ++k) {
        Neighbour nb = m_gathered[k];
        nb.floor2 = least[m_band[k]];
        nb.runLimit = nb.d2 - 2.0 * kRunMargin * std::sqrt(nb.d2);
        std::size_t slot = std::size_t(count[m_band[k]]++);
        m_list[slot] = nb;
        m_cx[slot] = nb.dx;
        m_cy[slot] = nb.dy;
        m_cd2[slot] = nb.d2;
        m_climit[slot] = nb.runLimit;
        m_cid[slot] = double(nb.v);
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
