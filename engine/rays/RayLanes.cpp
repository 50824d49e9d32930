#include "engine/rays/RayLanes.h"

#include "engine/LanePair.h"
#include "engine/rays/RunSettling.h"
#include "engine/SimdPath.h"

namespace rays {

namespace {

// Four lanes of doubles; every operation on them is the IEEE operation per lane.
// They never cross a function boundary by value, so the warning about their
// calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
    typedef double Lanes __attribute__((vector_size(32)));
    typedef long long Masks __attribute__((vector_size(32)));

    // The bodies of the AVX2 copies below, four lanes to a vector.

    [[gnu::always_inline]] inline bool ClearOfAllLanes(double p1x, double p1y, double p2x, double p2y, double w,
        double reach2, const double* xs, const double* ys, const double* d2s, const double* limits, const double* ids,
        std::size_t count)
    {
        Lanes x1 = { p1x, p1x, p1x, p1x };
        Lanes y1 = { p1y, p1y, p1y, p1y };
        Lanes x2 = { p2x, p2x, p2x, p2x };
        Lanes y2 = { p2y, p2y, p2y, p2y };
        Lanes vw = { w, w, w, w };
        Lanes reach = { reach2, reach2, reach2, reach2 };
        Masks clash = { 0, 0, 0, 0 };
        for (std::size_t k = 0; k < count; k += kLanes) {
            Lanes x, y, d2, limit, id;
            __builtin_memcpy(&x, xs + k, sizeof x);
            __builtin_memcpy(&y, ys + k, sizeof y);
            __builtin_memcpy(&d2, d2s + k, sizeof d2);
            __builtin_memcpy(&limit, limits + k, sizeof limit);
            __builtin_memcpy(&id, ids + k, sizeof id);
            Lanes q1 = 2.0 * (x1 * x + y1 * y);
            Lanes q2 = 2.0 * (x2 * x + y2 * y);
            clash |= ~((q1 < limit) & (q2 < limit)) & (id != vw) & (d2 <= reach);
        }
        return (clash[0] | clash[1] | clash[2] | clash[3]) == 0;
    }

    [[gnu::always_inline]] inline double ClearUntilLanes(bool up, double ax, double ay, double dx, double dy, double w,
        const double* xs, const double* ys, const double* limits, const double* ids, std::size_t count,
        std::int32_t& next)
    {
        // Each lane keeps its best t as a fraction num / den with den > 0, compared by
        // cross-multiplying: no division in the loop. Moving down, t = (a - limit) / -b.
        double start = up ? 1.0 - kRunParamMargin : kRunParamMargin;
        double sign = up ? 1.0 : -1.0;
        Lanes num = { start, start, start, start };
        Lanes den = { 1.0, 1.0, 1.0, 1.0 };
        Lanes vs = { sign, sign, sign, sign };
        Lanes vax = { ax, ax, ax, ax };
        Lanes vay = { ay, ay, ay, ay };
        Lanes vdx = { dx, dx, dx, dx };
        Lanes vdy = { dy, dy, dy, dy };
        Lanes vw = { w, w, w, w };
        Lanes zero = { 0.0, 0.0, 0.0, 0.0 };
        Lanes by = { -1.0, -1.0, -1.0, -1.0 };
        for (std::size_t k = 0; k < count; k += kLanes) {
            Lanes x, y, limit, id;
            __builtin_memcpy(&x, xs + k, sizeof x);
            __builtin_memcpy(&y, ys + k, sizeof y);
            __builtin_memcpy(&limit, limits + k, sizeof limit);
            __builtin_memcpy(&id, ids + k, sizeof id);
            Lanes a = 2.0 * (vax * x + vay * y);
            Lanes b = 2.0 * (vdx * x + vdy * y);
            Lanes n = vs * (limit - a);
            Lanes d = vs * b;
            // Nearer in the direction of travel: n / d below num / den, times sign.
            Masks take = (d > zero) & (vs * (n * den) < vs * (num * d)) & (id != vw);
            num = (Lanes)(((Masks)n & take) | ((Masks)num & ~take));
            den = (Lanes)(((Masks)d & take) | ((Masks)den & ~take));
            by = (Lanes)(((Masks)id & take) | ((Masks)by & ~take));
        }
        Lanes t = num / den;
        int best = 0;
        for (int k = 1; k < kLanes; ++k) {
            if (up ? t[k] < t[best] : t[k] > t[best])
                best = k;
        }
        next = std::int32_t(by[best]);
        return t[best];
    }

