// Diagram::FindVertices: the crossings of every pair of kept edges, in pair order,
// with the pair test's own arithmetic, but without looking at every pair.
//
// Only pairs that could pass the test are tested; every other pair is proved to
// fail it. The proof ("the crossing bound") needs edges whose coordinates are
// finite and at most kBound in size and whose direction is zero or not tiny; an
// edge that is not like that ("wild") is tested against every other edge.
//
// The crossing bound. Take two such edges with starts A1, A2, directions d1, d2 and
// start difference g as the test computes them (each a rounded difference), and
// read the second edge as starting at A2' = A1 + g, at most u |g| from A2
// (u = 2^-53). The test's den, t's and u's numerators are each a product
// difference, so each is within 3u P + 4 eta of its exact value, P the sum of the
// products' magnitudes and eta = 2^-1075 for underflow. If the test passes, the
// point P' = A1 + (t num / den) d1 lies on the first edge (t's quotient rounds
// into [0, 1], so the exact one is in [-2^-1074, 1 + u]), and
//   cross(P' - A2', d2) = (t num' - t num) + t (den - den'),
// so P' lies within |d2|^-1 (3u |g|_1 |d2| + (1 + u) 3u |d1|_1 |d2| + 9 eta) of the
// second edge's line: with every coordinate within kBound and |d2| >= 2^-400, within
// kLineSlack = 32 u kBound. The same holds for the point on the second edge and
// the first line. Then either
//   - the lines meet at an angle theta with sin theta >= kSine: both points lie
//     within kLineSlack / kSine of where the lines meet, so the two edges come
//     within 2 kLineSlack / kSine (plus the few u kBound by which the edges the
//     test sees differ from the stored ends) of each other: they share a cell of
//     the grid below, whose cells every edge enters within kReach of itself; or
//   - sin theta < kSine: the lines are nearly parallel, and nearly the same line,
//     which the line index below finds.
#include "engine/Diagram.h"

#include "engine/Kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace kernels;

namespace {

// The crossing of edges i < j as the plain pair test computes it, appended when
// both parameters lie in [0, 1].
void TestPair(const EdgeRec& e1, const EdgeRec& e2, std::vector<Vec2>& vertices)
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
        return;
    double gx = a2.x - a1.x;
    double gy = a2.y - a1.y;
    double t = (gx * d2y - gy * d2x) / den;
    double u = (gx * d1y - gy * d1x) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return;
    vertices.push_back({ d1x * t + a1.x, d1y * t + a1.y });
}

// Edges with a coordinate beyond this are wild. 2^16 holds every edge of sites
// spread well beyond the canvas.
constexpr double kBound = 0x1p16;
// Directions shorter than this (and not zero) are wild: below it the underflow
// term of the crossing bound would no longer be negligible.
constexpr double kShortest = 0x1p-400;
// 32 u kBound: how far from the other edge's line a passing crossing can lie.
constexpr double kLineSlack = 0x1p-53 * 32.0 * kBound;
// Lines at a sine of at least this apart are found by the grid, closer ones by
// the line index.
constexpr double kSine = 0x1p-20;
// How far from itself every edge enters grid cells: half of the greatest distance
// 2 kLineSlack / kSine + 10 u kBound between two edges whose pair can pass, with
// room for the rounding of the pieces an edge is cut into (< 8 u kBound).
constexpr double kReach = 0x1p-10;
static_assert(kReach >= kLineSlack / kSine + 10.0 * 0x1p-53 * kBound);
// Line index tolerances. sin theta < kSine puts the directions' angles, taken in
// [0, pi), within pi/2 kSine of each other, or of pi apart. The index measures
// angles by a pseudo-angle in [0, 2) that never changes faster than the angle
// (its derivative is 1 / (|cos| + sin)^2, between 1/2 and 1); kAngleSlack adds
// room for its rounding. The lines' offsets from the origin, w = cross(unit
// direction, start), then differ by at most theta |P'| + kLineSlack + 3u kBound
// (|P'| < 1.42 kBound), which kOffsetSlack covers.
constexpr double kAngleSlack = 2.0 * kSine;
constexpr double kOffsetSlack = 0.25;
static_assert(kOffsetSlack >= 1.5708 * kSine * 1.42 * kBound + 2.0 * kLineSlack);
// The pseudo-angle of a half turn.
constexpr double kHalfTurn = 2.0;
// Edge lists up to this long are paired exhaustively.
constexpr std::int32_t kAllPairs = 64;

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
        if (!(std::fabs(v) <= kBound))
            return Kind::Wild;
    }
    double dx = std::fabs(e.b.x - e.a.x);
    double dy = std::fabs(e.b.y - e.a.y);
    if (dx == 0.0 && dy == 0.0)
        return Kind::Point;
    if (dx < kShortest && dy < kShortest)
        return Kind::Wild;
    return Kind::Tame;
}

