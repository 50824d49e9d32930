// The vertex finder: the crossings of every pair of kept edges, in pair order,
// with the pair test's own arithmetic, but without looking at every pair.
//
// Only pairs that could pass the test are tested; every other pair is proved to
// fail it, and a pair whose result is already known is not tested again.
//
// Copies. The test reads nothing of an edge but the bits of its ends, so edges
// whose ends are the same bits in the same order ("a unit") pass or fail with
// every other edge alike and give the same crossing. Two edges of one unit, or of
// a unit and its reverse (the same ends swapped; together "a shape"), never pass:
// their directions are equal or exact negatives (a rounded difference negates
// exactly), so the two products of den are equal or both negated, and den is 0
// as long as they are finite, which they are for tame edges (below), the only
// ones grouped so.
// Repeated sites make such copies by the hundred, so the finder indexes shapes,
// not edges, tests a unit's possible partners once for all its members, and lists
// for each member only the crossings that pass.
//
// The crossing bound. The proof that a left-out pair fails needs edges whose
// coordinates are finite and at most kCoordinateBound in size and whose direction
// is zero or not tiny (kShortestDirection); an edge that is not like that ("wild")
// is tested against every other edge. Take two such edges with starts A1, A2,
// directions d1, d2 and start difference g as the test computes them (each a
// rounded difference), and read the second edge as starting at A2' = A1 + g, at
// most u |g| from A2 (u = 2^-53). The test's den, t's and u's numerators are each
// a product difference, so each is within 3u P + 4 eta of its exact value, P the
// sum of the products' magnitudes and eta = 2^-1075 for underflow. If the test
// passes, the point P' = A1 + (t num / den) d1 lies on the first edge (t's
// quotient rounds into [0, 1], so the exact one is in [-2^-1074, 1 + u]), and
//   cross(P' - A2', d2) = (t num' - t num) + t (den - den'),
// so P' lies within kLineSlack of the second edge's line. The same holds for the
// point on the second edge and the first line. Then either
//   - the lines meet at an angle theta with sin theta >= kGridSine: both points
//     lie within kLineSlack / kGridSine of where the lines meet, so the two edges
//     come within 2 kLineSlack / kGridSine + 2 kEndShift of each other: they share
//     a cell of the grid below, whose cells every edge enters within kCellMargin
//     of itself; or
//   - sin theta < kGridSine: the lines are nearly parallel, and nearly the same
//     line (within kAngleSlack and OffsetSlack), which the line index finds.
#include "engine/VertexFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <vector>

using namespace vertexfinder;

namespace {

std::int32_t Count(std::size_t size) { return static_cast<std::int32_t>(size); }

// The finder's indexes come out of one arena per call (Finder below): one block
// of memory, touched once, instead of dozens of allocations that the allocator
// hands back to the system and faults in again on the next call.
using Arena = std::pmr::memory_resource;
template <class T> using Scratch = std::pmr::vector<T>;

// The crossing of edges i < j as the plain pair test computes it, when both
// parameters lie in [0, 1].
bool Crossing(const EdgeRec& e1, const EdgeRec& e2, Vec2& at)
{
    Vec2 a1 = e1.a;
    Vec2 b1 = e1.b;
    Vec2 a2 = e2.a;
    Vec2 b2 = e2.b;
    double d1x = b1.x - a1.x;
    double d1y = b1.y - a1.y;
    double d2x = b2.x - a2.x;
    double d2y = b2.y - a2.y;
    double den = d2y * d1x - d1y * d2x;
    if (den == 0.0)
        return false;
    double gx = a2.x - a1.x;
    double gy = a2.y - a1.y;
    double tNum = gx * d2y - gy * d2x;
    double uNum = gx * d1y - gy * d1x;
    // A numerator more than twice den in size rounds to a quotient of at least 2
    // in size (rounding never crosses the double 2), which fails one of the
    // tests; with a NaN or an infinity the comparison is false and the quotients
    // are taken as the plain test takes them.
    if (std::fabs(tNum) > 2.0 * std::fabs(den) || std::fabs(uNum) > 2.0 * std::fabs(den))
        return false;
    double t = tNum / den;
    double u = uNum / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    at = { d1x * t + a1.x, d1y * t + a1.y };
    return true;
}

struct Box {
    double x0, y0, x1, y1;
};

enum class Kind { Tame, Point, Wild };

// Point: a tame edge of direction zero. Its den with any finite edge is 0, so only
// the wild edges need to meet it.
Kind KindOf(const EdgeRec& e)
{
    double c[] = { e.a.x, e.a.y, e.b.x, e.b.y };
    for (double v : c) {
        if (!(std::fabs(v) <= kCoordinateBound))
            return Kind::Wild;
    }
    double dx = std::fabs(e.b.x - e.a.x);
    double dy = std::fabs(e.b.y - e.a.y);
    if (dx == 0.0 && dy == 0.0)
        return Kind::Point;
    if (dx < kShortestDirection && dy < kShortestDirection)
        return Kind::Wild;
    return Kind::Tame;
}

Box BoxOf(const EdgeRec& e)
{
    return { std::min(e.a.x, e.b.x), std::min(e.a.y, e.b.y), std::max(e.a.x, e.b.x), std::max(e.a.y, e.b.y) };
}

// The boxes of two edges whose pair can pass are at most 2 kCellMargin apart.
// Without branches: in a crowded cell the outcome is a coin toss.
bool Near(const Box& p, const Box& q)
{
    constexpr double gap = 2.0 * kCellMargin;
    return (p.x0 <= q.x1 + gap) & (q.x0 <= p.x1 + gap) & (p.y0 <= q.y1 + gap) & (q.y0 <= p.y1 + gap);
}

// A list of lists of indices: list i is items[start[i]] up to items[start[i + 1]].
class Lists {
public:
    explicit Lists(Arena* arena)
        : m_start(arena)
        , m_fill(arena)
        , m_items(arena)
    {
    }

