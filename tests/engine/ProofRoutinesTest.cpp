// The run proofs' routines against the plain statement of what they prove, on
// points where exactly one site, or none, stands in the way: a routine that
// tests less than its proof needs passes a run the plain loop rejects, which the
// end-to-end comparison sees only when the weaker test happens to be wrong.
#include "engine/rays/Neighbourhood.h"
#include "engine/rays/RayLanes.h"
#include "engine/rays/RunSettling.h"
#include "engine/rays/SiteGrid.h"
#include "tests/engine/SimdPaths.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace rays;
using sitelists::Rng;

constexpr double kInf = std::numeric_limits<double>::infinity();

// A neighbour list in columns, padded to whole lanes as Neighbourhood pads it.
struct Columns {
    std::vector<double> xs, ys, d2s, limits, ids;

    void Add(double x, double y, double d2, double limit, double id)
    {
        xs.push_back(x);
        ys.push_back(y);
        d2s.push_back(d2);
        limits.push_back(limit);
        ids.push_back(id);
    }
    std::size_t Padded()
    {
        while (xs.size() % kLanes != 0)
            Add(0.0, 0.0, kInf, kInf, -1.0);
        return xs.size();
    }
};

// B over a list, as its proof states it: every entry within the reach but w's
// clear of both points.
bool ClearOfAllPlain(double p1x, double p1y, double p2x, double p2y, double w, double reach2, const Columns& c)
{
    for (std::size_t k = 0; k < c.xs.size(); ++k) {
        if (c.ids[k] == w || !(c.d2s[k] <= reach2))
            continue;
        double q1 = 2.0 * (p1x * c.xs[k] + p1y * c.ys[k]);
        double q2 = 2.0 * (p2x * c.xs[k] + p2y * c.ys[k]);
        if (!(q1 < c.limits[k] && q2 < c.limits[k]))
            return false;
    }
    return true;
}

using ProofRoutines = OnEverySimdPath;

// Each entry in turn, at every lane and in the padded tail, is made the one
// that blocks: exactly at its limit at the farther of the two points (random
// points make that the first one in some cases and the second in others), or at
// the reach; or it misses by one unit in the last place, or is w's, or lies just
// beyond the reach.
TEST_P(ProofRoutines, ClearOfAllRejectsExactlyTheRunsTheProofRejects)
{
    Rng rng { 0xc1ea7 };
    enum Role { Blocks, AtReach, NaNLimit, OneUlpClear, IsW, BeyondReach };
    const char* names[]
        = { "blocks", "blocks at the reach", "a NaN limit", "one ulp clear", "w's", "beyond the reach" };
    int byFirst = 0, bySecond = 0;
    for (int trial = 0; trial < 40; ++trial) {
        int m = 1 + trial % 11;
        double p1x = rng.Real(-400.0, 400.0), p1y = rng.Real(-400.0, 400.0);
        double p2x = rng.Real(-400.0, 400.0), p2y = rng.Real(-400.0, 400.0);
        double w = double(rng.Range(0, 50));
        double reach2 = 1e6;
        for (int j = 0; j < m; ++j) {
            for (int role = Blocks; role <= BeyondReach; ++role) {
                Columns c;
                for (int k = 0; k < m; ++k) {
                    double x = rng.Real(-900.0, 900.0), y = rng.Real(-900.0, 900.0);
                    double q1 = 2.0 * (p1x * x + p1y * y);
                    double q2 = 2.0 * (p2x * x + p2y * y);
                    double id = double(100 + k);
                    double d2 = rng.Real(0.0, reach2);
                    double limit = std::max(q1, q2) + rng.Real(1.0, 100.0);
                    if (k == j) {
                        limit = std::max(q1, q2);
                        (q1 > q2 ? byFirst : bySecond) += role == Blocks;
                        if (role == OneUlpClear)
                            limit = std::nextafter(limit, kInf);
                        if (role == NaNLimit)
                            limit = std::numeric_limits<double>::quiet_NaN();
                        if (role == IsW)
                            id = w;
                        if (role == AtReach)
                            d2 = reach2;
                        if (role == BeyondReach)
                            d2 = std::nextafter(reach2, kInf);
                    }
                    c.Add(x, y, d2, limit, id);
                }
                std::size_t count = c.Padded();
                bool want = ClearOfAllPlain(p1x, p1y, p2x, p2y, w, reach2, c);
                bool got = ClearOfAll(p1x, p1y, p2x, p2y, w, reach2, c.xs.data(), c.ys.data(), c.d2s.data(),
                    c.limits.data(), c.ids.data(), count);
                ASSERT_EQ(got, want) << "entry " << j << " of " << m << ", " << names[role];
                ASSERT_EQ(want, role > NaNLimit) << "the case is not what it says: entry " << j << ", " << names[role];
            }
        }
    }
    EXPECT_GT(byFirst, 20);
    EXPECT_GT(bySecond, 20);
}

