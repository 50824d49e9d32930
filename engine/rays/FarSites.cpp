#include "engine/rays/FarSites.h"

#include <algorithm>

namespace rays {

namespace {

    bool Boxable(Vec2 s) { return std::fabs(s.x) <= kBoxable && std::fabs(s.y) <= kBoxable; }

} // namespace

FarIndex::FarIndex(const std::vector<Vec2>& sites, const std::vector<std::int32_t>& outside)
    : m_sites(sites)
{
    std::int32_t n = Count(sites.size());
    for (std::int32_t k = 0; k < n; ++k) {
        if (Boxable(sites[k]))
            m_all.push_back({ sites[k].x, sites[k].y, k });
        else
            m_hugeAll.push_back(k);
    }
    for (std::int32_t k : outside) {
        if (Boxable(sites[k]))
            m_far.push_back({ sites[k].x, sites[k].y, k });
        else
            m_hugeFar.push_back(k);
    }
    auto byX = [](const Entry& l, const Entry& r) { return l.x < r.x; };
    std::sort(m_all.begin(), m_all.end(), byX);
    std::sort(m_far.begin(), m_far.end(), byX);
}

void FarIndex::Take(std::int32_t u, std::int32_t v, double rayBound, Turn quarter, std::vector<FarCandidate>& out) const
{
    FarCandidate f;
    f.c = CandidateOf(m_sites, u, v, quarter);
    f.v = v;
    if (MayPick(m_sites[u], f.c, rayBound, f.floor))
        out.push_back(f);
}

void FarIndex::Search(const std::vector<Entry>& sorted, std::int32_t u, double rayBound, Turn quarter,
    std::vector<FarCandidate>& out) const
{
    Vec2 s = m_sites[u];
    if (!Boxable(s)) {
        for (const Entry& e : sorted) {
            if (e.id != u)
                Take(u, e.id, rayBound, quarter, out);
        }
        return;
    }
    // FarBox: a site farther than this in x or y has a candidate no ray of u accepts.
    double half = kFarBox * (rayBound + 16.0);
    auto first
        = std::lower_bound(sorted.begin(), sorted.end(), s.x - half, [](const Entry& e, double x) { return e.x < x; });
    for (auto it = first; it != sorted.end() && it->x <= s.x + half; ++it) {
        if (it->id != u && std::fabs(it->y - s.y) <= half)
            Take(u, it->id, rayBound, quarter, out);
    }
}

void FarIndex::Gather(std::int32_t u, bool uFar, double rayBound, Turn quarter, std::vector<FarCandidate>& out) const
{
    out.clear();
    Search(uFar ? m_all : m_far, u, rayBound, quarter, out);
    for (std::int32_t v : uFar ? m_hugeAll : m_hugeFar) {
        if (v != u)
            Take(u, v, rayBound, quarter, out);
    }
    std::sort(out.begin(), out.end(), [](const FarCandidate& l, const FarCandidate& r) { return l.floor < r.floor; });
}

} // namespace rays
