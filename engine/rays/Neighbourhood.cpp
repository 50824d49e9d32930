#include "engine/rays/Neighbourhood.h"

#include "engine/LanePair.h"
#include "engine/rays/RayLanes.h"
#include "engine/rays/RunSettling.h"
#include "engine/SimdPath.h"

#include <immintrin.h>
#include <limits>

namespace rays {

namespace {

// The vectors here never cross a function boundary by value, so the warning
// about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
    using lanepair::Pair;
    using lanepair::PairMask;
    // Four 32-bit lanes, for the bands' running sum.
    typedef std::int32_t Quad __attribute__((vector_size(16)));

    // The cells scanned for a site at s: rows y0 to y1, columns x0 to x1; the
    // distances kept, lo <= d2 < hi, and the scale of d2 to bands.
    struct Window {
        Vec2 s;
        int x0, x1, y0, y1;
        double lo, hi, scale;
    };

    // Where the scan writes each site: its offset from s, d2, group (a slot's
    // group is its own number, SiteGrid::ids) and band.
    struct Scanned {
        double* dxs;
        double* dys;
        double* d2s;
        double* ids;
        int* bands;
    };

    // Below kBands for d2 < hi; the minimum only guards the conversion.
    inline int BandOf(double d2, double scale) { return int(std::min(d2 * scale, double(kBands - 1))); }

    // The last site of a row, or the one of an odd count, alone.
    [[gnu::always_inline]] inline std::size_t ScanOne(
        const SiteGrid& g, std::int32_t p, const Window& w, Scanned out, std::size_t kept)
    {
        double dx = g.xs[std::size_t(p)] - w.s.x;
        double dy = g.ys[std::size_t(p)] - w.s.y;
        double d2 = dx * dx + dy * dy;
        out.dxs[kept] = dx;
        out.dys[kept] = dy;
        out.d2s[kept] = d2;
        out.ids[kept] = double(p);
        out.bands[kept] = BandOf(d2, w.scale);
        return kept + std::size_t((d2 >= w.lo) & (d2 < w.hi));
    }

    // Every site of the window in scan order, rows up and slots along each: its
    // offset, d2, group and band written at `kept`, which moves on past those with
    // lo <= d2 < hi, without a branch on the data. The new count is returned;
    // up to three entries beyond it may be written too. Each lane does the
    // scalar operations, so both copies give the same bits.
    std::size_t ScanBaseline(const SiteGrid& g, const Window& w, Scanned out)
    {
        Pair sx = { w.s.x, w.s.x };
        Pair sy = { w.s.y, w.s.y };
        Pair vlo = { w.lo, w.lo };
        Pair vhi = { w.hi, w.hi };
        std::size_t kept = 0;
        const std::int32_t* row = g.start.data() + std::ptrdiff_t(w.y0) * g.nx;
        for (int y = w.y0; y <= w.y1; ++y, row += g.nx) {
            std::int32_t p = row[w.x0];
            std::int32_t end = row[w.x1 + 1];
            for (; p + 1 < end; p += 2) {
                Pair px, py;
                __builtin_memcpy(&px, g.xs.data() + p, sizeof px);
                __builtin_memcpy(&py, g.ys.data() + p, sizeof py);
                Pair dx = px - sx;
                Pair dy = py - sy;
                Pair d2 = dx * dx + dy * dy;
                PairMask keep = (d2 >= vlo) & (d2 < vhi);
                // Lane by lane, named: a loop over the lanes would take them
                // through memory.
                out.dxs[kept] = dx[0];
                out.dys[kept] = dy[0];
                out.d2s[kept] = d2[0];
                out.ids[kept] = double(p);
                out.bands[kept] = BandOf(d2[0], w.scale);
                kept -= std::size_t(keep[0]);
                out.dxs[kept] = dx[1];
                out.dys[kept] = dy[1];
                out.d2s[kept] = d2[1];
                out.ids[kept] = double(p + 1);
                out.bands[kept] = BandOf(d2[1], w.scale);
                kept -= std::size_t(keep[1]);
            }
            if (p < end)
                kept = ScanOne(g, p, w, out, kept);
        }
        return kept;
    }