    // Lists of the given lengths, to be filled with Fill in order within each list.
    void Size(const Scratch<std::int32_t>& lengths)
    {
        m_start.assign(lengths.size() + 1, 0);
        for (std::size_t i = 0; i < lengths.size(); ++i)
            m_start[i + 1] = m_start[i] + lengths[i];
        m_fill.assign(m_start.begin(), m_start.end() - 1);
        m_items.resize(std::size_t(m_start.back()));
    }
    void Fill(std::int32_t list, std::int32_t item) { m_items[std::size_t(m_fill[std::size_t(list)]++)] = item; }
    const std::int32_t* begin(std::int32_t list) const { return m_items.data() + m_start[std::size_t(list)]; }
    const std::int32_t* end(std::int32_t list) const { return m_items.data() + m_start[std::size_t(list) + 1]; }

private:
    Scratch<std::int32_t> m_start;
    Scratch<std::int32_t> m_fill;
    Scratch<std::int32_t> m_items;
};

// The shapes one query gathers, in room that only grows, so that taking a shape
// by arithmetic (Put) needs neither a branch nor clearing.
class Gathered {
public:
    void Clear() { m_size = 0; }
    // Room for `more` further shapes.
    void Reserve(std::size_t more)
    {
        if (m_room.size() < m_size + more)
            m_room.resize(2 * (m_size + more));
    }
    // Writes v into the next place and keeps it when keep is true.
    void Put(std::int32_t v, bool keep)
    {
        m_room[m_size] = v;
        m_size += std::size_t(keep);
    }
    void Push(std::int32_t v)
    {
        Reserve(1);
        m_room[m_size++] = v;
    }
    const std::int32_t* begin() const { return m_room.data(); }
    const std::int32_t* end() const { return m_room.data() + m_size; }

private:
    std::vector<std::int32_t> m_room;
    std::size_t m_size { 0 };
};

// The tame edges by unit and shape (top of the file). Shapes are numbered in the
// order of their first edge, units too; a shape has a forward unit (its first
// edge's order of ends) and may have a reverse one.
class Shapes {
public:
    Shapes(const std::vector<EdgeRec>& edges, const Scratch<std::int32_t>& tame, Arena* arena)
        : m_unitOf(edges.size(), -1, arena)
        , m_first(arena)
        , m_last(arena)
        , m_byLast(arena)
        , m_units(arena)
        , m_unitFirst(arena)
        , m_unitLast(arena)
        , m_unitShape(arena)
        , m_members(arena)
        , m_slot(arena)
    {
        std::size_t slots = std::bit_ceil(2 * tame.size() + 2);
        Scratch<std::uint64_t> table(slots, 0, arena);
        // Sized for every edge a shape of its own and cut to size after: a
        // push_back into the arena's vectors is a call each.
        Scratch<std::int32_t> length(tame.size(), 0, arena);
        for (auto* v : { &m_first, &m_last, &m_unitFirst, &m_unitLast, &m_unitShape })
            v->resize(tame.size());
        m_units.resize(tame.size());
        std::int32_t shapes = 0;
        std::int32_t units = 0;
        for (std::int32_t k : tame) {
            const EdgeRec& e = edges[std::size_t(k)];
            std::uint64_t w[] = { Bits(e.a.x), Bits(e.a.y), Bits(e.b.x), Bits(e.b.y) };
            bool reversed = w[2] < w[0] || (w[2] == w[0] && w[3] < w[1]);
            if (reversed) {
                std::swap(w[0], w[2]);
                std::swap(w[1], w[3]);
            }
            std::int32_t s = Find(edges, table, w);
            int side = 0;
            if (s < 0) {
                s = shapes++;
                m_first[std::size_t(s)] = k;
                m_units[std::size_t(s)] = { -1, -1 };
                table[m_free] = m_tag | std::uint32_t(s + 1);
            } else {
                // Forward: the same order of ends as the shape's first edge.
                const EdgeRec& f = edges[std::size_t(m_first[std::size_t(s)])];
                side = Bits(f.a.x) == Bits(e.a.x) && Bits(f.a.y) == Bits(e.a.y) && Bits(f.b.x) == Bits(e.b.x)
                        && Bits(f.b.y) == Bits(e.b.y)
                    ? 0
                    : 1;
            }
            std::int32_t& u = m_units[std::size_t(s)][side];
            if (u < 0) {
                u = units++;
                m_unitFirst[std::size_t(u)] = k;
                m_unitShape[std::size_t(u)] = s;
            }
            m_unitOf[std::size_t(k)] = u;
            m_unitLast[std::size_t(u)] = k;
            m_last[std::size_t(s)] = k;
            ++length[std::size_t(u)];
        }
        for (auto* v : { &m_first, &m_last, &m_byLast })
            v->resize(std::size_t(shapes));
        m_units.resize(std::size_t(shapes));
        for (auto* v : { &m_unitFirst, &m_unitLast, &m_unitShape, &length })
            v->resize(std::size_t(units));
        m_members.Size(length);
        m_slot.assign(length.size(), -1);
        for (std::size_t u = 0; u < length.size(); ++u) {
            if (length[u] > 1)
                m_slot[u] = m_slots++;
        }
        std::size_t byLast = 0;
        for (std::int32_t k : tame) {
            std::int32_t u = m_unitOf[std::size_t(k)];
            m_members.Fill(u, k);
            if (m_last[std::size_t(m_unitShape[std::size_t(u)])] == k)
                m_byLast[byLast++] = m_unitShape[std::size_t(u)];
        }
    }

