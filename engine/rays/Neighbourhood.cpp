#include "engine/rays/Neighbourhood.h"

#include "engine/rays/RayLanes.h"
#include "engine/rays/RunSettling.h"

#include <limits>

namespace rays {

namespace {

// Two lanes of doubles, every operation on them the IEEE operation per lane, and
// lanes of masks, all ones where a comparison holds. They never cross a function
// boundary by value, so the warning about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
    typedef double Pair __attribute__((vector_size(16)));
    typedef long long PairMask __attribute__((vector_size(16)));

} // namespace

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
    // Every scanned site is written, and the count moves on past the kept ones:
    // room for every group of the grid once.
    if (m_slot.size() < g.xs.size()) {
        m_slot.resize(g.xs.size());
        m_d2.resize(g.xs.size());
        m_band.resize(g.xs.size());
    }
    // Near twins are left out with the site's own group: their candidates are
    // offered on every ray, outside the bounds the list serves. The group's own
    // sites have s's very bits, so d2 = 0, as have equal sites of another group
    // (zeros of either sign): the twin test leaves them all out. The test is
    // without branches, as about half the scanned sites are kept.
    double twin2 = kMinSeparation * kMinSeparation;
    double cover2 = m_cover2;
    std::size_t kept = 0;
    Pair sx = { s.x, s.x };
    Pair sy = { s.y, s.y };
    Pair lo = { twin2, twin2 };
    Pair hi = { cover2, cover2 };
    for (int y = y0; y <= y1; ++y) {
        std::int32_t p = g.start[y * g.nx + x0];
        std::int32_t end = g.start[y * g.nx + x1 + 1];
        // Two sites at a time, each lane the scalar test's very operations.
        for (; p + 1 < end; p += 2) {
            Pair px, py;
            __builtin_memcpy(&px, g.xs.data() + p, sizeof px);
            __builtin_memcpy(&py, g.ys.data() + p, sizeof py);
            Pair dx = px - sx;
            Pair dy = py - sy;
            Pair d2 = dx * dx + dy * dy;
            PairMask keep = (d2 >= lo) & (d2 < hi);
            m_slot[kept] = p;
            m_d2[kept] = d2[0];
            kept -= std::size_t(keep[0]);
            m_slot[kept] = p + 1;
            m_d2[kept] = d2[1];
            kept -= std::size_t(keep[1]);
        }
        if (p < end) {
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
    // sorted, but each band lies wholly beyond the one before, as the bands are
    // of a rounded d2 * scale, which never decreases as d2 grows.
    double scale = m_cover2 > 0.0 ? double(kBands) / m_cover2 : 0.0;
    m_scale = scale;
    int count[kBands + 1] = {};
    for (std::size_t k = 0; k < kept; ++k) {
        double d2 = m_d2[k];
        // Below kBands for d2 < cover2; the minimum only guards the rounding.
        int band = int(std::min(d2 * scale, double(kBands - 1)));
        m_band[k] = band;
        ++count[band + 1];
    }
    // The kept entries by bands, in the order scanned within a band, as columns
    // padded to whole lanes with entries that constrain nothing, for the tests
    // that take four sites at a time.
    int fill[kBands];
    int run = 0;
    for (int b = 0; b < kBands; ++b) {
        fill[b] = run;
        run += count[b + 1];
        m_bandEnd[b] = std::size_t(run);
    }
    std::size_t columns = (kept + kLanes - 1) / kLanes * kLanes;
    if (m_cx.size() < columns) {
        std::size_t room = std::max(columns, 2 * m_cx.size());
        m_cx.resize(room);
        m_cy.resize(room);
        m_cd2.resize(room);
        m_climit.resize(room);
        m_cid.resize(room);
    }
    m_columns = columns;
    for (std::size_t k = 0; k < kept; ++k) {
        std::int32_t p = m_slot[k];
        double d2 = m_d2[k];
        std::size_t slot = std::size_t(fill[m_band[k]]++);
        m_cx[slot] = g.xs[p] - s.x;
        m_cy[slot] = g.ys[p] - s.y;
        m_cd2[slot] = d2;
        m_cid[slot] = double(g.ids[p]);
    }
    // The run test's limit for 2 (P - S) . d (ClearRun, Bounds.h), two at a
    // time: the square root is correctly rounded in either form.
    Pair margin = { 2.0 * kRunMargin, 2.0 * kRunMargin };
    std::size_t k = 0;
    for (; k + 1 < kept; k += 2) {
        Pair d2;
        __builtin_memcpy(&d2, m_cd2.data() + k, sizeof d2);
        Pair limit = d2 - margin * __builtin_ia32_sqrtpd(d2);
        __builtin_memcpy(m_climit.data() + k, &limit, sizeof limit);
    }
    if (k < kept)
        m_climit[k] = m_cd2[k] - 2.0 * kRunMargin * std::sqrt(m_cd2[k]);
    for (std::size_t k = kept; k < columns; ++k) {
        m_cx[k] = 0.0;
        m_cy[k] = 0.0;
        m_cd2[k] = std::numeric_limits<double>::infinity();
        m_climit[k] = std::numeric_limits<double>::infinity();
        m_cid[k] = -1.0;
    }
}

} // namespace rays