    // For each mask of four lanes, the lanes it holds moved to the front: as
    // pairs of 32-bit halves for doubles, and as 32-bit lanes for slots.
    struct Compress {
        int halves[16][8];
        int lanes[16][8];
    };
    constexpr Compress MakeCompress()
    {
        Compress c {};
        for (int mask = 0; mask < 16; ++mask) {
            int to = 0;
            for (int lane = 0; lane < 4; ++lane) {
                if (mask >> lane & 1) {
                    c.halves[mask][2 * to] = 2 * lane;
                    c.halves[mask][2 * to + 1] = 2 * lane + 1;
                    c.lanes[mask][to] = lane;
                    ++to;
                }
            }
        }
        return c;
    }
    constexpr Compress kCompress = MakeCompress();

    // The lanes of v that `halves` picks, moved to the front.
    __attribute__((target("avx2"))) inline __m256d Moved(__m256d v, __m256i halves)
    {
        return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(v), halves));
    }

    // ScanBaseline four sites at a time, the kept ones moved together by a
    // permutation and written in one store. A row's last lanes are loaded under
    // a mask, which reads nothing past the row's end.
    __attribute__((target("avx2"))) std::size_t ScanAvx2(const SiteGrid& g, const Window& w, Scanned out)
    {
        __m256d sx = _mm256_set1_pd(w.s.x);
        __m256d sy = _mm256_set1_pd(w.s.y);
        __m256d vlo = _mm256_set1_pd(w.lo);
        __m256d vhi = _mm256_set1_pd(w.hi);
        __m256d scale = _mm256_set1_pd(w.scale);
        __m256d last = _mm256_set1_pd(double(kBands - 1));
        __m256i lane = _mm256_setr_epi64x(0, 1, 2, 3);
        __m128i step = _mm_setr_epi32(0, 1, 2, 3);
        const double* xs = g.xs.data();
        const double* ys = g.ys.data();
        std::size_t kept = 0;
        const std::int32_t* row = g.start.data() + std::ptrdiff_t(w.y0) * g.nx;
        for (int y = w.y0; y <= w.y1; ++y, row += g.nx) {
            std::int32_t p = row[w.x0];
            std::int32_t end = row[w.x1 + 1];
            for (; p < end; p += 4) {
                __m256i inside = _mm256_cmpgt_epi64(_mm256_set1_epi64x(end - p), lane);
                __m256d dx = _mm256_sub_pd(_mm256_maskload_pd(xs + p, inside), sx);
                __m256d dy = _mm256_sub_pd(_mm256_maskload_pd(ys + p, inside), sy);
                __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
                __m256d keep = _mm256_and_pd(_mm256_cmp_pd(d2, vlo, _CMP_GE_OQ), _mm256_cmp_pd(d2, vhi, _CMP_LT_OQ));
                int mask = _mm256_movemask_pd(_mm256_and_pd(keep, _mm256_castsi256_pd(inside)));
                __m256i halves = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kCompress.halves[mask]));
                __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kCompress.lanes[mask]));
                __m256d id = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(p), step));
                _mm256_storeu_pd(out.dxs + kept, Moved(dx, halves));
                _mm256_storeu_pd(out.dys + kept, Moved(dy, halves));
                _mm256_storeu_pd(out.d2s + kept, Moved(d2, halves));
                _mm256_storeu_pd(out.ids + kept, Moved(id, halves));
                // BandOf: the same product, minimum and truncation per lane.
                __m128i bands = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_mul_pd(d2, scale), last));
                __m256i banded = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(bands), lanes);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out.bands + kept), _mm256_castsi256_si128(banded));
                kept += std::size_t(__builtin_popcount(unsigned(mask)));
            }
        }
        return kept;
    }

} // namespace

