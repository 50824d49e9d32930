#pragma once

// The sites near one site, listed once per site for all of its rays.

#include "engine/rays/RayLanes.h"
#include "engine/rays/SiteGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace rays {

// Rings of grid cells listed about a site, and bands of distance the list is
// ordered by.
constexpr int kRings = 3;
constexpr int kBands = 16;

// The groups of sites near one site, in bands of distance, relative to it: every
// group closer than `cover` is listed. Equal sites are left out, as their
// candidate is all NaN and never wins; so are near twins.
class Neighbourhood {
public:
    // Lists the groups within `rings` cells of the group at s, nearest bands first.
    // s is the group's own position, so its sites lie at distance 0 and are
    // left out with the equal ones.
    void Gather(const SiteGrid& g, Vec2 s, int rings);

    std::size_t Columns() const { return m_columns; }
    // The first columns, in whole lanes, that hold every listed site nearer than
    // sqrt(reach2) (all of them from the last band's reach on); the columns
    // beyond hold only farther ones. A site nearer than that has d2 <= reach2,
    // so its band, a rounded d2 * scale, is at most that of reach2: multiplying
    // by the same positive scale and truncating never reverse an order.
    std::size_t ColumnsWithin(double reach2) const
    {
        double q = reach2 * m_scale;
        if (!(q < double(kBands - 1)))
            return m_columns;
        std::size_t end = std::size_t(m_bandEnd[q >= 0.0 ? int(q) : 0]);
        return std::min((end + kLanes - 1) / kLanes * kLanes, m_columns);
    }
    const double* Xs() const { return m_cx.data(); }
    const double* Ys() const { return m_cy.data(); }
    const double* D2s() const { return m_cd2.data(); }
    const double* Limits() const { return m_climit.data(); }
    const double* Ids() const { return m_cid.data(); }
    // The group of column k, a listed one.
    std::int32_t Group(std::size_t k) const { return std::int32_t(m_cid[k]); }

    // True when every site nearer than sqrt(reach2) is listed.
    bool CoversReach(double reach2) const { return reach2 < m_cover2; }
    // Crossing points within Reach of the site can be checked against the list
    // alone: 2 (Reach + kRunMargin) is inside the cover, with room for rounding.
    double Reach() const { return m_reach; }
    bool Reaches(double px, double py) const { return px * px + py * py < m_reach * m_reach; }
    // True for a site surely in the list: nearer than the cover.
    bool Listed(double dx, double dy) const { return dx * dx + dy * dy < m_cover2; }

private:
    // While gathering: each kept entry's offset, d2, group and band, in the
    // order scanned.
    std::vector<double> m_dx;
    std::vector<double> m_dy;
    std::vector<double> m_d2;
    std::vector<double> m_id;
    std::vector<int> m_band;
    // The columns, padding included; the arrays only grow, so that no site's
    // list pays for clearing them.
    std::size_t m_columns { 0 };
    std::vector<double> m_cx;
    std::vector<double> m_cy;
    std::vector<double> m_cd2;
    std::vector<double> m_climit;
    std::vector<double> m_cid;
    // The end of each band's columns, and the scale of d2 to bands.
    std::int32_t m_bandEnd[kBands] {};
    double m_scale { 0.0 };
    double m_cover2 { 0.0 };
    double m_reach { 0.0 };
    // The cell size and rings the cover was made for; a NaN size matches none.
    double m_size { std::numeric_limits<double>::quiet_NaN() };
    int m_rings { 0 };
};

} // namespace rays
