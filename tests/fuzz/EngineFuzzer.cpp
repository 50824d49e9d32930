// The fast engine against the plain one on site lists made from the fuzzer's
// bytes, bit for bit, plus the invariants every caller relies on.
//
// Input: one mode byte, then four bytes per site record (x and y as
// little-endian 16-bit numbers). Bits 0 to 2 of the mode pick the area the sites
// fall in (the canvas, or -2000 to 3000 on both axes so that far-apart sites and
// sites off the canvas are common) and a grid step the coordinates snap to (1,
// 7, 50 or 250), so that coincident and collinear sites are common rather than
// rare. With bits 3 to 5 all clear, each record is one such site.
//
// Bits 3 to 5 turn on the inputs that the engine's pruned search hands to its
// exhaustive one, or that stress how it drops equal sites: bit 3 wild
// coordinates (NaN, infinities, and coordinates just or far beyond +-8192), bit
// 4 near twins (a site a few units in the last place, or less than about 1/64,
// from an earlier one), bit 5 repeats (a site again, twice or three times, or a
// whole run of sites again). Then the top three bits of a record's y choose what
// it is: 0 to 3 a site as above from the rest of the bits, 4 a wild site, 5 a
// twin, 6 a repeated site, 7 a repeated run; a choice whose mode bit is clear
// is a site as above.
//
// Bit 6 makes the input large: every site a record makes gets 15 followers
// (one for a wild site), drawn from the record's bits within 4, 32, 128 or 512
// px of it in whole pixels, up to kMaxLargeSites sites in all:
// hundreds to thousands of sites from a few hundred bytes. The plain engine is
// cubic, too slow for these; the fast Compute is checked against itself on
// every SIMD path, bit for bit, and for the invariants, and the per-input time
// limit catches an input that makes it slow. A wild site gets one follower
// only: a crowd of sites beyond +-8192 costs the engine up to about four times
// as much as the same crowd in range, more than the per-input limit leaves
// room for under the sanitizers, and a dense one beyond the far box (2^50)
// still makes the candidate of every pair of its sites closer than about
// 210,000 px; both are measured, not findings: the first in the far families
// of the families bench.

#include "engine/Diagram.h"
#include "engine/SimdPath.h"
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/SiteLists.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

// The oracle is cubic in the site count; beyond this the fuzzer only slows down.
constexpr std::size_t kMaxSites = 32;
constexpr std::size_t kMaxLargeSites = 4000;

struct Area {
    int x0, y0, width, height;
};

constexpr unsigned kWild = 1u << 3;
constexpr unsigned kTwins = 1u << 4;
constexpr unsigned kRepeats = 1u << 5;
constexpr unsigned kLarge = 1u << 6;

// A site's followers in a large input, from the bits of the record that made it.
void AddFollowers(std::vector<Vec2>& sites, Vec2 leader, unsigned x, unsigned y)
{
    static constexpr double kSpreads[] = { 4.0, 32.0, 128.0, 512.0 };
    const double spread = kSpreads[(x ^ y) & 3];
    const bool wild = !(std::fabs(leader.x) <= 8192.0 && std::fabs(leader.y) <= 8192.0);
    std::uint32_t state = (x << 16 | y) | 1u;
    for (int k = 0; k < (wild ? 1 : 15) && sites.size() < kMaxLargeSites; ++k) {
        // xorshift32: any fixed sequence of offsets will do.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double ox = double(int(state & 0xffff) - 0x8000) / 32768.0 * spread;
        const double oy = double(int(state >> 16) - 0x8000) / 32768.0 * spread;
        // Whole pixels, not the grid step: snapped to a coarse step, the
        // followers of a whole input stack on a few points by the hundred, the
        // stacked family, whose vertices are timed on their own.
        double fx = leader.x + ox;
        double fy = leader.y + oy;
        if (std::isfinite(fx) && std::fabs(fx) < 1e15)
            fx = std::floor(fx);
        if (std::isfinite(fy) && std::fabs(fy) < 1e15)
            fy = std::floor(fy);
        sites.push_back({ fx, fy });
    }
}