    std::int32_t ShapeCount() const { return Count(m_first.size()); }
    // An edge of the shape, its first.
    std::int32_t Edge(std::int32_t s) const { return m_first[std::size_t(s)]; }
    // The shape's last edge.
    std::int32_t Last(std::int32_t s) const { return m_last[std::size_t(s)]; }
    // The shapes in the order of their last edges.
    const Scratch<std::int32_t>& ByLast() const { return m_byLast; }
    // The shape's forward and reverse units, -1 where it has none.
    const std::array<std::int32_t, 2>& Units(std::int32_t s) const { return m_units[std::size_t(s)]; }
    // The unit's place among the units of several edges, -1 for a unit of one.
    std::int32_t Slot(std::int32_t u) const { return m_slot[std::size_t(u)]; }
    std::int32_t SlotCount() const { return m_slots; }

    std::int32_t UnitOf(std::int32_t edge) const { return m_unitOf[std::size_t(edge)]; }
    std::int32_t UnitFirst(std::int32_t u) const { return m_unitFirst[std::size_t(u)]; }
    std::int32_t UnitLast(std::int32_t u) const { return m_unitLast[std::size_t(u)]; }
    std::int32_t UnitShape(std::int32_t u) const { return m_unitShape[std::size_t(u)]; }
    // The unit's edges, in increasing order.
    const std::int32_t* MembersBegin(std::int32_t u) const { return m_members.begin(u); }
    const std::int32_t* MembersEnd(std::int32_t u) const { return m_members.end(u); }

private:
    static std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

    // The shape with the ends w (in canonical order), or -1 with m_free set to the
    // free slot where it goes.
    // A slot holds a shape's number + 1 (0 when free) and, in its upper half, bits
    // of its hash, so that a probe reads an edge only when they match.
    std::int32_t Find(const std::vector<EdgeRec>& edges, const Scratch<std::uint64_t>& table, const std::uint64_t* w)
    {
        std::uint64_t h = w[0] * 0x9e3779b97f4a7c15u;
        h = (h ^ w[1]) * 0xc2b2ae3d27d4eb4fu;
        h = (h ^ w[2]) * 0x165667b19e3779f9u;
        h = (h ^ w[3]) * 0x9e3779b97f4a7c15u;
        std::size_t mask = table.size() - 1;
        m_tag = h << 32;
        for (std::size_t i = std::size_t(h >> 32) & mask;; i = (i + 1) & mask) {
            std::uint64_t slot = table[i];
            if (slot == 0) {
                m_free = i;
                return -1;
            }
            if ((slot & 0xffffffff00000000u) != m_tag)
                continue;
            std::int32_t s = std::int32_t(std::uint32_t(slot)) - 1;
            const EdgeRec& f = edges[std::size_t(m_first[std::size_t(s)])];
            std::uint64_t v[] = { Bits(f.a.x), Bits(f.a.y), Bits(f.b.x), Bits(f.b.y) };
            if (v[2] < v[0] || (v[2] == v[0] && v[3] < v[1])) {
                std::swap(v[0], v[2]);
                std::swap(v[1], v[3]);
            }
            if (v[0] == w[0] && v[1] == w[1] && v[2] == w[2] && v[3] == w[3])
                return s;
        }
    }

