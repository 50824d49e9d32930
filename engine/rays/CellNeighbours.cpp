#include "engine/rays/CellNeighbours.h"

#include "engine/rays/Bounds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace rays {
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
    // Delaunay by flips. Triangle t has vertices v[0 .. 2] counter-clockwise and,
    // across the edge opposite v[i], the edge n[i] of its neighbour (-1 outside
    // the frame), an edge being named 4 u + j for the edge opposite vertex j of
    // triangle u: a flip then finds and relinks the far side without a search.
    class Triangulation {
    public:
        explicit Triangulation(std::size_t points)
        {
            m_p.reserve(points + 3);
            // Each point adds two triangles.
            m_t.resize(2 * points + 1);
            // The triangles left to legalize: three or four after a split, and
            // each flip takes one and leaves two while it raises the new point's
            // degree, which is below the points + 3 vertices.
            m_stack.resize(points + 8);
            m_p.push_back({ -std::int64_t(kFrameCoord), -std::int64_t(kFrameCoord / 2) });
            m_p.push_back({ std::int64_t(kFrameCoord), -std::int64_t(kFrameCoord / 2) });
            m_p.push_back({ 0, std::int64_t(kFrameCoord) });
            m_t[0] = { { 0, 1, 2 }, { -1, -1, -1 } };
        }

        // Frame vertices are 0, 1, 2; point k is vertex k + 3. False, leaving the
        // triangulation unusable, for a point equal to one inserted before (or
        // a walk that does not end).
        bool Insert(Point p)
        {
            std::int64_t sides[3];
            std::int32_t t = Locate(p, sides);
            if (t < 0)
                return false;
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
            while (m_top > 0)
                Legalize(m_stack[--m_top]);
            return true;
        }

        // Each neighbour of each point once, named by `names` (point k is
        // names[k]): every edge is counter-clockwise in exactly one of its two
        // triangles.
        void Neighbours(const std::vector<std::int32_t>& names, CutLists<std::int32_t>& of) const
        {
            of.Reset(names.size());
            auto each = [&](auto&& f) {
                for (std::int32_t k = 0; k < m_made; ++k) {
                    const Tri& t = m_t[std::size_t(k)];
                    std::int32_t a = t.v[0], b = t.v[1], c = t.v[2];
                    if (a >= 3 && b >= 3)
                        f(names[std::size_t(a - 3)], names[std::size_t(b - 3)]);
                    if (b >= 3 && c >= 3)
                        f(names[std::size_t(b - 3)], names[std::size_t(c - 3)]);
                    if (c >= 3 && a >= 3)
                        f(names[std::size_t(c - 3)], names[std::size_t(a - 3)]);
                }
            };
            each([&](std::int32_t a, std::int32_t) { of.Count(a); });
            of.Close();
            each([&](std::int32_t a, std::int32_t b) { of.Place(a, b); });
        }

    private:
        struct Tri {
            std::int32_t v[3];
            std::int32_t n[3];
        };
        static std::int32_t Edge(std::int32_t t, int i) { return 4 * t + i; }
        static int Next(int i) { return i == 2 ? 0 : i + 1; }
        static int Prev(int i) { return i == 0 ? 2 : i - 1; }

        // The far side of edge e, when there is one, now sees edge `to`.
        void Link(std::int32_t e, std::int32_t to)
        {
            if (e >= 0)
                m_t[std::size_t(e >> 2)].n[e & 3] = to;
        }
        std::int32_t NewTri() { return m_made++; }

        // The triangle that holds p, inside or on an edge: a walk toward it from
        // the last triangle made, which ends in a Delaunay triangulation.
        // sides[i] is p's orientation against the edge opposite vertex i; the
        // edge the walk came in by has p strictly on its inner side. In a
        // Delaunay triangulation the walk enters no triangle twice; a longer
        // one means a broken triangulation, and -1 leaves it unusable.
        std::int32_t Locate(Point p, std::int64_t sides[3])
        {
            std::int32_t t = m_last;
            int from = -1;
            for (std::int32_t steps = 0; steps <= m_made; ++steps) {
                const Tri& tri = m_t[std::size_t(t)];
                int i = 0;
                for (; i < 3; ++i) {
                    if (i == from) {
                        sides[i] = 1;
                        continue;
                    }
                    sides[i] = Orient(m_p[std::size_t(tri.v[Next(i)])], m_p[std::size_t(tri.v[Prev(i)])], p);
                    if (sides[i] < 0)
                        break;
                }
                if (i == 3)
                    return t;
                std::int32_t e = tri.n[i];
                t = e >> 2;
                from = e & 3;
            }
            return -1;
        }

        // p strictly inside t = (a, b, c): three triangles (p, a, b), (p, b, c), (p, c, a).
        void Split(std::int32_t t, std::int32_t p)
        {
            std::int32_t t1 = NewTri();
            std::int32_t t2 = NewTri();
            Tri old = m_t[std::size_t(t)];
            std::int32_t a = old.v[0], b = old.v[1], c = old.v[2];
            std::int32_t na = old.n[0], nb = old.n[1], nc = old.n[2];
            m_t[std::size_t(t)] = { { p, a, b }, { nc, Edge(t1, 2), Edge(t2, 1) } };
            m_t[std::size_t(t1)] = { { p, b, c }, { na, Edge(t2, 2), Edge(t, 1) } };
            m_t[std::size_t(t2)] = { { p, c, a }, { nb, Edge(t, 2), Edge(t1, 1) } };
            Link(na, Edge(t1, 0));
            Link(nb, Edge(t2, 0));
            Link(nc, Edge(t, 0));
            Push(t, t1, t2);
        }

        // p on the edge of t opposite vertex i, shared with triangle u: four
        // triangles about p.
        void SplitEdge(std::int32_t t, int i, std::int32_t p)
        {
            std::int32_t t1 = NewTri();
            std::int32_t u1 = NewTri();
            Tri old = m_t[std::size_t(t)];
            std::int32_t a = old.v[i], b = old.v[Next(i)], c = old.v[Prev(i)];
            std::int32_t tb = old.n[Next(i)], tc = old.n[Prev(i)];
            // u is (d, c, b) counter-clockwise; p lies inside the frame, so u exists.
            std::int32_t u = old.n[i] >> 2;
            int j = old.n[i] & 3;
            Tri far = m_t[std::size_t(u)];
            std::int32_t d = far.v[j];
            std::int32_t ub = far.n[Prev(j)], uc = far.n[Next(j)];
            // t = (p, a, b), t1 = (p, c, a), u = (p, d, c), u1 = (p, b, d).
            m_t[std::size_t(t)] = { { p, a, b }, { tc, Edge(u1, 2), Edge(t1, 1) } };
            m_t[std::size_t(t1)] = { { p, c, a }, { tb, Edge(t, 2), Edge(u, 1) } };
            m_t[std::size_t(u)] = { { p, d, c }, { ub, Edge(t1, 2), Edge(u1, 1) } };
            m_t[std::size_t(u1)] = { { p, b, d }, { uc, Edge(u, 2), Edge(t, 1) } };
            Link(tc, Edge(t, 0));
            Link(tb, Edge(t1, 0));
            Link(ub, Edge(u, 0));
            Link(uc, Edge(u1, 0));
            Push(t, t1, u);
            m_stack[m_top++] = u1;
            m_last = t;
        }

        void Push(std::int32_t t0, std::int32_t t1, std::int32_t t2)
        {
            m_stack[m_top++] = t0;
            m_stack[m_top++] = t1;
            m_stack[m_top++] = t2;
            m_last = t0;
        }

        // Triangle t has the new point at vertex 0: flips its opposite edge when
        // the triangle across it has its far vertex inside t's circle.
        void Legalize(std::int32_t t)
        {
            Tri& tri = m_t[std::size_t(t)];
            std::int32_t e = tri.n[0];
            if (e < 0)
                return;
            std::int32_t o = e >> 2;
            int j = e & 3;
            Tri& far = m_t[std::size_t(o)];
            std::int32_t p = tri.v[0], b = tri.v[1], c = tri.v[2];
            std::int32_t q = far.v[j];
            bool framed = std::min({ b, c, q }) < 3;
            if (!InCircle(m_p[std::size_t(p)], m_p[std::size_t(b)], m_p[std::size_t(c)], m_p[std::size_t(q)], framed))
                return;
            // t = (p, b, c) and o = (q, c, b) become t = (p, b, q) and o = (p, q, c).
            std::int32_t tb = tri.n[1], tc = tri.n[2];
            std::int32_t oc = far.n[Next(j)], ob = far.n[Prev(j)];
            tri = { { p, b, q }, { oc, Edge(o, 2), tc } };
            far = { { p, q, c }, { ob, tb, Edge(t, 1) } };
            Link(oc, Edge(t, 0));
            Link(ob, Edge(o, 0));
            Link(tb, Edge(o, 1));
            m_stack[m_top++] = t;
            m_stack[m_top++] = o;
        }

        std::vector<Point> m_p;
        std::vector<Tri> m_t;
        std::vector<std::int32_t> m_stack;
        std::size_t m_top { 0 };
        std::int32_t m_made { 1 };
        std::int32_t m_last { 0 };
    };

    bool Integral(double v) { return std::floor(v) == v; }

    // One level of a Hilbert curve: in a square turned by `state`, the quadrant
    // whose bits are (x, y) is the curve's `digit`-th, and the curve inside it is
    // turned by `next`. A state is what the levels above did to the remaining
    // bits: 0 nothing, 1 swapped x and y, 2 swapped and flipped both, 3 flipped both.
    struct HilbertStep {
        std::uint8_t digit;
        std::uint8_t next;
    };
    constexpr std::array<HilbertStep, 16> kHilbert = [] {
        auto turn = [](int state, int x, int y) {
            int tx = state == 0 ? x : state == 1 ? y : state == 2 ? 1 - y : 1 - x;
            int ty = state == 0 ? y : state == 1 ? x : state == 2 ? 1 - x : 1 - y;
            return std::pair { tx, ty };
        };
        std::array<HilbertStep, 16> steps {};
        for (int state = 0; state < 4; ++state) {
            for (int q = 0; q < 4; ++q) {
                auto [rx, ry] = turn(state, q >> 1, q & 1);
                // Turn the quadrant so that the curve inside it starts where it enters.
                int op = ry != 0 ? 0 : rx == 1 ? 2 : 1;
                int next = 0;
                for (int cand = 0; cand < 4; ++cand) {
                    bool same = true;
                    for (int v = 0; v < 4; ++v) {
                        auto [ax, ay] = turn(state, v >> 1, v & 1);
                        same = same && turn(cand, v >> 1, v & 1) == turn(op, ax, ay);
                    }
                    if (same)
                        next = cand;
                }
                steps[std::size_t(4 * state + q)] = { std::uint8_t((3 * rx) ^ ry), std::uint8_t(next) };
            }
        }
        return steps;
    }();

    // Two levels at once: the bits (x1 x0, y1 y0) as the levels above and below.
    constexpr std::array<HilbertStep, 64> kHilbert2 = [] {
        std::array<HilbertStep, 64> steps {};
        for (int state = 0; state < 4; ++state) {
            for (int x = 0; x < 4; ++x) {
                for (int y = 0; y < 4; ++y) {
                    HilbertStep hi = kHilbert[std::size_t(4 * state + ((x >> 1) << 1 | (y >> 1)))];
                    HilbertStep lo = kHilbert[std::size_t(4 * hi.next + ((x & 1) << 1 | (y & 1)))];
                    steps[std::size_t(16 * state + (x << 2 | y))] = { std::uint8_t(hi.digit << 2 | lo.digit), lo.next };
                }
            }
        }
        return steps;
    }();

    // The position of cell (x, y) along a Hilbert curve through a square of
    // 2^bits cells a side (the grid has at most about 4096 cells a side, so it
    // fits 26 bits): cells near on the curve are near on the plane, so points
    // inserted in its order land near the last one.
    std::uint32_t HilbertIndex(std::uint32_t x, std::uint32_t y, int bits)
    {
        std::uint32_t d = 0;
        unsigned state = 0;
        int level = bits;
        if (level % 2 != 0) {
            --level;
            HilbertStep step = kHilbert[4 * state + (((x >> level) & 1) << 1 | ((y >> level) & 1))];
            d = step.digit;
            state = step.next;
        }
        while (level > 0) {
            level -= 2;
            HilbertStep step = kHilbert2[16 * state + (((x >> level) & 3) << 2 | ((y >> level) & 3))];
            d = d << 4 | step.digit;
            state = step.next;
        }
        return d;
    }

    // Insertion in rounds, each along the curve (a biased randomised order):
    // about half of the groups, chosen by a hash of their index, go in the last
    // round, a quarter in the one before, and so on. Inserted along the curve
    // alone, a dense cluster is filled one thin strip after another, and each
    // point then flips many long triangles; a coarse round first keeps the
    // triangles round. The hash is fixed, so the order is the same on every run.
    constexpr int kRounds = 5;
    int RoundOf(std::uint32_t group)
    {
        std::uint32_t h = group * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return std::min(std::countr_zero(h | 0x80000000u), kRounds);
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
    // In rounds along a Hilbert curve through the grid's cells, so that each
    // point is inserted near the last; each group's own cell places it, so that
    // the empty cells between clusters cost nothing.
    int bits = 1;
    while ((1 << bits) < std::max(g.nx, g.ny))
        ++bits;
    std::vector<std::uint64_t> keyed(groups);
    for (std::size_t p = 0; p < groups; ++p) {
        int col = g.CellX(g.xs[p]);
        int row = g.CellY(g.ys[p]);
        std::uint64_t round = std::uint64_t(kRounds - RoundOf(std::uint32_t(p)));
        std::uint64_t along = HilbertIndex(std::uint32_t(col), std::uint32_t(row), bits);
        keyed[p] = round << 58 | along << 32 | std::uint32_t(p);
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