    // The same loops for the baseline copies, each step's four lanes as
    // kLanes / W vectors of W = 2 doubles: without AVX the compiler would split
    // the four-wide selects into scalar compares and conditional moves through
    // the stack. Lane j is element j % W of vector j / W, so both copies hold the
    // same entries in the same lanes and reduce them in the same order.

    template <int W> struct Wide;
    template <> struct Wide<2> {
        using V = lanepair::Pair;
        using M = lanepair::PairMask;
        static constexpr int kParts = kLanes / 2;
        [[gnu::always_inline]] static V All(double x) { return V { x, x }; }
        [[gnu::always_inline]] static V Load(const double* p)
        {
            V v;
            __builtin_memcpy(&v, p, sizeof v);
            return v;
        }
        // The empty asm keeps the mask a vector, so the select stays three
        // bitwise operations instead of a conditional move per lane.
        [[gnu::always_inline]] static V Select(M take, V yes, V no)
        {
            __asm__("" : "+x"(take));
            return (V)(((M)yes & take) | ((M)no & ~take));
        }
    };

    template <int W>
    [[gnu::always_inline]] inline bool ClearOfAllWide(double p1x, double p1y, double p2x, double p2y, double w,
        double reach2, const double* xs, const double* ys, const double* d2s, const double* limits, const double* ids,
        std::size_t count)
    {
        using L = Wide<W>;
        using V = typename L::V;
        using M = typename L::M;
        V x1 = L::All(p1x), y1 = L::All(p1y), x2 = L::All(p2x), y2 = L::All(p2y);
        V vw = L::All(w), reach = L::All(reach2);
        M clash = {};
        for (std::size_t k = 0; k < count; k += W) {
            V x = L::Load(xs + k), y = L::Load(ys + k), d2 = L::Load(d2s + k);
            V limit = L::Load(limits + k), id = L::Load(ids + k);
            V q1 = 2.0 * (x1 * x + y1 * y);
            V q2 = 2.0 * (x2 * x + y2 * y);
            clash |= ~((q1 < limit) & (q2 < limit)) & (id != vw) & (d2 <= reach);
        }
        return (clash[0] | clash[1]) == 0;
    }

    template <int W>
    [[gnu::always_inline]] inline double ClearUntilWide(bool up, double ax, double ay, double dx, double dy, double w,
        const double* xs, const double* ys, const double* limits, const double* ids, std::size_t count,
        std::int32_t& next)
    {
        using L = Wide<W>;
        using V = typename L::V;
        using M = typename L::M;
        constexpr int kParts = L::kParts;
        // Each lane keeps its best t as a fraction num / den with den > 0, compared by
        // cross-multiplying: no division in the loop. Moving down, t = (a - limit) / -b.
        double start = up ? 1.0 - kRunParamMargin : kRunParamMargin;
        double sign = up ? 1.0 : -1.0;
        V num[kParts], den[kParts], by[kParts];
        for (int h = 0; h < kParts; ++h) {
            num[h] = L::All(start);
            den[h] = L::All(1.0);
            by[h] = L::All(-1.0);
        }
        V vs = L::All(sign), vax = L::All(ax), vay = L::All(ay), vdx = L::All(dx), vdy = L::All(dy);
        V vw = L::All(w), zero = L::All(0.0);
        for (std::size_t k = 0; k < count; k += kLanes) {
#pragma GCC unroll 4
            for (int h = 0; h < kParts; ++h) {
                std::size_t at = k + std::size_t(h * W);
                V x = L::Load(xs + at), y = L::Load(ys + at), limit = L::Load(limits + at), id = L::Load(ids + at);
                V a = 2.0 * (vax * x + vay * y);
                V b = 2.0 * (vdx * x + vdy * y);
                V n = vs * (limit - a);
                V d = vs * b;
                // Nearer in the direction of travel: n / d below num / den, times sign.
                M take = (d > zero) & (vs * (n * den[h]) < vs * (num[h] * d)) & (id != vw);
                num[h] = L::Select(take, n, num[h]);
                den[h] = L::Select(take, d, den[h]);
                by[h] = L::Select(take, id, by[h]);
            }
        }
        V t[kParts];
        for (int h = 0; h < kParts; ++h)
            t[h] = num[h] / den[h];
        int best = 0;
        for (int j = 1; j < kLanes; ++j) {
            if (up ? t[j / W][j % W] < t[best / W][best % W] : t[j / W][j % W] > t[best / W][best % W])
                best = j;
        }
        next = std::int32_t(by[best / W][best % W]);
        return t[best / W][best % W];
    }