    Scratch<std::int32_t> m_unitOf;
    Scratch<std::int32_t> m_first;
    Scratch<std::int32_t> m_last;
    Scratch<std::int32_t> m_byLast;
    Scratch<std::array<std::int32_t, 2>> m_units;
    Scratch<std::int32_t> m_unitFirst;
    Scratch<std::int32_t> m_unitLast;
    Scratch<std::int32_t> m_unitShape;
    Lists m_members;
    Scratch<std::int32_t> m_slot;
    std::int32_t m_slots { 0 };
    std::size_t m_free { 0 };
    std::uint64_t m_tag { 0 };
};

// A uniform grid over the shapes; each is listed in every cell that comes within
// kCellMargin of it, so two shapes within 2 kCellMargin of each other share a
// cell (the one holding the middle of their shortest connection).
class Grid {
public:
    Grid(const std::vector<EdgeRec>& edges, const Shapes& shapes, Arena* arena)
        : m_arena(arena)
    {
        std::int32_t n = shapes.ShapeCount();
        if (n == 0)
            return;
        Place(edges, shapes);
        // A counting sort into cells: each cell's count goes to m_cellStart[c + 1],
        // the running sums make that the cell's end, and filling downwards from
        // there leaves it at the cell's start, so that m_cellStart[c + 2] (the next
        // cell's start, or the total after the last) is its end.
        std::size_t cellCount = std::size_t(m_nx) * std::size_t(m_ny);
        m_cellStart.assign(cellCount + 2, 0);
        m_shapeStart.assign(std::size_t(n) + 1, 0);
        Scratch<std::int32_t> cells(arena);
        for (std::int32_t s = 0; s < n; ++s) {
            CellsOf(edges[std::size_t(shapes.Edge(s))], cells);
            m_shapeCells.insert(m_shapeCells.end(), cells.begin(), cells.end());
            m_shapeStart[std::size_t(s) + 1] = Count(m_shapeCells.size());
            for (std::int32_t c : cells)
                ++m_cellStart[std::size_t(c) + 1];
        }
        for (std::size_t c = 1; c <= cellCount; ++c)
            m_cellStart[c] += m_cellStart[c - 1];
        m_cellStart[cellCount + 1] = m_cellStart[cellCount];
        m_members.resize(m_shapeCells.size());
        // Shapes are filled in the order of their last edges (downwards, from the
        // latest), so every cell lists its shapes in that order and a scan from the
        // top can stop at the first shape that ends too early.
        const Scratch<std::int32_t>& byLast = shapes.ByLast();
        for (auto s = byLast.rbegin(); s != byLast.rend(); ++s) {
            Member m { *s, shapes.Last(*s), BoxOf(edges[std::size_t(shapes.Edge(*s))]) };
            for (std::int32_t i = m_shapeStart[std::size_t(*s)]; i < m_shapeStart[std::size_t(*s) + 1]; ++i)
                m_members[std::size_t(--m_cellStart[std::size_t(m_shapeCells[std::size_t(i)]) + 1])] = m;
        }
    }

    // Appends, once each, every shape other than s that shares a cell with it,
    // has an edge after p and whose box is near. seen[t] == mark marks the shapes
    // already looked at.
    void Neighbours(std::int32_t s, std::int32_t p, const Box& box, std::int32_t mark, Scratch<std::int32_t>& seen,
        Gathered& out) const
    {
        for (std::int32_t i = m_shapeStart[std::size_t(s)]; i < m_shapeStart[std::size_t(s) + 1]; ++i) {
            std::size_t c = std::size_t(m_shapeCells[std::size_t(i)]);
            std::int32_t first = m_cellStart[c + 1];
            std::int32_t k = m_cellStart[c + 2] - 1;
            out.Reserve(std::size_t(k + 1 - first));
            for (; k >= first; --k) {
                const Member& m = m_members[std::size_t(k)];
                if (m.last <= p)
                    break;
                bool fresh = seen[std::size_t(m.shape)] != mark;
                seen[std::size_t(m.shape)] = mark;
                out.Put(m.shape, fresh & (m.shape != s) & Near(box, m.box));
            }
        }
    }

private:
    // Cells about twice the median shape extent, so that most shapes enter a few
    // cells and most cells hold a few shapes, but no more cells than about four
    // per shape: many tiny edges (sites in tight groups) would otherwise make the
    // grid's own bookkeeping the cost.
    void Place(const std::vector<EdgeRec>& edges, const Shapes& shapes)
    {
        std::int32_t n = shapes.ShapeCount();
        double maxCells = 4.0 * double(n) + 4096.0;
        Box all = BoxOf(edges[std::size_t(shapes.Edge(0))]);
        Scratch<double> extent(m_arena);
        extent.reserve(std::size_t(n));
        for (std::int32_t s = 0; s < n; ++s) {
            Box b = BoxOf(edges[std::size_t(shapes.Edge(s))]);
            all = { std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1) };
            extent.push_back(std::max(b.x1 - b.x0, b.y1 - b.y0));
        }
        std::nth_element(extent.begin(), extent.begin() + std::ptrdiff_t(extent.size() / 2), extent.end());
        double width = all.x1 - all.x0 + 4.0 * kCellMargin;
        double height = all.y1 - all.y0 + 4.0 * kCellMargin;
        m_size = std::max({ 2.0 * extent[extent.size() / 2], std::sqrt(width * height / maxCells), width / 4096.0,
            height / 4096.0, 4.0 * kCellMargin });
        m_x0 = all.x0 - 2.0 * kCellMargin;
        m_y0 = all.y0 - 2.0 * kCellMargin;
        m_inverse = 1.0 / m_size;
        m_nx = std::int32_t(width / m_size) + 1;
        m_ny = std::int32_t(height / m_size) + 1;
    }

