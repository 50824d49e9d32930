#include "engine/rays/CellNeighbours.h"

#include "engine/rays/Bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace rays {
long gTri[4];
namespace {

    // GCC's 128-bit integer, on every target the program is built for.
    __extension__ typedef __int128 Wide;

    struct Point {
        std::int64_t x;
        std::int64_t y;
    };

    // Twice the signed area of a, b, c: positive when they turn counter-clockwise.
    // Exact: coordinates within the frame differ by at most 2^18 (CellTriangulation).
    std::int64_t Orient(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

    // True when d lies strictly inside the circle through a, b, c
    // (counter-clockwise). Exact (CellTriangulation): the lifts and crosses fit
    // in 64 bits and their products in 128; without a frame corner the whole
    // sum is below 2^60.
    bool InCircle(Point a, Point b, Point c, Point d, bool framed)
    {
        std::int64_t adx = a.x - d.x, ady = a.y - d.y;
        std::int64_t bdx = b.x - d.x, bdy = b.y - d.y;
        std::int64_t cdx = c.x - d.x, cdy = c.y - d.y;
        std::int64_t al = adx * adx + ady * ady;
        std::int64_t bl = bdx * bdx + bdy * bdy;
        std::int64_t cl = cdx * cdx + cdy * cdy;
        std::int64_t ab = adx * bdy - bdx * ady;
        std::int64_t bc = bdx * cdy - cdx * bdy;
        std::int64_t ca = cdx * ady - adx * cdy;
        if (!framed)
            return al * bc + bl * ca + cl * ab > 0;
        return Wide(al) * bc + Wide(bl) * ca + Wide(cl) * ab > 0;
    }

    // A triangulation grown one point at a time inside a frame triangle, kept
    // Delaunay by flips. Triangle t has vertices v[3t .. 3t + 2] counter-clockwise
    // and, across the edge opposite v[3t + i], the triangle n[3t + i] (-1 outside
    // the frame).
    class Triangulation {
    public:
        explicit Triangulation(std::size_t points)
        {
            m_p.reserve(points + 3);
            m_v.reserve(6 * points + 12);
            m_n.reserve(6 * points + 12);
            m_p.push_back({ -std::int64_t(kFrameCoord), -std::int64_t(kFrameCoord / 2) });
            m_p.push_back({ std::int64_t(kFrameCoord), -std::int64_t(kFrameCoord / 2) });
            m_p.push_back({ 0, std::int64_t(kFrameCoord) });
            Add(0, 1, 2, -1, -1, -1);
        }

        // Frame vertices are 0, 1, 2; point k is vertex k + 3. False, leaving the
        // triangulation unusable, for a point equal to one inserted before.
        bool Insert(Point p)
        {
            std::int64_t sides[3];
            std::int32_t t = Locate(p, sides);
            int on = -1, zeros = 0;
            for (int i = 0; i < 3; ++i) {
                if (sides[i] == 0) {
                    on = i;
                    ++zeros;
                }
            }
            if (zeros > 1)
                return false;
            std::int32_t id = std::int32_t(m_p.size());
            m_p.push_back(p);
            if (on == -1)
                Split(t, id);
            else
                SplitEdge(t, on, id);
            while (!m_stack.empty()) {
                std::int32_t s = m_stack.back();
                m_stack.pop_back();
                Legalize(s);
            }
            return true;
        }

        // Each neighbour of each point once, named by `names` (point k is
        // names[k]): every edge is counter-clockwise in exactly one of its two
        // triangles.
        void Neighbours(const std::vector<std::int32_t>& names, CutLists<std::int32_t>& of) const
        {
            of.Reset(names.size());
            auto each = [&](auto&& f) {
                for (std::size_t k = 0; k < m_v.size(); k += 3) {
                    for (std::size_t i = 0; i < 3; ++i) {
                        std::int32_t a = m_v[k + i];
                        std::int32_t b = m_v[k + (i + 1) % 3];
                        if (a >= 3 && b >= 3)
                            f(names[std::size_t(a - 3)], names[std::size_t(b - 3)]);
                    }
                }
            };
            each([&](std::int32_t a, std::int32_t) { of.Count(a); });
            of.Close();
            each([&](std::int32_t a, std::int32_t b) { of.Place(a, b); });
        }

    private:
        // Corner i of a triangle, i up to 5, without a division.
        static std::size_t Slot(std::int32_t t, int i)
        {
            static constexpr int kMod3[6] = { 0, 1, 2, 0, 1, 2 };
            return std::size_t(3 * t + kMod3[i]);
        }
        Point P(std::int32_t t, int i) const { return m_p[std::size_t(m_v[Slot(t, i)])]; }
        std::int32_t& V(std::int32_t t, int i) { return m_v[Slot(t, i)]; }
        std::int32_t& N(std::int32_t t, int i) { return m_n[Slot(t, i)]; }

        std::int32_t Add(
            std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t na, std::int32_t nb, std::int32_t nc)
        {
            std::int32_t t = std::int32_t(m_v.size() / 3);
            for (std::int32_t v : { a, b, c })
                m_v.push_back(v);
            for (std::int32_t n : { na, nb, nc })
                m_n.push_back(n);
            return t;
        }
        void Set(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t na, std::int32_t nb,
            std::int32_t nc)
        {
            V(t, 0) = a, V(t, 1) = b, V(t, 2) = c;
            N(t, 0) = na, N(t, 1) = nb, N(t, 2) = nc;
        }
        // The neighbour t of triangle o becomes u.
        void Relink(std::int32_t o, std::int32_t t, std::int32_t u)
        {
            if (o == -1)
                return;
            for (int i = 0; i < 3; ++i) {
                if (N(o, i) == t)
                    N(o, i) = u;
            }
        }

        // The triangle that holds p, inside or on an edge: a walk toward it from
        // the last triangle made, which ends in a Delaunay triangulation.
        // sides[i] is p's orientation against the edge opposite vertex i.
        std::int32_t Locate(Point p, std::int64_t sides[3])
        {
            std::int32_t t = m_last;
            for (;;) {
                ++gTri[0];
                int i = 0;
                for (; i < 3; ++i) {
                    sides[i] = Orient(P(t, i + 1), P(t, i + 2), p);
                    if (sides[i] < 0)
                        break;
                }
                if (i == 3)
                    return t;
                t = N(t, i);
            }
        }

        // p strictly inside t = (a, b, c): three triangles (p, a, b), (p, b, c), (p, c, a).
        void Split(std::int32_t t, std::int32_t p)
        {
            std::int32_t a = V(t, 0), b = V(t, 1), c = V(t, 2);
            std::int32_t na = N(t, 0), nb = N(t, 1), nc = N(t, 2);
            std::int32_t t1 = std::int32_t(m_v.size() / 3);
            std::int32_t t2 = t1 + 1;
            Set(t, p, a, b, nc, t1, t2);
            Add(p, b, c, na, t2, t);
            Add(p, c, a, nb, t, t1);
            Relink(na, t, t1);
            Relink(nb, t, t2);
            Push(t, t1, t2);
        }

        // p on the edge of t opposite vertex i, shared with triangle u: four
        // triangles about p.
        void SplitEdge(std::int32_t t, int i, std::int32_t p)
        {
            std::int32_t a = V(t, i), b = V(t, i + 1), c = V(t, i + 2);
            std::int32_t tb = N(t, i + 1), tc = N(t, i + 2);
            std::int32_t u = N(t, i);
            int j = 0;
            while (N(u, j) != t)
                ++j;
            // u is (d, c, b) counter-clockwise.
            std::int32_t d = V(u, j);
            std::int32_t ub = N(u, j + 2), uc = N(u, j + 1);
            std::int32_t t1 = std::int32_t(m_v.size() / 3);
            std::int32_t u1 = t1 + 1;
            // t = (p, a, b), t1 = (p, c, a), u = (p, d, c), u1 = (p, b, d).
            Set(t, p, a, b, tc, u1, t1);
            Add(p, c, a, tb, t, u);
            Set(u, p, d, c, ub, t1, u1);
            Add(p, b, d, uc, u, t);
            Relink(tb, t, t1);
            Relink(uc, u, u1);
            Push(t, t1, u);
            m_stack.push_back(u1);
            m_last = t;
        }

        void Push(std::int32_t t0, std::int32_t t1, std::int32_t t2)
        {
            m_stack.push_back(t0);
            m_stack.push_back(t1);
            m_stack.push_back(t2);
            m_last = t0;
        }

        // Triangle t has the new point at vertex 0: flips its opposite edge when
        // the triangle across it has its far vertex inside t's circle.
        void Legalize(std::int32_t t)
        {
            std::int32_t o = N(t, 0);
            if (o == -1)
                return;
            int j = 0;
            while (N(o, j) != t)
                ++j;
            std::int32_t q = V(o, j);
            ++gTri[1];
            bool framed = V(t, 1) < 3 || V(t, 2) < 3 || q < 3;
            if (!InCircle(P(t, 0), P(t, 1), P(t, 2), m_p[std::size_t(q)], framed))
                return;
            ++gTri[2];
            // t = (p, b, c) and o = (q, c, b) become t = (p, b, q) and o = (p, q, c).
            std::int32_t p = V(t, 0), b = V(t, 1), c = V(t, 2);
            std::int32_t tb = N(t, 1), tc = N(t, 2);
            std::int32_t oc = N(o, j + 1), ob = N(o, j + 2);
            Set(t, p, b, q, oc, o, tc);
            Set(o, p, q, c, ob, tb, t);
            Relink(oc, o, t);
            Relink(tb, t, o);
            m_stack.push_back(t);
            m_stack.push_back(o);
        }

        std::vector<Point> m_p;
        std::vector<std::int32_t> m_v;
        std::vector<std::int32_t> m_n;
        std::vector<std::int32_t> m_stack;
        std::int32_t m_last { 0 };
    };

    bool Integral(double v) { return std::floor(v) == v; }

    // The position of cell (x, y) along a Hilbert curve through a square of
    // 2^bits cells a side (the grid has at most about 4096 cells a side, so it
    // fits 32 bits): cells near on the curve are near on the plane, so points
    // inserted in its order land near the last one, and fewer triangles are
    // flipped than when whole rows are inserted one after another.
    std::uint32_t HilbertIndex(std::uint32_t x, std::uint32_t y, int bits)
    {
        std::uint32_t d = 0;
        for (std::uint32_t s = std::uint32_t(1) << (bits - 1); s > 0; s >>= 1) {
            std::uint32_t rx = (x & s) != 0 ? 1 : 0;
            std::uint32_t ry = (y & s) != 0 ? 1 : 0;
            d += s * s * ((3 * rx) ^ ry);
            // Turn the quadrant so that the curve inside it starts where it enters.
            if (ry == 0) {
                if (rx == 1) {
                    x = s - 1 - x;
                    y = s - 1 - y;
                }
                std::swap(x, y);
            }
        }
        return d;
    }

} // namespace

CellNeighbours::CellNeighbours(const SiteGrid& g)
{
    std::size_t groups = g.xs.size();
    for (std::size_t k = 0; k < groups; ++k) {
        if (!Integral(g.xs[k]) || !Integral(g.ys[k]))
            return;
    }
    Triangulation tri(groups);
    // Along a Hilbert curve through the grid's cells, so that each point is
    // inserted near the last; each group's own cell places it, so that the empty
    // cells between clusters cost nothing.
    int bits = 1;
    while ((1 << bits) < std::max(g.nx, g.ny))
        ++bits;
    std::vector<std::uint64_t> keyed(groups);
    for (std::size_t p = 0; p < groups; ++p) {
        int col = g.CellX(g.xs[p]);
        int row = g.CellY(g.ys[p]);
        keyed[p] = std::uint64_t(HilbertIndex(std::uint32_t(col), std::uint32_t(row), bits)) << 32 | std::uint32_t(p);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::int32_t> order;
    order.reserve(groups);
    for (std::uint64_t k : keyed)
        order.push_back(std::int32_t(k & 0xffffffffu));
    // Vertex k + 3 of the triangulation is the k-th inserted; map back to groups.
    // -0 and 0 are groups of their own but one point here: such an input keeps
    // to the searches by distance.
    for (std::int32_t p : order) {
        if (!tri.Insert({ std::int64_t(g.xs[std::size_t(p)]), std::int64_t(g.ys[std::size_t(p)]) }))
            return;
    }
    tri.Neighbours(order, m_of);
    m_exact = true;
}

} // namespace rays