Box BoxOf(const EdgeRec& e)
{
    return { std::min(e.a.x, e.b.x), std::min(e.a.y, e.b.y), std::max(e.a.x, e.b.x), std::max(e.a.y, e.b.y) };
}

// The boxes of two edges whose pair can pass are at most 2 kReach apart.
bool Near(const Box& p, const Box& q)
{
    constexpr double gap = 2.0 * kReach;
    return p.x0 <= q.x1 + gap && q.x0 <= p.x1 + gap && p.y0 <= q.y1 + gap && q.y0 <= p.y1 + gap;
}

// A uniform grid over the tame edges; each edge is listed in every cell that comes
// within kReach of it, so two edges within 2 kReach of each other share a cell
// (the one holding the middle of their shortest connection).
class Grid {
public:
    Grid(const std::vector<EdgeRec>& edges, const std::vector<std::int32_t>& tame)
    {
        if (tame.empty())
            return;
        Place(edges, tame);
        std::vector<std::int32_t> count(std::size_t(m_nx) * std::size_t(m_ny) + 1, 0);
        std::vector<std::int32_t> cells;
        m_edgeStart.assign(edges.size() + 1, 0);
        for (std::int32_t k : tame) {
            std::size_t first = m_edgeCells.size();
            CellsOf(edges[k], cells);
            m_edgeCells.insert(m_edgeCells.end(), cells.begin(), cells.end());
            for (std::int32_t c : cells)
                ++count[std::size_t(c) + 1];
            m_edgeStart[std::size_t(k) + 1] = std::int32_t(m_edgeCells.size() - first);
        }
        for (std::size_t k = 1; k < m_edgeStart.size(); ++k)
            m_edgeStart[k] += m_edgeStart[k - 1];
        for (std::size_t c = 1; c < count.size(); ++c)
            count[c] += count[c - 1];
        m_cellStart = count;
        m_members.resize(m_edgeCells.size());
        // Tame edges are filled in increasing order, so every cell lists its edges in
        // increasing order.
        for (std::int32_t k : tame) {
            for (std::int32_t i = m_edgeStart[k]; i < m_edgeStart[k + 1]; ++i)
                m_members[std::size_t(count[std::size_t(m_edgeCells[i])]++)] = { k, BoxOf(edges[k]) };
        }
    }