    // Cell column or row of a coordinate inside the grid's area, clamped so that
    // rounding at the far border stays in the grid. Any rounding will do as long
    // as it is the same for every edge and never decreasing in v: two edges
    // within 2 kCellMargin share the cell this gives for the middle of their
    // shortest connection, which lies within each one's grown box with room
    // (kPieceRounding) for the rounding of the box's sides.
    // Coordinates inside the area give a quotient >= 0, whose truncation is its
    // floor; the clamp comes first, so that the conversion is always defined.
    std::int32_t Index(double v, double origin, std::int32_t n) const
    {
        double i = (v - origin) * m_inverse;
        return std::int32_t(std::clamp(i, 0.0, double(n - 1)));
    }

    // Cuts the edge into pieces no longer than a cell in either axis and lists the
    // cells of each piece's box grown by kCellMargin, once each. The pieces' ends
    // move monotonically along the edge, so their ranges of columns and of rows
    // do too, and a cell that two pieces share the piece between them has as
    // well: a piece need only skip the cells of the one before it.
    void CellsOf(const EdgeRec& e, Scratch<std::int32_t>& cells) const
    {
        cells.clear();
        double dx = e.b.x - e.a.x;
        double dy = e.b.y - e.a.y;
        std::int32_t pieces = std::int32_t(std::max(std::fabs(dx), std::fabs(dy)) / m_size) + 1;
        Vec2 from = e.a;
        std::int32_t px0 = 1, px1 = 0, py0 = 1, py1 = 0;
        for (std::int32_t k = 1; k <= pieces; ++k) {
            Vec2 to = k == pieces ? e.b : Vec2 { e.a.x + dx * (double(k) / pieces), e.a.y + dy * (double(k) / pieces) };
            std::int32_t ix0 = Index(std::min(from.x, to.x) - kCellMargin, m_x0, m_nx);
            std::int32_t ix1 = Index(std::max(from.x, to.x) + kCellMargin, m_x0, m_nx);
            std::int32_t iy0 = Index(std::min(from.y, to.y) - kCellMargin, m_y0, m_ny);
            std::int32_t iy1 = Index(std::max(from.y, to.y) + kCellMargin, m_y0, m_ny);
            for (std::int32_t iy = iy0; iy <= iy1; ++iy) {
                for (std::int32_t ix = ix0; ix <= ix1; ++ix) {
                    if (ix < px0 || ix > px1 || iy < py0 || iy > py1)
                        cells.push_back(iy * m_nx + ix);
                }
            }
            px0 = ix0, px1 = ix1, py0 = iy0, py1 = iy1;
            from = to;
        }
    }

    double m_size { 1.0 };
    double m_inverse { 1.0 };
    double m_x0 { 0.0 };
    double m_y0 { 0.0 };
    std::int32_t m_nx { 1 };
    std::int32_t m_ny { 1 };
    // Shape s's cells are m_shapeCells[m_shapeStart[s]] up to m_shapeStart[s + 1].
    Arena* m_arena;
    Scratch<std::int32_t> m_shapeStart { m_arena };
    Scratch<std::int32_t> m_shapeCells { m_arena };
    Scratch<std::int32_t> m_cellStart { m_arena };
    // Each member carries its last edge and its box, so that a cell's scan reads
    // memory in order.
    struct Member {
        std::int32_t shape;
        std::int32_t last;
        Box box;
    };
    Scratch<Member> m_members { m_arena };
};

// The shapes' lines by direction (pseudo-)angle in [0, 2) and offset from the
// origin, to find the nearly parallel pairs that lie nearly on one line. A line
// whose angle is within kAngleSlack of either end is listed a second time across
// that end, with its offset negated, as its direction reversed would give. Lines
// are ordered by angle cell (kAngleSlack wide) and then offset, so that the lines
// near one line are in its own cell or a neighbouring one and within the offset
// tolerance. Offsets are measured from the centre of the shapes' box, so that the
// tolerance grows with the input's size, not with kCoordinateBound.
// Nothing is paired up front: a shape's partners are looked up when it needs them,
// so the index stays linear in the shapes however many lie on one line.
class LineIndex {
public:
    LineIndex(const std::vector<EdgeRec>& edges, const Shapes& shapes, Arena* arena)
        : m_arena(arena)
    {
        std::int32_t n = shapes.ShapeCount();
        Centre(edges, shapes);
        m_lines.reserve(std::size_t(n) + std::size_t(n) / 8);
        for (std::int32_t s = 0; s < n; ++s) {
            double angle = 0.0;
            Line l = LineOf(edges[std::size_t(shapes.Edge(s))], s, shapes.Last(s), m_origin, angle);
            m_lines.push_back(l);
            if (angle < kAngleSlack)
                m_lines.push_back(Mirror(l, angle + kHalfTurn));
            if (angle > kHalfTurn - kAngleSlack)
                m_lines.push_back(Mirror(l, angle - kHalfTurn));
        }
        SortByCell(m_lines);
        m_position.assign(2 * std::size_t(n), -1);
        m_runOf.resize(m_lines.size());
        m_runStart.reserve(m_lines.size() + 1);
        for (std::size_t first = 0; first < m_lines.size();) {
            std::size_t end = first;
            while (end < m_lines.size() && m_lines[end].cell == m_lines[first].cell)
                ++end;
            if (end - first > 1)
                std::sort(m_lines.begin() + std::ptrdiff_t(first), m_lines.begin() + std::ptrdiff_t(end),
                    [](const Line& l, const Line& r) { return l.offset < r.offset; });
            for (std::size_t i = first; i < end; ++i)
                m_runOf[i] = Count(m_runStart.size());
            m_runStart.push_back(Count(first));
            first = end;
        }
        m_runStart.push_back(Count(m_lines.size()));
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            std::size_t at = 2 * std::size_t(m_lines[i].shape);
            m_position[m_position[at] < 0 ? at : at + 1] = Count(i);
        }
        FindWindows();
        MarkLonely();
    }

    // Appends, once each, every shape other than s that has an edge after p and
    // whose line is nearly that of s. seen[t] == mark marks the shapes already
    // looked at.
    void Neighbours(std::int32_t s, std::int32_t p, std::int32_t mark, Scratch<std::int32_t>& seen, Gathered& out) const
    {
        if (m_lonely[std::size_t(s)])
            return;
        for (std::size_t side : { 0, 1 }) {
            std::int32_t i = m_position[2 * std::size_t(s) + side];
            if (i < 0)
                return;
            const Line& l = m_lines[std::size_t(i)];
            std::int32_t run = m_runOf[std::size_t(i)];
            double high = l.offset + m_slack;
            for (std::int32_t k = 0; k < 3; ++k) {
                std::int32_t w = m_window[3 * std::size_t(i) + std::size_t(k)];
                if (w < 0)
                    continue;
                const Line* end = m_lines.data() + m_runStart[std::size_t(run + k)];
                for (const Line* j = m_lines.data() + w; j != end && j->offset <= high; ++j) {
                    if (j->last <= p || seen[std::size_t(j->shape)] == mark)
                        continue;
                    seen[std::size_t(j->shape)] = mark;
                    if (j->shape != s)
                        out.Push(j->shape);
                }
            }
        }
    }

