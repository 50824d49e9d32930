#include "engine/rays/RunSettling.h"

#include "engine/rays/RayLanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rays {

namespace {

    // Candidate c's line as site s sees it: P(t) = A + t D, A its first end relative
    // to s and D its direction, the form every run-end guess walks along.
    struct RunLine {
        double ax, ay, dx, dy;
    };

    RunLine LineOf(const EdgeRec& c, Vec2 s) { return { c.a.x - s.x, c.a.y - s.y, c.b.x - c.a.x, c.b.y - c.a.y }; }

} // namespace

// ClearRun for every site, from the grid, when the list does not reach: a site V fails
// the test for P only when 2 P.d >= |d|^2 - 2 kRunMargin |d|, that is
// |V - P|^2 <= |P|^2 + 2 kRunMargin |d|, and since |d| <= |V - P| + |P| that needs
// |V - P| < |P| + 3 kRunMargin. The cells meeting that disk about P, widened for
// rounding as in RayPicker::SearchGrid, hold every site that can fail. When the
// two disks lie close, one disk about their midpoint holding both (triangle
// inequality) is searched instead, each site in it tested for both points.
bool ClearOfGrid(const SiteGrid& g, std::int32_t u, Vec2 s, std::int32_t w, double p1x, double p1y, double p2x,
    double p2y, std::int32_t& blocker)
{
    auto clearOfDisk = [&](double cx, double cy, double r) {
        int rowLo = g.FirstRow(cy, r);
        int rowHi = g.LastRow(cy, r);
        for (int row = rowLo; row <= rowHi; row = g.NextRow(row)) {
            auto [first, last] = g.RowSlots(row, cx, cy, r * r);
            for (std::int32_t q = first; q < last; ++q) {
                std::int32_t v = g.ids[q];
                double vx = g.xs[q] - s.x;
                double vy = g.ys[q] - s.y;
                double d2 = vx * vx + vy * vy;
                // Near twins of the site are compared on every ray instead (RunReach);
                // left out here, they never name a taker the bounds do not cover.
                if (v == u || v == w || (vx == 0.0 && vy == 0.0) || d2 < kMinSeparation * kMinSeparation)
                    continue;
                double limit = RunLimit(d2);
                if (!(2.0 * (p1x * vx + p1y * vy) < limit && 2.0 * (p2x * vx + p2y * vy) < limit)) {
                    blocker = q;
                    return false;
                }
            }
        }
        return true;
    };
    auto radius = [](double px, double py) {
        return std::sqrt(px * px + py * py) * (1.0 + kMargin) + 3.0 * kRunMargin + kCellMargin;
    };
    double r1 = radius(p1x, p1y);
    double r2 = radius(p2x, p2y);
    double apart = std::sqrt((p2x - p1x) * (p2x - p1x) + (p2y - p1y) * (p2y - p1y));
    if (apart < 0.5 * std::max(r1, r2)) {
        double r = 0.5 * apart * (1.0 + kMargin) + std::max(r1, r2) + kCellMargin;
        return clearOfDisk(s.x + 0.5 * (p1x + p2x), s.y + 0.5 * (p1y + p2y), r);
    }
    return clearOfDisk(s.x + p1x, s.y + p1y, r1) && clearOfDisk(s.x + p2x, s.y + p2y, r2);
}

namespace {

    // EmptyFan's test of one site at d = (dx, dy) from the ray's site, d2 = |d|^2.
    [[gnu::always_inline]] inline bool OutOfFan(
        double dx, double dy, double d2, double rax, double ray, double rbx, double rby)
    {
        constexpr double inside2 = (2.0 * kFanReach + kDiskSlack) * (2.0 * kFanReach + kDiskSlack) + kEmptyFanError;
        constexpr double spare = 2.0 * kDiskSlack * kFanReach + kDiskSlack * kDiskSlack + kEmptyFanError;
        constexpr double scale = 2.0 * kFanReach * 1e-3;
        bool inCone = rax * dy - ray * dx >= -kCellMargin && dx * rby - dy * rbx >= -kCellMargin;
        if (inCone)
            return d2 > inside2;
        double dot = std::max(dx * rax + dy * ray, dx * rbx + dy * rby);
        // An upper bound of 2 B' d.r whichever the sign of dot (RayLength).
        double bound = scale * dot * (dot > 0.0 ? 1.0 + kFanLengthSlack : 1.0 - kFanLengthSlack);
        if (bound < d2 - spare)
            return true;
        // Else the ray meets V's bisector too far out for the candidate (CandidateReach).
        double t = 0.5 * kRayLength * d2;
        double limit = (kCandidateReach * kCandidateReach + 0.25 * d2) * (1.0 + 1e-6);
        return d2 >= 1.0 && dot > 0.0 && t * t > limit * (dot * dot);
    }

} // namespace

