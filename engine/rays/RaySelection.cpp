#include "engine/rays/RaySelection.h"

#include "engine/rays/FarSites.h"
#include "engine/CutLists.h"
#include "engine/Kernels.h"
#include "engine/rays/RayLanes.h"
#include "engine/rays/RayPick.h"
#include "engine/rays/RunSettling.h"
#include "engine/rays/SiteGrid.h"
#include "engine/rays/SiteWalk.h"

#include <algorithm>
#include <cmath>

using namespace kernels;
using namespace rays;

namespace {

// Sorted and without repeats, as one sort of them all would leave them: the keys
// are bucketed by i, and each bucket, a few keys, is sorted on its own.
void SortKeys(std::vector<std::uint64_t>& keys, std::size_t n)
{
    CutLists<std::uint64_t> byFirst;
    byFirst.Reset(n);
    for (std::uint64_t key : keys)
        byFirst.Count(KeyFirst(key));
    byFirst.Close();
    for (std::uint64_t key : keys)
        byFirst.Place(KeyFirst(key), key);
    std::vector<std::uint64_t>& sorted = byFirst.items;
    for (std::size_t i = 0; i < n; ++i)
        std::sort(sorted.begin() + byFirst.Begin(std::int32_t(i)), sorted.begin() + byFirst.End(std::int32_t(i)));
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    keys.swap(sorted);
}

// The candidates the bounds do not cover for site u but for the far ones: those
// with its near twins.
void TwinsOf(const std::vector<Vec2>& sites, const SiteGrid& grid, std::int32_t u, Turn quarter,
    std::vector<std::int32_t>& twins, std::vector<EdgeRec>& candidates)
{
    twins.clear();
    candidates.clear();
    std::int32_t group = grid.groupOf[u];
    for (std::int32_t twin : grid.twins.Of(group)) {
        for (std::int32_t m : grid.members.Of(twin))
            twins.push_back(m);
    }
    for (std::int32_t v : twins)
        candidates.push_back(CandidateOf(sites, u, v, quarter));
}

void SelectPruned(const std::vector<Vec2>& sites, const SiteGrid& grid, const FarIndex* farIndex, Turn step,
    Turn quarter, std::vector<std::uint64_t>& keys)
{
    std::vector<std::int32_t> inside;
    std::vector<Vec2> at;
    for (std::int32_t u = 0; u < Count(sites.size()); ++u) {
        if (grid.groupOf[u] != -1) {
            inside.push_back(u);
            at.push_back(sites[u]);
        }
    }
    std::int32_t n = Count(inside.size());
    RayPicker picker(sites, grid, quarter);
    SiteWalk walk(sites, grid, quarter, picker, keys);
    std::vector<double> xs(std::size_t(kRaysPerSite) * kGroup);
    std::vector<double> ys(std::size_t(kRaysPerSite) * kGroup);
    std::vector<std::int32_t> twins;
    std::vector<EdgeRec> twinCandidates;
    FarList far;
    // The first of the keys marked by the last site walked or copied.
    std::size_t before = 0;
    // The spans of the first member of each group of more than one site.
    std::vector<std::vector<SiteWalk::Span>> firstSpans(grid.xs.size());
    for (std::int32_t u0 = 0; u0 < n; u0 += kGroup) {
        int lanes = std::min(kGroup, n - u0);
        TraceRays(at.data() + u0, lanes, step, xs.data(), ys.data());
        for (int lane = 0; lane < lanes; ++lane) {
            std::int32_t u = inside[u0 + lane];
            if (u > 0 && grid.groupOf[u - 1] == grid.groupOf[u]) {
                // Site u - 1 has the same bits, and no other site stands between
                // them in index order, so every candidate of u is that of u - 1
                // with the same other site and the same place in candidate
                // order: each ray picks the same other site for both.
                std::size_t end = keys.size();
                for (std::size_t k = before; k < end; ++k)
                    Mark(keys, u, KeyFirst(keys[k]) == u - 1 ? KeySecond(keys[k]) : KeyFirst(keys[k]));
                before = end;
                continue;
            }
            before = keys.size();
            std::int32_t group = grid.groupOf[u];
            bool single = grid.Single(group);
            if (!single && grid.members.Of(group)[0] != u) {
                walk.Replay(u, xs.data() + lane, ys.data() + lane, firstSpans[group]);
            } else {
                walk.Start(u, xs.data() + lane, ys.data() + lane);
                while (walk.RaysLeft()) {
                    RunEnd end = walk.SettleRun();
                    if (!walk.RaysLeft())
                        break;
                    if (end == RunEnd::Settled && walk.TakeOver())
                        continue;
                    if (end == RunEnd::None && walk.SkipEmptyRays() && !walk.RaysLeft())
                        break;
                    walk.PickNext();
                }
                if (!single)
                    firstSpans[group] = walk.Spans();
            }
            TwinsOf(sites, grid, u, quarter, twins, twinCandidates);
            // Rays of sites in range are no longer than kLongestRay (RayLength, Bounds.h).
            if (farIndex != nullptr)
                farIndex->Gather(u, false, kLongestRay, quarter, far);
            walk.Finish(twins, twinCandidates, far);
        }
    }
}
} // namespace

std::vector<std::uint64_t> SelectByRays(const std::vector<Vec2>& sites)
{
    std::vector<std::uint64_t> keys;
    if (sites.size() < 2)
        return keys;
    Turn step = TurnOf(kRayStep);
    Turn quarter = TurnOf(kQuarterTurn);
    SiteGrid grid = BuildGrid(sites);
    if (grid.outside.empty()) {
        SelectPruned(sites, grid, nullptr, step, quarter, keys);
    } else {
        FarIndex farIndex(sites, grid.outside);
        SelectPruned(sites, grid, &farIndex, step, quarter, keys);
        SelectFar(sites, farIndex, grid.outside, step, quarter, keys);
    }
    SortKeys(keys, sites.size());
    return keys;
}