private:
    struct Line {
        // Angle cell, shifted by one so that cells across the lower end stay >= 0.
        std::uint32_t cell { 0 };
        std::int32_t shape { -1 };
        std::int32_t last { -1 };
        double offset { 0.0 };
    };

    // floor(angle / kAngleSlack) + 1; the angle lies in (-kAngleSlack, 2 + kAngleSlack),
    // so the quotient (a product by a power of two, exact) fits an int32, and
    // truncation is the floor but for a negative non-integer quotient.
    static std::uint32_t CellOf(double angle)
    {
        double q = angle * (1.0 / kAngleSlack);
        std::int32_t i = std::int32_t(q);
        return std::uint32_t(i - (double(i) > q ? 1 : 0) + 1);
    }

    static Line Mirror(const Line& l, double angle) { return { CellOf(angle), l.shape, l.last, -l.offset }; }

    // The direction is turned into the upper half plane; its pseudo-angle (angle)
    // goes from 0 (pointing right) through 1 (up) towards 2 (left).
    static Line LineOf(const EdgeRec& e, std::int32_t s, std::int32_t last, Vec2 origin, double& angle)
    {
        double dx = e.b.x - e.a.x;
        double dy = e.b.y - e.a.y;
        if (dy < 0.0 || (dy == 0.0 && dx < 0.0)) {
            dx = -dx;
            dy = -dy;
        }
        double length = std::sqrt(dx * dx + dy * dy);
        double ux = dx / length;
        double uy = dy / length;
        angle = 1.0 - dx / (std::fabs(dx) + dy);
        return { CellOf(angle), s, last, ux * (e.a.y - origin.y) - uy * (e.a.x - origin.x) };
    }

    // The origin of offsets, the centre of the shapes' box, and the offset
    // tolerance for the box's half diagonal and kBoxRoom, within which of the
    // centre every crossing that passes lies (the half diagonal's rounding, a
    // few u of a pixel, kBoxRoom covers too).
    void Centre(const std::vector<EdgeRec>& edges, const Shapes& shapes)
    {
        if (shapes.ShapeCount() == 0)
            return;
        Box all = BoxOf(edges[std::size_t(shapes.Edge(0))]);
        for (std::int32_t s = 1; s < shapes.ShapeCount(); ++s) {
            Box b = BoxOf(edges[std::size_t(shapes.Edge(s))]);
            all = { std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1) };
        }
        m_origin = { all.x0 * 0.5 + all.x1 * 0.5, all.y0 * 0.5 + all.y1 * 0.5 };
        double w = all.x1 - all.x0;
        double h = all.y1 - all.y0;
        m_slack = OffsetSlack(std::sqrt(w * w + h * h) * 0.5 + kBoxRoom);
    }

    // Where line i's windows start: in the run of the cell below its own (k = 0),
    // in its own run (k = 1) and in the run of the cell above (k = 2), -1 where
    // there is no such run. A window holds the lines from its start on while
    // their offset is at most the line's offset + m_slack; its start is the first
    // line whose offset is at least the line's offset - m_slack. Both bounds grow
    // with the offset, so one pass of two cursors finds every start of a run's
    // lines in the next run.
    void FindWindows()
    {
        m_window.assign(3 * m_lines.size(), -1);
        std::int32_t runs = Count(m_runStart.size()) - 1;
        for (std::int32_t r = 0; r < runs; ++r) {
            Starts(r, r, 1);
            bool adjacent = r + 1 < runs
                && m_lines[std::size_t(m_runStart[std::size_t(r) + 1])].cell
                    == m_lines[std::size_t(m_runStart[std::size_t(r)])].cell + 1;
            if (adjacent) {
                Starts(r, r + 1, 2);
                Starts(r + 1, r, 0);
            }
        }
    }

    // The starts, in run `to`, of the windows of run `from`'s lines, as window k.
    void Starts(std::int32_t from, std::int32_t to, std::size_t k)
    {
        std::int32_t j = m_runStart[std::size_t(to)];
        std::int32_t end = m_runStart[std::size_t(to) + 1];
        for (std::int32_t i = m_runStart[std::size_t(from)]; i < m_runStart[std::size_t(from) + 1]; ++i) {
            double low = m_lines[std::size_t(i)].offset - m_slack;
            while (j < end && m_lines[std::size_t(j)].offset < low)
                ++j;
            m_window[3 * std::size_t(i) + k] = j;
        }
    }

    // A shape is lonely when no window of its lines holds another line, so that
    // Neighbours has nothing to look at.
    void MarkLonely()
    {
        m_lonely.assign(m_position.size() / 2, 1);
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            double high = m_lines[i].offset + m_slack;
            std::int32_t run = m_runOf[i];
            for (std::int32_t k = 0; k < 3; ++k) {
                std::int32_t w = m_window[3 * i + std::size_t(k)];
                if (w < 0)
                    continue;
                std::int32_t end = m_runStart[std::size_t(run + k)];
                // The window holds another line when its first or its second line
                // is in it and not line i.
                for (std::int32_t j = w; j < end && j <= w + 1 && m_lines[std::size_t(j)].offset <= high; ++j) {
                    if (std::size_t(j) != i)
                        m_lonely[std::size_t(m_lines[i].shape)] = 0;
                }
            }
        }
    }

    // By cell, in two passes of a stable radix sort; cells are below 2^22.
    void SortByCell(Scratch<Line>& lines) const
    {
        Scratch<Line> other(lines.size(), m_arena);
        for (int shift : { 0, 11 }) {
            Scratch<std::size_t> start(2049, 0, m_arena);
            for (const Line& l : lines)
                ++start[((l.cell >> shift) & 2047u) + 1];
            for (std::size_t b = 1; b < start.size(); ++b)
                start[b] += start[b - 1];
            for (const Line& l : lines)
                other[start[(l.cell >> shift) & 2047u]++] = l;
            lines.swap(other);
        }
    }

    Arena* m_arena;
    Scratch<Line> m_lines { m_arena };
    // Each shape's one or two places in m_lines, -1 for none.
    Scratch<std::int32_t> m_position { m_arena };
    // The run of one cell each line is in, and where each run starts.
    Scratch<std::int32_t> m_runOf { m_arena };
    Scratch<std::int32_t> m_window { m_arena };
    Scratch<std::int32_t> m_runStart { m_arena };
    Scratch<char> m_lonely { m_arena };
    Vec2 m_origin;
    double m_slack { kOffsetSlack };
};