    // Appends, once each, every edge q > p that shares a cell with edge p and whose
    // box is near. seen[q] == p marks the edges already looked at for p.
    void Neighbours(
        std::int32_t p, const Box& box, std::vector<std::int32_t>& seen, std::vector<std::int32_t>& out) const
    {
        for (std::int32_t i = m_edgeStart[p]; i < m_edgeStart[p + 1]; ++i) {
            std::int32_t c = m_edgeCells[i];
            for (std::int32_t k = m_cellStart[c + 1] - 1; k >= m_cellStart[c]; --k) {
                const Member& m = m_members[k];
                std::int32_t q = m.edge;
                if (q <= p)
                    break;
                if (seen[q] == p)
                    continue;
                seen[q] = p;
                if (Near(box, m.box))
                    out.push_back(q);
            }
        }
    }

private:
    // Cells about twice the median edge extent, so that most edges enter a few
    // cells and most cells hold a few edges, but no more cells than about four per
    // edge: many tiny edges (repeated sites in tight groups) would otherwise make
    // the grid's own bookkeeping the cost.
    void Place(const std::vector<EdgeRec>& edges, const std::vector<std::int32_t>& tame)
    {
        double maxCells = 4.0 * double(tame.size()) + 4096.0;
        Box all = BoxOf(edges[tame[0]]);
        std::vector<double> extent;
        extent.reserve(tame.size());
        for (std::int32_t k : tame) {
            Box b = BoxOf(edges[k]);
            all = { std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1) };
            extent.push_back(std::max(b.x1 - b.x0, b.y1 - b.y0));
        }
        std::nth_element(extent.begin(), extent.begin() + std::ptrdiff_t(extent.size() / 2), extent.end());
        double width = all.x1 - all.x0 + 4.0 * kReach;
        double height = all.y1 - all.y0 + 4.0 * kReach;
        m_size = std::max({ 2.0 * extent[extent.size() / 2], std::sqrt(width * height / maxCells), width / 4096.0,
            height / 4096.0, 4.0 * kReach });
        m_x0 = all.x0 - 2.0 * kReach;
        m_y0 = all.y0 - 2.0 * kReach;
        m_nx = std::int32_t(width / m_size) + 1;
        m_ny = std::int32_t(height / m_size) + 1;
    }

    // Cell column or row of a coordinate inside the grid's area, clamped so that
    // rounding at the far border stays in the grid.
    std::int32_t Index(double v, double origin, std::int32_t n) const
    {
        double i = std::floor((v - origin) / m_size);
        return std::int32_t(std::clamp(i, 0.0, double(n - 1)));
    }

    // Cuts the edge into pieces no longer than a cell in either axis and lists the
    // cells of each piece's box grown by kReach, once each.
    void CellsOf(const EdgeRec& e, std::vector<std::int32_t>& cells) const
    {
        cells.clear();
        double dx = e.b.x - e.a.x;
        double dy = e.b.y - e.a.y;
        std::int32_t pieces = std::int32_t(std::max(std::fabs(dx), std::fabs(dy)) / m_size) + 1;
        Vec2 from = e.a;
        for (std::int32_t k = 1; k <= pieces; ++k) {
            Vec2 to = k == pieces ? e.b : Vec2 { e.a.x + dx * (double(k) / pieces), e.a.y + dy * (double(k) / pieces) };
            std::int32_t ix0 = Index(std::min(from.x, to.x) - kReach, m_x0, m_nx);
            std::int32_t ix1 = Index(std::max(from.x, to.x) + kReach, m_x0, m_nx);
            std::int32_t iy0 = Index(std::min(from.y, to.y) - kReach, m_y0, m_ny);
            std::int32_t iy1 = Index(std::max(from.y, to.y) + kReach, m_y0, m_ny);
            for (std::int32_t iy = iy0; iy <= iy1; ++iy) {
                for (std::int32_t ix = ix0; ix <= ix1; ++ix)
                    cells.push_back(iy * m_nx + ix);
            }
            from = to;
        }
        // One piece lists its cells row by row, in increasing order, once each.
        if (pieces == 1)
            return;
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    }

    double m_size { 1.0 };
    double m_x0 { 0.0 };
    double m_y0 { 0.0 };
    std::int32_t m_nx { 1 };
    std::int32_t m_ny { 1 };
    std::vector<std::int32_t> m_edgeStart;
    std::vector<std::int32_t> m_edgeCells;
    std::vector<std::int32_t> m_cellStart;
    // Each member carries its box, so that a cell's scan reads memory in order.
    struct Member {
        std::int32_t edge;
        Box box;
    };
    std::vector<Member> m_members;
};