bool EmptyFan(const Neighbourhood& near, const SiteGrid& g, std::int32_t u, Vec2 s, double rax, double ray, double rbx,
    double rby)
{
    // The listed sites, nearest first, are those that mostly end a fan: tested
    // first, they spare the grid's search where it would fail.
    const double* xs = near.Xs();
    const double* ys = near.Ys();
    const double* d2s = near.D2s();
    // The padding after the listed columns constrains nothing.
    for (std::size_t k = 0; k < near.Columns() && near.Group(k) != -1; ++k) {
        if (!OutOfFan(xs[k], ys[k], d2s[k], rax, ray, rbx, rby))
            return false;
    }
    double chx = rbx - rax;
    double chy = rby - ray;
    double halfChord = 0.5e-3 * std::sqrt(chx * chx + chy * chy);
    double r = (kFanReach * (1.0 + halfChord) + kDiskSlack) * (1.0 + kMargin) + kCellMargin;
    double cx = s.x + 0.5e-3 * kFanReach * (rax + rbx);
    double cy = s.y + 0.5e-3 * kFanReach * (ray + rby);
    int rowHi = g.LastRow(cy, r);
    for (int row = g.FirstRow(cy, r); row <= rowHi; row = g.NextRow(row)) {
        auto [first, last] = g.RowSlots(row, cx, cy, r * r);
        for (std::int32_t q = first; q < last; ++q) {
            double dx = g.xs[q] - s.x;
            double dy = g.ys[q] - s.y;
            double d2 = dx * dx + dy * dy;
            if (g.ids[q] == u || (dx == 0.0 && dy == 0.0) || d2 < kMinSeparation * kMinSeparation
                || near.Listed(dx, dy))
                continue;
            if (!OutOfFan(dx, dy, d2, rax, ray, rbx, rby))
                return false;
        }
    }
    return true;
}

bool ClearRun(const Neighbourhood& near, const SiteGrid& g, std::int32_t u, Vec2 s, std::int32_t w, double p1x,
    double p1y, double p2x, double p2y, std::int32_t& blocker)
{
    blocker = -1;
    double reach2 = RunReach2(p1x, p1y, p2x, p2y);
    if (!near.CoversReach(reach2))
        return ClearOfGrid(g, u, s, w, p1x, p1y, p2x, p2y, blocker);
    return ClearOfList(near, w, p1x, p1y, p2x, p2y, reach2);
}

bool ClearOfList(
    const Neighbourhood& near, std::int32_t w, double p1x, double p1y, double p2x, double p2y, double reach2)
{
    return ClearOfAll(p1x, p1y, p2x, p2y, double(w), reach2, near.Xs(), near.Ys(), near.D2s(), near.Limits(),
        near.Ids(), near.ColumnsWithin(reach2));
}

void CellWitnesses::Add(std::size_t at, const SiteGrid& g, std::int32_t v, Vec2 s)
{
    double dx = g.xs[std::size_t(v)] - s.x;
    double dy = g.ys[std::size_t(v)] - s.y;
    double d2 = dx * dx + dy * dy;
    Col(kX)[at] = dx;
    Col(kY)[at] = dy;
    Col(kD2)[at] = d2;
    Col(kLimit)[at] = RunLimit(d2);
    Col(kId)[at] = double(v);
}

void CellWitnesses::Resize(std::size_t size, std::size_t kept)
{
    m_size = size;
    if (size <= m_cap)
        return;
    std::size_t cap = std::max({ size, 2 * m_cap, std::size_t(32) });
    std::vector<double> buf(cap * kColumns);
    for (int c = 0; c < kColumns; ++c)
        std::copy(Col(Column(c)), Col(Column(c)) + kept, buf.data() + std::size_t(c) * cap);
    m_buf.swap(buf);
    m_cap = cap;
}

void CellWitnesses::Build(const CellNeighbours& cells, const SiteGrid& g, std::int32_t u, std::int32_t w, Vec2 s)
{
    m_w = w;
    if (m_cells != &cells || m_u != u) {
        m_cells = &cells;
        m_u = u;
        std::span<const std::int32_t> ofU = cells.Of(u);
        m_ofU = ofU.size();
        Resize(m_ofU, 0);
        for (std::size_t k = 0; k < m_ofU; ++k)
            Add(k, g, ofU[k], s);
    }
    // Shared neighbours come twice; a test repeated changes nothing.
    std::span<const std::int32_t> ofW = cells.Of(w);
    std::size_t end = m_ofU + ofW.size();
    Resize((end + kLanes - 1) / kLanes * kLanes, m_ofU);
    std::size_t at = m_ofU;
    for (std::int32_t v : ofW) {
        if (v != u)
            Add(at++, g, v, s);
    }
    for (; at < m_size; ++at) {
        Col(kX)[at] = 0.0;
        Col(kY)[at] = 0.0;
        Col(kD2)[at] = std::numeric_limits<double>::infinity();
        Col(kLimit)[at] = std::numeric_limits<double>::infinity();
        Col(kId)[at] = -1.0;
    }
}