// A unit that a pair passes with, and the crossing its edges give.
struct Partner {
    std::int32_t unit;
    Vec2 at;
};

// A crossing to list, with the later edge of its pair.
struct Hit {
    std::int32_t edge;
    Vec2 at;
};

// Pairs are tested in (i, j) order, one i at a time: its crossings are gathered,
// ordered by j and listed, and every pair left out is one that the crossing bound
// (top of the file) proves to fail or one of two copies of a shape.
class Finder {
public:
    Finder(const std::vector<EdgeRec>& edges, std::vector<Vec2>& vertices)
        : m_arena(kArenaBytesPerEdge * edges.size())
        , m_edges(edges)
        , m_vertices(vertices)
        , m_count(Count(edges.size()))
        , m_kinds(edges.size(), Kind::Point, &m_arena)
        , m_tame(&m_arena)
        , m_wild(&m_arena)
        , m_shapes(edges, Classify(), &m_arena)
        , m_grid(edges, m_shapes, &m_arena)
        , m_lines(edges, m_shapes, &m_arena)
        , m_seen(std::size_t(m_shapes.ShapeCount()), -1, &m_arena)
        , m_saved(std::size_t(m_shapes.SlotCount()))
    {
    }

    void Run()
    {
        for (std::int32_t p = 0; p < m_count - 1; ++p) {
            if (m_edges[std::size_t(p)].kept == 0)
                continue;
            if (m_kinds[std::size_t(p)] == Kind::Wild) {
                for (std::int32_t q = p + 1; q < m_count; ++q)
                    Test(p, q);
                continue;
            }
            m_hits.clear();
            if (m_kinds[std::size_t(p)] == Kind::Tame)
                HitsOfShapes(p);
            auto laterWild = std::upper_bound(m_wild.begin(), m_wild.end(), p);
            Vec2 at;
            for (auto q = laterWild; q != m_wild.end(); ++q) {
                if (Crossing(m_edges[std::size_t(p)], m_edges[std::size_t(*q)], at))
                    m_hits.push_back({ *q, at });
            }
            if (m_hits.size() > 1)
                std::sort(m_hits.begin(), m_hits.end(), [](const Hit& l, const Hit& r) { return l.edge < r.edge; });
            for (const Hit& h : m_hits)
                m_vertices.push_back(h.at);
        }
    }

private:
    const Scratch<std::int32_t>& Classify()
    {
        for (std::int32_t k = 0; k < m_count; ++k) {
            if (m_edges[std::size_t(k)].kept == 0)
                continue;
            Kind kind = KindOf(m_edges[std::size_t(k)]);
            m_kinds[std::size_t(k)] = kind;
            if (kind == Kind::Wild)
                m_wild.push_back(k);
            else if (kind == Kind::Tame)
                m_tame.push_back(k);
        }
        return m_tame;
    }