    [[gnu::always_inline]] inline void TraceRaysLanes(const Vec2* s, int count, Turn step, double* xs, double* ys)
    {
        constexpr int kVectors = kGroup / kLanes;
        Lanes sx[kVectors], sy[kVectors], ex[kVectors], ey[kVectors];
        for (int k = 0; k < kGroup; ++k) {
            Vec2 p = s[k < count ? k : count - 1];
            sx[k / kLanes][k % kLanes] = p.x;
            sy[k / kLanes][k % kLanes] = p.y;
        }
        Lanes c = { step.c, step.c, step.c, step.c };
        Lanes sn = { step.s, step.s, step.s, step.s };
        for (int v = 0; v < kVectors; ++v) {
            ex[v] = sx[v];
            ey[v] = sy[v] + kRayLength;
        }
        for (int ray = 0; ray < kRaysPerSite; ++ray) {
            for (int v = 0; v < kVectors; ++v) {
                Lanes rdx = ex[v] - sx[v];
                Lanes rdy = ey[v] - sy[v];
                __builtin_memcpy(xs + ray * kGroup + v * kLanes, &rdx, sizeof rdx);
                __builtin_memcpy(ys + ray * kGroup + v * kLanes, &rdy, sizeof rdy);
                ex[v] = (rdx * c - rdy * sn) + sx[v];
                ey[v] = (rdx * sn + rdy * c) + sy[v];
            }
        }
    }

} // namespace

__attribute__((target("avx2"))) bool ClearOfAllAvx2(double p1x, double p1y, double p2x, double p2y, double w,
    double reach2, const double* xs, const double* ys, const double* d2s, const double* limits, const double* ids,
    std::size_t count)
{
    return ClearOfAllLanes(p1x, p1y, p2x, p2y, w, reach2, xs, ys, d2s, limits, ids, count);
}

bool ClearOfAllBaseline(double p1x, double p1y, double p2x, double p2y, double w, double reach2, const double* xs,
    const double* ys, const double* d2s, const double* limits, const double* ids, std::size_t count)
{
    return ClearOfAllWide<2>(p1x, p1y, p2x, p2y, w, reach2, xs, ys, d2s, limits, ids, count);
}

__attribute__((target("avx2"))) double ClearUntilAvx2(bool up, double ax, double ay, double dx, double dy, double w,
    const double* xs, const double* ys, const double* limits, const double* ids, std::size_t count, std::int32_t& next)
{
    return ClearUntilLanes(up, ax, ay, dx, dy, w, xs, ys, limits, ids, count, next);
}

double ClearUntilBaseline(bool up, double ax, double ay, double dx, double dy, double w, const double* xs,
    const double* ys, const double* limits, const double* ids, std::size_t count, std::int32_t& next)
{
    return ClearUntilWide<2>(up, ax, ay, dx, dy, w, xs, ys, limits, ids, count, next);
}

__attribute__((target("avx2"))) void TraceRaysAvx2(const Vec2* s, int count, Turn step, double* xs, double* ys)
{
    TraceRaysLanes(s, count, step, xs, ys);
}

void TraceRaysBaseline(const Vec2* s, int count, Turn step, double* xs, double* ys)
{
    TraceRaysLanes(s, count, step, xs, ys);
}

} // namespace rays