void Neighbourhood::Gather(const SiteGrid& g, Vec2 s, int rings)
{
    // A site in a cell more than `rings` columns or rows away differs from s by
    // at least rings cells in that coordinate, less rounding of the cell steps.
    // Only the sites nearer than that are kept: every one of them is listed.
    // The cover, its reach and the bands' scale depend on the cell size alone:
    // made once for every site of a grid.
    if (!(g.size == m_size && rings == m_rings)) {
        m_size = g.size;
        m_rings = rings;
        double cover = double(rings) * g.size - kCellMargin;
        m_cover2 = cover > 0.0 ? cover * cover * (1.0 - kMargin) : 0.0;
        m_reach = 0.5 * std::sqrt(m_cover2) - 2.0 * kRunMargin;
        m_scale = m_cover2 > 0.0 ? double(kBands) / m_cover2 : 0.0;
    }
    int cx = g.CellX(s.x);
    int cy = g.CellY(s.y);
    int x0 = std::max(cx - rings, 0);
    int x1 = std::min(cx + rings, g.nx - 1);
    int y0 = std::max(cy - rings, 0);
    int y1 = std::min(cy + rings, g.ny - 1);
    // Every scanned site is written, and the count moves on past the kept ones:
    // room for every group of the grid once, and for a lane's writes beyond.
    if (m_d2.size() < g.xs.size() + kLanes) {
        for (std::vector<double>* v : { &m_dx, &m_dy, &m_d2, &m_id })
            v->resize(g.xs.size() + kLanes);
        m_band.resize(g.xs.size() + kLanes);
    }
    // Near twins are left out with the site's own group: their candidates are
    // offered on every ray, outside the bounds the list serves. The group's own
    // sites have s's very bits, so d2 = 0, as have equal sites of another group
    // (zeros of either sign): the twin test leaves them all out. The test is
    // without branches, as about half the scanned sites are kept. The list
    // stands nearly in order of distance, by bands of d2: a band's entries are
    // not sorted, but each band lies wholly beyond the one before, as the bands
    // are of a rounded d2 * scale, which never decreases as d2 grows.
    Window window { s, x0, x1, y0, y1, kMinSeparation * kMinSeparation, m_cover2, m_scale };
    Scanned out { m_dx.data(), m_dy.data(), m_d2.data(), m_id.data(), m_band.data() };
    std::size_t kept = simd::UseAvx2() ? ScanAvx2(g, window, out) : ScanBaseline(g, window, out);
    // Band b's entries go from fill[b] on, up to the next band's start.
    std::int32_t fill[kBands + 1] = {};
    for (std::size_t k = 0; k < kept; ++k)
        ++fill[m_band[k] + 1];
    // A running sum four lanes at a time: each vector's own sums by two
    // shifted additions, then the carry of the vectors before it.
    static_assert(kBands % 4 == 0, "the bands fill whole vectors");
    Quad carry = {};
    for (int b = 1; b <= kBands; b += 4) {
        Quad v;
        __builtin_memcpy(&v, fill + b, sizeof v);
        v += __builtin_shufflevector(v, Quad {}, 4, 0, 1, 2);
        v += __builtin_shufflevector(v, Quad {}, 4, 4, 0, 1);
        v += carry;
        __builtin_memcpy(fill + b, &v, sizeof v);
        carry = Quad { v[3], v[3], v[3], v[3] };
    }
    std::copy(fill + 1, fill + kBands + 1, m_bandEnd);
    // The kept entries by bands, in the order scanned within a band, as columns
    // padded to whole lanes with entries that constrain nothing, for the tests
    // that take four sites at a time.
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
        std::size_t slot = std::size_t(fill[m_band[k]]++);
        m_cx[slot] = m_dx[k];
        m_cy[slot] = m_dy[k];
        m_cd2[slot] = m_d2[k];
        m_cid[slot] = m_id[k];
    }
    // RunLimit two at a time: the square root is correctly rounded in either
    // form.
    Pair margin = { 2.0 * kRunMargin, 2.0 * kRunMargin };
    std::size_t k = 0;
    for (; k + 1 < kept; k += 2) {
        Pair d2;
        __builtin_memcpy(&d2, m_cd2.data() + k, sizeof d2);
        Pair limit = d2 - margin * __builtin_ia32_sqrtpd(d2);
        __builtin_memcpy(m_climit.data() + k, &limit, sizeof limit);
    }
    if (k < kept)
        m_climit[k] = RunLimit(m_cd2[k]);
    for (std::size_t pad = kept; pad < columns; ++pad) {
        m_cx[pad] = 0.0;
        m_cy[pad] = 0.0;
        m_cd2[pad] = std::numeric_limits<double>::infinity();
        m_climit[pad] = std::numeric_limits<double>::infinity();
        m_cid[pad] = -1.0;
    }
}

} // namespace rays