    void Test(std::int32_t p, std::int32_t q)
    {
        Vec2 at;
        if (m_edges[std::size_t(q)].kept != 0 && Crossing(m_edges[std::size_t(p)], m_edges[std::size_t(q)], at))
            m_vertices.push_back(at);
    }

    // The crossings of tame edge p with the later tame edges. The first edge of a
    // unit finds and tests the unit's partners; a unit of several edges keeps the
    // partners that pass for its later edges, dropping each once it has no edge
    // left after theirs, so that what it keeps always gives a crossing.
    void HitsOfShapes(std::int32_t p)
    {
        std::int32_t u = m_shapes.UnitOf(p);
        std::int32_t slot = m_shapes.Slot(u);
        std::vector<Partner>& partners = slot < 0 ? m_fresh : m_saved[std::size_t(slot)];
        if (m_shapes.UnitFirst(u) == p)
            FindPartners(p, u, partners);
        for (std::size_t k = 0; k < partners.size();) {
            const Partner& w = partners[k];
            const std::int32_t* end = m_shapes.MembersEnd(w.unit);
            const std::int32_t* q = std::upper_bound(m_shapes.MembersBegin(w.unit), end, p);
            if (q == end) {
                partners[k] = partners.back();
                partners.pop_back();
                continue;
            }
            for (; q != end; ++q)
                m_hits.push_back({ *q, w.at });
            ++k;
        }
        if (slot >= 0 && m_shapes.UnitLast(u) == p)
            std::vector<Partner>().swap(partners);
    }

    // Every unit with an edge after p that passes with unit u, p its first edge.
    void FindPartners(std::int32_t p, std::int32_t u, std::vector<Partner>& partners)
    {
        partners.clear();
        std::int32_t s = m_shapes.UnitShape(u);
        m_near.Clear();
        // The line index first: it looks at no box, so a shape the grid turns down
        // for its box is still taken when its line is near.
        m_lines.Neighbours(s, p, u, m_seen, m_near);
        m_grid.Neighbours(s, p, BoxOf(m_edges[std::size_t(p)]), u, m_seen, m_near);
        Vec2 at;
        for (std::int32_t t : m_near) {
            for (int side : { 0, 1 }) {
                std::int32_t v = m_shapes.Units(t)[side];
                if (v >= 0 && m_shapes.UnitLast(v) > p
                    && Crossing(m_edges[std::size_t(p)], m_edges[std::size_t(m_shapes.UnitFirst(v))], at))
                    partners.push_back({ v, at });
            }
        }
    }

    // About what the indexes take for an edge of a typical diagram, as one block
    // (pages never touched cost nothing); more is taken from the system as
    // needed. Left to grow by blocks of doubling size, the arena's blocks are
    // faulted in afresh on every call, which costs a quarter of the time. The
    // arena keeps what it hands out until the call ends, so only the indexes,
    // built once, come from it.
    static constexpr std::size_t kArenaBytesPerEdge = 400;
    std::pmr::monotonic_buffer_resource m_arena;
    const std::vector<EdgeRec>& m_edges;
    std::vector<Vec2>& m_vertices;
    std::int32_t m_count;
    Scratch<Kind> m_kinds;
    Scratch<std::int32_t> m_tame;
    Scratch<std::int32_t> m_wild;
    Shapes m_shapes;
    Grid m_grid;
    LineIndex m_lines;
    Scratch<std::int32_t> m_seen;
    // The passing partners of each unit of several edges, while it has edges left.
    std::vector<std::vector<Partner>> m_saved;
    std::vector<Partner> m_fresh;
    Gathered m_near;
    std::vector<Hit> m_hits;
};

} // namespace

void vertexfinder::FindVertices(const std::vector<EdgeRec>& edges, std::vector<Vec2>& vertices)
{
    vertices.clear();
    std::int32_t count = Count(edges.size());
    if (count < 2)
        return;
    if (count <= kAllPairs) {
        Vec2 at;
        for (std::int32_t p = 0; p < count - 1; ++p) {
            for (std::int32_t q = p + 1; edges[std::size_t(p)].kept != 0 && q < count; ++q) {
                if (edges[std::size_t(q)].kept != 0 && Crossing(edges[std::size_t(p)], edges[std::size_t(q)], at))
                    vertices.push_back(at);
            }
        }
        return;
    }
    Finder(edges, vertices).Run();
}

void Diagram::FindVertices() { vertexfinder::FindVertices(edges, vertices); }