// The tame edges' lines by direction (pseudo-)angle in [0, 2) and offset from the
// origin, to find the nearly parallel pairs that lie nearly on one line. A line
// whose angle is within kAngleSlack of either end is listed a second time across
// that end, with its offset negated, as its direction reversed would give. Lines
// are ordered by angle cell (kAngleSlack wide) and then offset, so that the lines
// near one line are in its own cell or the next and within kOffsetSlack.
class LineIndex {
public:
    LineIndex(const std::vector<EdgeRec>& edges, const std::vector<std::int32_t>& tame)
    {
        std::vector<Line> lines;
        lines.reserve(tame.size() + tame.size() / 8);
        for (std::int32_t k : tame) {
            Line l = LineOf(edges[k], k);
            lines.push_back(l);
            if (l.angle < kAngleSlack)
                lines.push_back(Mirror(l, l.angle + kHalfTurn));
            if (l.angle > kHalfTurn - kAngleSlack)
                lines.push_back(Mirror(l, l.angle - kHalfTurn));
        }
        SortByCell(lines);
        std::vector<std::uint64_t> pairs;
        for (std::size_t first = 0; first < lines.size();) {
            std::size_t end = first;
            while (end < lines.size() && lines[end].cell == lines[first].cell)
                ++end;
            std::sort(lines.begin() + std::ptrdiff_t(first), lines.begin() + std::ptrdiff_t(end),
                [](const Line& l, const Line& r) { return l.offset < r.offset; });
            first = end;
        }
        for (std::size_t first = 0; first < lines.size();) {
            std::size_t end = first;
            while (end < lines.size() && lines[end].cell == lines[first].cell)
                ++end;
            Pair(lines, first, end, first, end, pairs);
            std::size_t next = end;
            while (next < lines.size() && lines[next].cell == lines[first].cell + 1)
                ++next;
            Pair(lines, first, end, end, next, pairs);
            first = end;
        }
        m_start.assign(edges.size() + 1, 0);
        for (std::uint64_t pair : pairs)
            ++m_start[std::size_t(pair >> 32) + 1];
        for (std::size_t k = 1; k < m_start.size(); ++k)
            m_start[k] += m_start[k - 1];
        m_partners.resize(pairs.size());
        std::vector<std::int32_t> fill(m_start.begin(), m_start.end() - 1);
        for (std::uint64_t pair : pairs)
            m_partners[std::size_t(fill[pair >> 32]++)] = std::int32_t(pair & 0xffffffffu);
    }

    // Appends every edge q > p whose line is nearly that of edge p.
    void Neighbours(std::int32_t p, std::vector<std::int32_t>& out) const
    {
        out.insert(out.end(), m_partners.begin() + m_start[p], m_partners.begin() + m_start[p + 1]);
    }

private:
    struct Line {
        // Angle cell, shifted by one so that cells across the lower end stay >= 0.
        std::uint32_t cell { 0 };
        std::int32_t edge { -1 };
        double angle { 0.0 };
        double offset { 0.0 };
    };

    static std::uint32_t CellOf(double angle) { return std::uint32_t(std::floor(angle / kAngleSlack) + 1.0); }

    static Line Mirror(const Line& l, double angle) { return { CellOf(angle), l.edge, angle, -l.offset }; }