// x or y of a wild site: NaN, an infinity, the range's bound itself, or a
// number beyond it, from a few units in the last place past it to near the
// largest double.
double WildCoordinate(unsigned raw)
{
    const double sign = (raw & 0x8000) != 0 ? -1.0 : 1.0;
    const unsigned kind = raw & 7;
    if (kind == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (kind == 1)
        return sign * std::numeric_limits<double>::infinity();
    if (kind == 2) {
        double c = 8192.0;
        for (unsigned k = 0; k <= ((raw >> 3) & 7); ++k)
            c = std::nextafter(c, 1e300);
        return sign * c;
    }
    if (kind == 7)
        return sign * 8192.0;
    static constexpr int kShifts[] = { 0, 6, 40, 1000 };
    return sign * std::ldexp(8193.0 + double((raw >> 3) & 0x7ff), kShifts[kind - 3]);
}

std::vector<Vec2> SitesFrom(const std::uint8_t* data, std::size_t size)
{
    std::vector<Vec2> sites;
    if (size == 0)
        return sites;
    const unsigned mode = data[0];
    static constexpr int kSteps[] = { 1, 7, 50, 250 };
    const int step = kSteps[mode & 3];
    const Area area = (mode & 4) != 0 ? Area { -2000, -2000, 5001, 5001 } : Area { 0, 0, 1024, 768 };
    auto coordinate = [step](unsigned raw, int origin, int span) {
        int c = static_cast<int>(raw % static_cast<unsigned>(span));
        return static_cast<double>(origin + c - c % step);
    };
    const bool kinds = (mode & (kWild | kTwins | kRepeats)) != 0;
    const bool large = (mode & kLarge) != 0;
    const std::size_t most = large ? kMaxLargeSites : kMaxSites;
    auto addRecord = [&](unsigned x, unsigned y) {
        if (!kinds) {
            sites.push_back({ coordinate(x, area.x0, area.width), coordinate(y, area.y0, area.height) });
            return;
        }
        const unsigned choice = y >> 13;
        const unsigned rest = y & 0x1fff;
        const Vec2 plain { coordinate(x, area.x0, area.width), coordinate(rest, area.y0, area.height) };
        const auto count = static_cast<unsigned>(sites.size());
        if (choice == 4 && (mode & kWild) != 0) {
            // Which coordinates are wild; the other keeps its plain value.
            const unsigned which = rest & 3;
            const unsigned wy = (rest >> 2) | (x & 0x8000);
            sites.push_back({ which != 1 ? WildCoordinate(x) : plain.x, which != 0 ? WildCoordinate(wy) : plain.y });
        } else if (choice == 5 && (mode & kTwins) != 0 && count > 0) {
            Vec2 t = sites[rest % count];
            const double sx = (x & 0x4000) != 0 ? -1.0 : 1.0;
            const double sy = (x & 0x8000) != 0 ? -1.0 : 1.0;
            if ((x & 3) == 3) {
                // Less than 1/64 apart or a little more, in steps of 1/4096.
                t.x += sx * double((x >> 2) & 63) / 4096.0;
                t.y += sy * double((x >> 8) & 63) / 4096.0;
            } else {
                // 1 to 16 units in the last place, in x, in y or in both.
                const unsigned ulps = 1 + ((x >> 2) & 15);
                for (unsigned k = 0; k < ulps; ++k) {
                    if ((x & 3) != 1)
                        t.x = std::nextafter(t.x, sx * 1e300);
                    if ((x & 3) != 0)
                        t.y = std::nextafter(t.y, sy * 1e300);
                }
            }
            sites.push_back(t);
        } else if (choice == 6 && (mode & kRepeats) != 0 && count > 0) {
            // The same site once or twice more: a pair or a triple.
            const Vec2 again = sites[x % count];
            for (unsigned k = 0; k <= (rest & 1) && sites.size() < most; ++k)
                sites.push_back(again);
        } else if (choice == 7 && (mode & kRepeats) != 0 && count > 0) {
            // A whole run of earlier sites again, in their order.
            const unsigned first = (x >> 3) % count;
            const unsigned length = std::min(1 + (x & 7), count - first);
            for (unsigned k = 0; k < length && sites.size() < most; ++k)
                sites.push_back(sites[first + k]);
        } else {
            sites.push_back(plain);
        }
    };
    for (std::size_t at = 1; at + 4 <= size && sites.size() < most; at += 4) {
        const unsigned x = data[at] | (data[at + 1] << 8);
        const unsigned y = data[at + 2] | (data[at + 3] << 8);
        const std::size_t before = sites.size();
        addRecord(x, y);
        if (large && sites.size() > before)
            AddFollowers(sites, sites.back(), x, y);
    }
    return sites;
}

[[noreturn]] void Fail(const std::vector<Vec2>& sites, const std::string& what)
{
    std::fprintf(stderr, "engine fuzzer: %s\nsites:", what.c_str());
    for (Vec2 s : sites)
        std::fprintf(stderr, " (%.17g, %.17g)", s.x, s.y);
    std::fprintf(stderr, "\n");
    std::abort();
}

double Length(const EdgeRec& e)
{
    const double dx = e.a.x - e.b.x;
    const double dy = e.a.y - e.b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The candidate of sites i < j before any trimming, built step by step the way a
// rebuild builds it.
EdgeRec Untrimmed(const std::vector<Vec2>& sites, std::int32_t i, std::int32_t j)
{
    EdgeRec r;
    r.a = sites[i];
    r.b = sites[j];
    RotateSegment(r, 1.5707963705062866);
    const double mx = (r.b.x + r.a.x) * 0.5;
    const double my = (r.b.y + r.a.y) * 0.5;
    const double dx = r.b.x - r.a.x;
    const double dy = r.b.y - r.a.y;
    const double s = 1000.0 / std::sqrt(dy * dy + dx * dx);
    r.a = { (r.a.x - mx) * s + mx, (r.a.y - my) * s + my };
    r.b = { (r.b.x - mx) * s + mx, (r.b.y - my) * s + my };
    return r;
}

std::int64_t CandidateIndex(std::int64_t n, std::int64_t i, std::int64_t j)
{
    return i * n - i * (i + 1) / 2 + (j - i - 1);
}

void CheckInvariants(const std::vector<Vec2>& sites, const Diagram& d, const std::string& on)
{
    const auto n = static_cast<std::int32_t>(sites.size());
    std::int64_t previous = -1;
    for (std::size_t k = 0; k < d.edges.size(); ++k) {
        const EdgeRec& e = d.edges[k];
        const std::string at = "edge " + std::to_string(k) + on + ": ";
        if (e.kept == 0)
            Fail(sites, at + "not kept");
        if (!(0 <= e.siteA && e.siteA < e.siteB && e.siteB < n))
            Fail(sites, at + "site indices " + std::to_string(e.siteA) + ", " + std::to_string(e.siteB));
        // Strictly rising candidate indices: candidate order, and one record per pair.
        const std::int64_t index = CandidateIndex(n, e.siteA, e.siteB);
        if (index <= previous)
            Fail(sites, at + "out of candidate order or repeated");
        previous = index;
        if (!(std::isfinite(e.a.x) && std::isfinite(e.a.y) && std::isfinite(e.b.x) && std::isfinite(e.b.y)))
            Fail(sites, at + "endpoint not finite");
        // Trimming only ever shortens, and each write is a strict decrease of
        // exactly this length, so no tolerance is needed.
        if (!(Length(e) <= Length(Untrimmed(sites, e.siteA, e.siteB))))
            Fail(sites, at + "longer than its untrimmed candidate");
    }
    if (d.areas.size() != sites.size())
        Fail(sites, "areas sized " + std::to_string(d.areas.size()) + on);
    const std::size_t m = d.edges.size();
    if (d.vertices.size() > (m < 2 ? 0 : m * (m - 1) / 2))
        Fail(sites, "more vertices than pairs of edges" + on);
}

// Every copy of the engine's four-lane loops this processor can run, so that
// the baseline copy is checked on machines that would pick the AVX2 one.
std::vector<SimdPath> RunnablePaths()
{
    std::vector<SimdPath> paths;
    for (SimdPath path : { SimdPath::Baseline, SimdPath::Avx2 }) {
        if (SimdPathAvailable(path))
            paths.push_back(path);
    }
    return paths;
}

const char* NameOf(SimdPath path) { return path == SimdPath::Avx2 ? "AVX2" : "baseline"; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<SimdPath> paths = RunnablePaths();
    const std::vector<Vec2> sites = SitesFrom(data, size);
    // A large input is checked against the first path's result instead.
    const bool large = size > 0 && (data[0] & kLarge) != 0;

    Diagram plain;
    plain.sites = sites;
    if (!large) {
        PlainCompute(plain);
        PlainFindVertices(plain);
    }

    const SimdPath chosen = ActiveSimdPath();
    for (SimdPath path : paths) {
        SelectSimdPath(path);
        const std::string on = std::string(" (") + NameOf(path) + " path)";
        Diagram fast;
        fast.sites = sites;
        // Compute neither reads nor changes the vertices.
        const std::vector<Vec2> earlier { { 1.5, -2.25 }, { 1e300, -0.0 } };
        fast.vertices = earlier;
        fast.Compute();
        if (fast.vertices.size() != earlier.size() || !sitelists::Same(fast.vertices[0], earlier[0])
            || !sitelists::Same(fast.vertices[1], earlier[1]))
            Fail(sites, "Compute changed the vertices" + on);
        // A large input stacks sites by the dozen wherever the fuzzer repeats a
        // record, and FindVertices on stacked sites still costs the square of
        // the stack (its own work, timed in the stacked family): large inputs
        // check Compute alone until that is linear.
        if (large)
            fast.vertices.clear();
        else
            fast.FindVertices();
        CheckInvariants(sites, fast, on);
        if (large && path == paths.front()) {
            plain = fast;
            continue;
        }
        const std::string difference = sitelists::FirstDifference(plain, fast);
        if (!difference.empty())
            Fail(sites, std::string(large ? "the paths differ" : "plain and fast differ") + on + ": " + difference);
    }
    SelectSimdPath(chosen);
    return 0;
}