// Where along c (from a, direction d) the first listed site but w stands in the
// way, moving up or down: the plain search over every entry.
double ClearUntilPlain(
    bool up, double ax, double ay, double dx, double dy, double w, const Columns& c, std::int32_t& next)
{
    double best = up ? 1.0 - kRunParamMargin : kRunParamMargin;
    next = -1;
    for (std::size_t k = 0; k < c.xs.size(); ++k) {
        if (c.ids[k] == w)
            continue;
        double a = 2.0 * (ax * c.xs[k] + ay * c.ys[k]);
        double b = 2.0 * (dx * c.xs[k] + dy * c.ys[k]);
        if (!(up ? b > 0.0 : b < 0.0))
            continue;
        double t = (c.limits[k] - a) / b;
        if (up ? t < best : t > best) {
            best = t;
            next = std::int32_t(c.ids[k]);
        }
    }
    return best;
}

// One entry reaches its limit inside c, at every lane; the others never do
// (moving away, or only beyond c's end), or the one is w's and c is clear to
// its end.
TEST_P(ProofRoutines, ClearUntilFindsTheOneSiteInTheWay)
{
    Rng rng { 0x0c1ea2 };
    for (int trial = 0; trial < 60; ++trial) {
        bool up = trial % 2 == 0;
        int m = 1 + trial % 9;
        double ax = rng.Real(-300.0, 300.0), ay = rng.Real(-300.0, 300.0);
        double dx = rng.Real(-1000.0, 1000.0), dy = rng.Real(-1000.0, 1000.0);
        double w = 7.0;
        for (int j = 0; j < m; ++j) {
            for (bool isW : { false, true }) {
                Columns c;
                for (int k = 0; k < m; ++k) {
                    double x = rng.Real(-900.0, 900.0), y = rng.Real(-900.0, 900.0);
                    double a = 2.0 * (ax * x + ay * y);
                    double b = 2.0 * (dx * x + dy * y);
                    double toward = up ? b : -b;
                    double t;
                    if (k == j) {
                        // Approaching, and at the limit inside c.
                        if (!(toward > 0.0)) {
                            x = -x;
                            y = -y;
                            a = -a;
                            b = -b;
                        }
                        t = rng.Real(0.1, 0.9);
                    } else {
                        // Moving away, or at the limit only beyond c's end.
                        t = toward > 0.0 ? (up ? rng.Real(1.5, 3.0) : rng.Real(-3.0, -0.5)) : rng.Real(0.0, 1.0);
                    }
                    double limit = a + t * b;
                    c.Add(x, y, x * x + y * y, limit, k == j && isW ? w : double(20 + k));
                }
                std::size_t count = c.Padded();
                std::int32_t wantNext = -2, gotNext = -2;
                double want = ClearUntilPlain(up, ax, ay, dx, dy, w, c, wantNext);
                double got = ClearUntil(
                    up, ax, ay, dx, dy, w, c.xs.data(), c.ys.data(), c.limits.data(), c.ids.data(), count, gotNext);
                ASSERT_EQ(got, want) << "entry " << j << " of " << m << (up ? " up" : " down") << (isW ? ", w's" : "");
                ASSERT_EQ(gotNext, wantNext) << "entry " << j << " of " << m << (up ? " up" : " down");
                ASSERT_EQ(wantNext, isW ? -1 : 20 + j) << "the case is not what it says: entry " << j;
            }
        }
    }
}