bool CellWitnesses::Clear(double p1x, double p1y, double p2x, double p2y) const
{
    // Every witness is tested, however far: the reach only ever leaves out more.
    return ClearOfAll(p1x, p1y, p2x, p2y, double(m_w), std::numeric_limits<double>::max(), Col(kX), Col(kY), Col(kD2),
        Col(kLimit), Col(kId), m_size);
}

int CellWitnesses::GuessRunEnd(
    const EdgeRec& c, Vec2 s, const double* xs, const double* ys, int k, std::int32_t& next) const
{
    next = -1;
    auto [ax, ay, dx, dy] = LineOf(c, s);
    bool up = ax * dy - ay * dx > 0.0;
    double t = ClearUntil(up, ax, ay, dx, dy, double(m_w), Col(kX), Col(kY), Col(kLimit), Col(kId), m_size, next);
    return LastRayBefore(ax + t * dx, ay + t * dy, xs, ys, k);
}

int GuessRunEnd(const EdgeRec& c, Vec2 s, std::int32_t w, const Neighbourhood& near, const double* xs, const double* ys,
    int k, double px, double py, std::int32_t& next, bool& beyondList)
{
    next = -1;
    beyondList = !near.Reaches(px, py);
    auto [ax, ay, dx, dy] = LineOf(c, s);
    // Rays turn counter-clockwise; along c that is increasing tc when A x D > 0.
    bool up = ax * dy - ay * dx > 0.0;
    double t = ClearUntil(
        up, ax, ay, dx, dy, double(w), near.Xs(), near.Ys(), near.Limits(), near.Ids(), near.Columns(), next);
    if (near.Reaches(px, py)) {
        // Then stay where the list alone can check it: inside the circle of
        // radius Reach, which c's line leaves at the root.
        double r = near.Reach();
        double aa = dx * dx + dy * dy;
        double bb = ax * dx + ay * dy;
        double cc = ax * ax + ay * ay - r * r;
        double disc = bb * bb - aa * cc;
        if (!(disc > 0.0))
            return k;
        double root = up ? (-bb + std::sqrt(disc)) / aa : (-bb - std::sqrt(disc)) / aa;
        if (up ? root < t : root > t) {
            t = root;
            next = -1;
            beyondList = true;
        }
    }
    return LastRayBefore(ax + t * dx, ay + t * dy, xs, ys, k);
}

namespace {

    // atan2 to within 2e-5 radians, about a thousandth of a ray step: a guess
    // that this puts a ray too far costs one failed proof, about once in a
    // thousand guesses, and each step of a longer polynomial costs every guess.
    // Abramowitz and Stegun's 4.4.47 on [0, 1] (error 1e-5), unfolded by octant.
    double RoughAngle(double y, double x)
    {
        double ax = std::fabs(x);
        double ay = std::fabs(y);
        double hi = std::max(ax, ay);
        if (!(hi > 0.0))
            return 0.0;
        double a = std::min(ax, ay) / hi;
        double s = a * a;
        double p = 0.0208351;
        for (double c : { -0.0851330, 0.1801410, -0.3302995, 0.9998660 })
            p = p * s + c;
        double r = a * p;
        if (ay > ax)
            r = 1.5707963267948966 - r;
        if (x < 0.0)
            r = 3.141592653589793 - r;
        return y < 0.0 ? -r : r;
    }

} // namespace

// The last ray j <= k + kLongestRun with the point q (relative to the site) still
// counter-clockwise of it: the rays turn by kRayStep each, to far better than a
// ray's width here.
int LastRayBefore(double qx, double qy, const double* xs, const double* ys, int k)
{
    double rx = xs[std::size_t(k) * kGroup];
    double ry = ys[std::size_t(k) * kGroup];
    double angle = RoughAngle(rx * qy - ry * qx, rx * qx + ry * qy);
    if (!(angle > 0.0))
        return k;
    double steps = std::min(angle / kRayStep, double(kLongestRun));
    return std::min(k + int(steps), kRaysPerSite - 1);
}

int GuessBeforeBlocker(
    const EdgeRec& c, Vec2 s, const SiteGrid& g, std::int32_t blocker, const double* xs, const double* ys, int k)
{
    auto [ax, ay, dx, dy] = LineOf(c, s);
    double vx = g.xs[blocker] - s.x;
    double vy = g.ys[blocker] - s.y;
    double d2 = vx * vx + vy * vy;
    double limit = RunLimit(d2);
    // Along c, 2 P(t).v = a + t b reaches the blocker's limit at t.
    double a = 2.0 * (ax * vx + ay * vy);
    double b = 2.0 * (dx * vx + dy * vy);
    double t = (limit - a) / b;
    if (!std::isfinite(t))
        return k;
    return LastRayBefore(ax + t * dx, ay + t * dy, xs, ys, k);
}

} // namespace rays