    // The direction is turned into the upper half plane; its pseudo-angle goes from
    // 0 (pointing right) through 1 (up) towards 2 (left).
    static Line LineOf(const EdgeRec& e, std::int32_t k)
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
        double angle = 1.0 - dx / (std::fabs(dx) + dy);
        return { CellOf(angle), k, angle, ux * e.a.y - uy * e.a.x };
    }

    // By cell, in two passes of a stable radix sort; cells are below 2^22.
    static void SortByCell(std::vector<Line>& lines)
    {
        static_assert(kHalfTurn / kAngleSlack + 3.0 < 0x1p22);
        std::vector<Line> other(lines.size());
        for (int shift : { 0, 11 }) {
            std::vector<std::size_t> start(2049, 0);
            for (const Line& l : lines)
                ++start[((l.cell >> shift) & 2047u) + 1];
            for (std::size_t b = 1; b < start.size(); ++b)
                start[b] += start[b - 1];
            for (const Line& l : lines)
                other[start[(l.cell >> shift) & 2047u]++] = l;
            lines.swap(other);
        }
    }

    // Records, as (lower edge, higher edge), every two lines of the runs [a0, a1) and
    // [b0, b1), each sorted by offset, whose offsets are within kOffsetSlack; the
    // same run may be given twice.
    static void Pair(const std::vector<Line>& lines, std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1,
        std::vector<std::uint64_t>& pairs)
    {
        bool same = a0 == b0;
        std::size_t low = b0;
        for (std::size_t i = a0; i < a1; ++i) {
            const Line& l = lines[i];
            while (low < b1 && lines[low].offset < l.offset - kOffsetSlack)
                ++low;
            for (std::size_t j = same ? i + 1 : low; j < b1 && lines[j].offset <= l.offset + kOffsetSlack; ++j) {
                std::int32_t p = std::min(l.edge, lines[j].edge);
                std::int32_t q = std::max(l.edge, lines[j].edge);
                if (p != q)
                    pairs.push_back(std::uint64_t(std::uint32_t(p)) << 32 | std::uint32_t(q));
            }
        }
    }

    std::vector<std::int32_t> m_start;
    std::vector<std::int32_t> m_partners;
};

} // namespace

// Pairs are still tested in (i, j) order with the plain test, one i at a time:
// its possible partners are gathered, sorted and tested, and every pair left out
// is one that the crossing bound (top of the file) proves to fail.
void Diagram::FindVertices()
{
    vertices.clear();
    std::int32_t count = Count(edges.size());
    if (count < 2)
        return;
    // A few dozen edges cost less to pair all than to index.
    if (count <= kAllPairs) {
        for (std::int32_t p = 0; p < count - 1; ++p) {
            for (std::int32_t q = p + 1; edges[p].kept != 0 && q < count; ++q) {
                if (edges[q].kept != 0)
                    TestPair(edges[p], edges[q], vertices);
            }
        }
        return;
    }
    std::vector<std::int32_t> tame, wild;
    std::vector<Kind> kinds(std::size_t(count), Kind::Point);
    for (std::int32_t k = 0; k < count; ++k) {
        if (edges[k].kept == 0)
            continue;
        kinds[k] = KindOf(edges[k]);
        if (kinds[k] == Kind::Wild)
            wild.push_back(k);
        else if (kinds[k] == Kind::Tame)
            tame.push_back(k);
    }
    Grid grid(edges, tame);
    LineIndex lines(edges, tame);
    std::vector<std::int32_t> partners;
    std::vector<std::int32_t> seen(static_cast<std::size_t>(count), -1);
    for (std::int32_t p = 0; p < count - 1; ++p) {
        if (edges[p].kept == 0)
            continue;
        if (kinds[p] == Kind::Wild) {
            for (std::int32_t q = p + 1; q < count; ++q) {
                if (edges[q].kept != 0)
                    TestPair(edges[p], edges[q], vertices);
            }
            continue;
        }
        partners.clear();
        if (kinds[p] == Kind::Tame) {
            grid.Neighbours(p, BoxOf(edges[p]), seen, partners);
            lines.Neighbours(p, partners);
        }
        auto laterWild = std::upper_bound(wild.begin(), wild.end(), p);
        partners.insert(partners.end(), laterWild, wild.end());
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
        for (std::int32_t q : partners)
            TestPair(edges[p], edges[q], vertices);
    }
}