// B for the sites themselves, as the proof states it: every site but those of
// u's and w's groups, those equal to u and its near twins, clear of both points.
bool ClearRunPlain(
    const std::vector<Vec2>& sites, std::int32_t u, std::int32_t w, double p1x, double p1y, double p2x, double p2y)
{
    Vec2 s = sites[u];
    for (std::size_t k = 0; k < sites.size(); ++k) {
        double vx = sites[k].x - s.x;
        double vy = sites[k].y - s.y;
        bool wGroup = sites[k].x == sites[w].x && sites[k].y == sites[w].y;
        double d2 = vx * vx + vy * vy;
        if (wGroup || (vx == 0.0 && vy == 0.0) || d2 < kMinSeparation * kMinSeparation)
            continue;
        double limit = d2 - 2.0 * kRunMargin * std::sqrt(d2);
        if (!(2.0 * (p1x * vx + p1y * vy) < limit && 2.0 * (p2x * vx + p2y * vy) < limit))
            return false;
    }
    return true;
}

// A site in a hole of 300 px among 1000 uniform ones, crossing points P1, P2
// inside its cell, near it (the neighbour list proves) and far (the grid does),
// and one site V = S + 2 lambda P placed so that its bisector passes just short
// of one point (blocks) or just beyond it (clear): lambda 1 + f kRunMargin / |P|.
TEST_P(ProofRoutines, ClearRunRejectsExactlyTheRunsTheProofRejects)
{
    Rng rng { 0xc1ea3 };
    Vec2 centre { 512.0, 384.0 };
    std::vector<Vec2> ring;
    while (ring.size() < 1000) {
        Vec2 p { double(rng.Range(0, 1023)), double(rng.Range(0, 767)) };
        if (std::hypot(p.x - centre.x, p.y - centre.y) > 300.0)
            ring.push_back(p);
    }
    int cases = 0, blocked = 0, byGrid = 0;
    for (double length : { 20.0, 35.0, 90.0, 130.0 }) {
        for (int trial = 0; trial < 12; ++trial) {
            double angle = rng.Real(0.0, 6.283185307179586);
            double p2x = length * std::cos(angle), p2y = length * std::sin(angle);
            double turn = rng.Real(-0.3, 0.3);
            double p1x = p2x * std::cos(turn) - p2y * std::sin(turn);
            double p1y = p2x * std::sin(turn) + p2y * std::cos(turn);
            for (double f : { 0.5, 0.99, 1.01, 2.0 }) {
                for (bool atFirst : { false, true }) {
                    double px = atFirst ? p1x : p2x, py = atFirst ? p1y : p2y;
                    double lambda = 1.0 + f * kRunMargin / std::hypot(px, py);
                    std::vector<Vec2> sites = ring;
                    sites.push_back(centre);
                    sites.push_back({ centre.x + 2.0 * lambda * px, centre.y + 2.0 * lambda * py });
                    std::int32_t u = std::int32_t(sites.size()) - 2;
                    std::int32_t w = rng.Range(0, 999);
                    SiteGrid g = BuildGrid(sites);
                    Neighbourhood near;
                    near.Gather(g, centre, kRings);
                    std::int32_t blocker = -2;
                    bool want = ClearRunPlain(sites, u, w, p1x, p1y, p2x, p2y);
                    bool got = ClearRun(near, g, g.groupOf[u], centre, g.groupOf[w], p1x, p1y, p2x, p2y, blocker);
                    ASSERT_EQ(got, want) << "|P| " << length << " f " << f << (atFirst ? " at P1" : " at P2");
                    if (!got && blocker != -1) {
                        ASSERT_EQ(g.ids[blocker], g.groupOf[u + 1]) << "the blocker named is not the one there is";
                    }
                    ++cases;
                    blocked += !want;
                    byGrid += blocker != -1;
                }
            }
        }
    }
    // Both outcomes and both ways of proving were seen.
    EXPECT_GT(blocked, cases / 8);
    EXPECT_LT(blocked, cases);
    EXPECT_GT(byGrid, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProofRoutines, testing::ValuesIn(simdpaths::kAll), simdpaths::TestName);

} // namespace
