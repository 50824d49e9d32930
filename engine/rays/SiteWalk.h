#pragma once

// The walk over the rays of one site: settle a run, hand over to the taker, or
// pick the next ray in full, noting each ray's pick; then Finish marks the pairs.

#include "engine/Kernels.h"
#include "engine/rays/CellNeighbours.h"
#include "engine/rays/FarSites.h"
#include "engine/rays/RayLanes.h"
#include "engine/rays/RayPick.h"
#include "engine/rays/RaySelection.h"
#include "engine/rays/RunSettling.h"
#include "engine/rays/SiteGrid.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace rays {

using namespace kernels;

// For RaySelection.cpp alone: its own, like the drivers, so that the compiler
// inlines the steps into the one loop that calls them, as it does there (an
// outside copy of each step measurably slows Compute).
namespace {

    // The key of the pair of sites u and v, whichever is the lower, added to keys.
    inline void Mark(std::vector<std::uint64_t>& keys, std::int32_t u, std::int32_t v)
    {
        std::int32_t i = std::min(u, v);
        std::int32_t j = std::max(u, v);
        keys.push_back(PairKey(i, j));
    }

    // How a settling attempt ended: the run's end was found and proved (the ray after
    // it likely picks the guessed taker), the proof failed (the next ray must be
    // picked in full), or there was no deep crossing to start a run from.
    enum class RunEnd { Settled, NotProved, None };

    // The rays of one site after ray 0, walked by three named steps: settle a run of
    // rays that repeat the held pick, hand over to the likely taker in one proved
    // ray, or pick the next ray in full. Each ray's pick among the sites the bounds
    // cover is noted; Finish then settles what the bounds leave open and marks.
    class SiteWalk {
    public:
        SiteWalk(const std::vector<Vec2>& sites, const SiteGrid& grid, Turn quarter, RayPicker& picker,
            std::vector<std::uint64_t>& keys)
            : m_sites(sites)
            , m_grid(grid)
            , m_quarter(quarter)
            , m_picker(picker)
            , m_keys(keys)
        {
        }

        // Ray 0 of site u, whose ray directions stand kGroup apart from xs and ys on.
        void Start(std::int32_t u, const double* xs, const double* ys)
        {
            m_u = u;
            m_group = m_grid.groupOf[u];
            m_s = m_sites[u];
            m_xs = xs;
            m_ys = ys;
            m_picker.StartSite(u);
            m_witnesses.Forget();
            ++m_walked;
            m_spans.clear();
            m_ray = 0;
            Picked(m_picker.Pick(Rdx(0), Rdy(0)));
        }

        bool RaysLeft() const { return m_ray + 1 < kRaysPerSite; }

        // The rays' picks among the covered sites, as spans of rays from `first` to
        // the next span's first, and whether a proof found them.
        struct Span {
            int first;
            std::int32_t v;
            bool proved;
        };
        const std::vector<Span>& Spans() const { return m_spans; }

        // The rays of site u, whose group's first member was walked to `spans`. Its
        // rays are the same bits and its candidates the same segments, some with
        // their ends swapped where a member of another group stands between the two
        // in index order. A proof is of positions alone (ClearRun, Bounds.h), so a
        // proved span holds for u too, with the kind taken from u (Finish); a ray
        // picked in full is picked again for u.
        void Replay(std::int32_t u, const double* xs, const double* ys, const std::vector<Span>& spans)
        {
            m_u = u;
            m_group = m_grid.groupOf[u];
            m_s = m_sites[u];
            m_xs = xs;
            m_ys = ys;
            m_picker.StartSite(u);
            m_spans.clear();
            for (std::size_t k = 0; k < spans.size(); ++k) {
                Span span = spans[k];
                int end = k + 1 < spans.size() ? spans[k + 1].first : kRaysPerSite;
                if (span.proved && span.v == -1) {
                    Note(span.first, -1, true);
                    continue;
                }
                if (span.proved) {
                    std::int32_t group = m_grid.groupOf[span.v];
                    std::int32_t v = m_grid.LowestBelow(group, u);
                    Note(span.first, v != -1 ? v : m_grid.LowestAbove(group, u), true);
                    continue;
                }
                for (int ray = span.first; ray < end; ++ray)
                    Note(ray, m_picker.Pick(Rdx(ray), Rdy(ray)), false);
            }
        }

        // Skips the rays proved to pick the held candidate again, from a guess of
        // where its run ends, retrying nearer when the proof fails. A ray taken
        // over is proved with the run it starts, or alone where that fails.
        RunEnd SettleRun()
        {
            RunEnd end = SettleHeldRun();
            if (m_takenOver && !ProveTakeOver())
                return RunEnd::NotProved;
            return end;
        }

        // The next ray, likely picking the taker that ended the run: its crossing
        // becomes the anchor of the taker's run, whose proof tests it too
        // (ClearRun takes both points); until then the ray counts as proved only
        // on trust (ProveTakeOver).
        bool TakeOver()
        {
            if (m_taker == -1)
                return false;
            // Either kind of the group's members has the same segment (Finish decides).
            std::int32_t v = m_grid.LowestBelow(m_taker, m_u);
            if (v == -1)
                v = m_grid.LowestAbove(m_taker, m_u);
            // Only the site's own group has no member of either kind.
            if (v == -1)
                return false;
            EdgeRec taker = CandidateOf(m_sites, m_u, v, m_quarter);
            double qx = 0.0, qy = 0.0;
            if (!DeepCrossing(taker, m_s, Rdx(m_ray + 1), Rdy(m_ray + 1), qx, qy))
                return false;
            ++m_ray;
            m_held = v;
            m_picker.Hold(v, taker);
            m_px = qx;
            m_py = qy;
            m_anchorClear = false;
            m_takenOver = true;
            ++m_takeOvers;
            // With no ray after it there is no run to prove it with. Where takers
            // often fail (clusters, curves), a failed run proof would be wasted:
            // the ray is proved alone at once, as the rate so far suggests.
            return (RaysLeft() && m_takeOverFails * kTakeOverTrust <= m_takeOvers) || ProveTakeOver();
        }

    private:
        RunEnd SettleHeldRun()
        {
            m_taker = -1;
            if (!m_anchored)
                return RunEnd::None;
            while (RaysLeft()) {
                std::int32_t w = m_grid.groupOf[m_held];
                bool beyondList = false;
                int guess = GuessRunEnd(m_picker.HeldCandidate(), m_s, w, m_picker.Near(), m_xs, m_ys, m_ray, m_px,
                    m_py, m_taker, beyondList);
                if (beyondList && Cells() != nullptr)
                    guess = GuessFromWitnesses(w);
                int stride = std::max(guess - m_ray, 0);
                if (stride == 0)
                    return RunEnd::Settled;
                bool guessed = true;
                while (stride > 0) {
                    int to = std::min(m_ray + stride, kRaysPerSite - 1);
                    bool proved = ProveRun(to);
                    // A ray taken over that its own test rejects ends the attempt;
                    // one it passes leaves the new point, and its blocker, to blame.
                    if (m_takenOver && !proved) {
                        std::int32_t blocker = m_blocker;
                        if (!ProveTakeOver())
                            return RunEnd::NotProved;
                        m_blocker = blocker;
                    }
                    if (proved) {
                        // A guess short of the longest run found the run's end.
                        if (guessed && to - m_ray < kLongestRun) {
                            Proved(to, m_held);
                            return RunEnd::Settled;
                        }
                        Proved(to, m_held);
                        break;
                    }
                    if (m_blocker != -1) {
                        // A site beyond the list ended the run: retry short of it,
                        // and it likely takes over.
                        int before
                            = GuessBeforeBlocker(m_picker.HeldCandidate(), m_s, m_grid, m_blocker, m_xs, m_ys, m_ray);
                        if (before < to) {
                            m_taker = m_grid.ids[m_blocker];
                            if (before <= m_ray)
                                return RunEnd::Settled;
                            stride = before - m_ray;
                            guessed = true;
                            continue;
                        }
                    }
                    // A guess is seldom more than a ray too far.
                    stride = guessed ? to - m_ray - 1 : (to - m_ray) / 2;
                    guessed = false;
                }
                if (stride == 0) {
                    m_taker = -1;
                    return RunEnd::NotProved;
                }
            }
            // The run reaches the last ray.
            return RunEnd::Settled;
        }

    public:
        // After a ray that picked nothing: skips the rays after it proved to pick
        // nothing too (EmptyFan, Bounds.h), a fan at a time, each fan twice the
        // last up to kEmptyFanStep; false when not even the first fan is empty.
        bool SkipEmptyRays()
        {
            if (m_held != -1)
                return false;
            int from = m_ray;
            int step = 2;
            while (m_ray < kRaysPerSite - 1) {
                int to = std::min(m_ray + step, kRaysPerSite - 1);
                if (!EmptyFan(m_picker.Near(), m_grid, m_group, m_s, Rdx(m_ray), Rdy(m_ray), Rdx(to), Rdy(to)))
                    break;
                m_ray = to;
                step = std::min(2 * step, kEmptyFanStep);
            }
            if (m_ray == from)
                return false;
            Note(from + 1, -1, true);
            return true;
        }

        void PickNext()
        {
            ++m_ray;
            Picked(m_picker.Pick(Rdx(m_ray), Rdy(m_ray)));
        }

        // Every ray's pick among all candidates, and the marks. A proved ray may
        // pick the other kind of its group (RunReach, Bounds.h), and the candidates
        // of near twins (`twins`) and of far sites (`far`) may beat any
        // pick; both are decided by the full comparison of the few candidates
        // concerned.
        void Finish(const std::vector<std::int32_t>& twins, const std::vector<EdgeRec>& twinCandidates, FarList& far)
        {
            ClearMarks();
            for (std::size_t k = 0; k < m_spans.size(); ++k) {
                Span span = m_spans[k];
                int end = k + 1 < m_spans.size() ? m_spans[k + 1].first : kRaysPerSite;
                std::int32_t v = span.v;
                std::int32_t other = -1;
                if (v != -1 && span.proved && !m_grid.Single(m_grid.groupOf[v]))
                    other = m_grid.OtherKind(v, m_u);
                bool covered = twins.empty() && far.empty();
                if (other == -1 && covered) {
                    MarkOnce(v);
                    continue;
                }
                // Here other is not -1 unless there are twins or far entries. Without
                // them every ray of the span picks v or other (RunReach):
                // once both are marked, its remaining rays can add no pair.
                bool twoKinds = covered;
                if (twoKinds && IsMarked(v) && IsMarked(other))
                    continue;
                EdgeRec pickCandidate, otherCandidate;
                if (v != -1)
                    pickCandidate = CandidateOf(m_sites, m_u, v, m_quarter);
                if (other != -1)
                    otherCandidate = CandidateOf(m_sites, m_u, other, m_quarter);
                for (int ray = span.first; ray < end; ++ray) {
                    double rdx = Rdx(ray), rdy = Rdy(ray);
                    RayChoice choice;
                    if (v != -1)
                        choice.Offer(RayCrossing(m_s, rdx, rdy, pickCandidate), v);
                    if (other != -1)
                        choice.Offer(RayCrossing(m_s, rdx, rdy, otherCandidate), other);
                    for (std::size_t w = 0; w < twins.size(); ++w)
                        choice.Offer(RayCrossing(m_s, rdx, rdy, twinCandidates[w]), twins[w]);
                    OfferFar(choice, m_s, rdx, rdy, far);
                    if (MarkOnce(choice.other) && twoKinds && IsMarked(v) && IsMarked(other))
                        break;
                }
            }
        }

    private:
        // The run proof's test, which a whole walk rarely shows apart from the
        // run-end guess that overlaps it, is reached directly by its own.
        friend struct SiteWalkProbe;

        double Rdx(int ray) const { return m_xs[std::size_t(ray) * kGroup]; }
        double Rdy(int ray) const { return m_ys[std::size_t(ray) * kGroup]; }

        // The pairs of u marked so far by Finish, one flag per site, so that each is
        // marked once: a mark repeated adds nothing to the keys, which are sorted and
        // made unique in the end.
        void ClearMarks()
        {
            for (std::int32_t v : m_markedList)
                m_marked[std::size_t(v)] = 0;
            m_markedList.clear();
            m_marked.resize(m_sites.size(), 0);
        }
        bool IsMarked(std::int32_t v) const { return m_marked[std::size_t(v)] != 0; }
        // Marks the pair of u and v, unless v is -1 (no pick) or marked already;
        // true when this made a new mark.
        bool MarkOnce(std::int32_t v)
        {
            if (v == -1 || IsMarked(v))
                return false;
            m_marked[std::size_t(v)] = 1;
            m_markedList.push_back(v);
            Mark(m_keys, m_u, v);
            return true;
        }

        // Rays from `ray` on pick v, found in full or by a proof, until the next span.
        void Note(int ray, std::int32_t v, bool proved)
        {
            if (m_spans.empty() || m_spans.back().v != v || m_spans.back().proved != proved)
                m_spans.push_back({ ray, v, proved });
        }

        void Picked(std::int32_t v)
        {
            Note(m_ray, v, false);
            m_held = v;
            m_anchored = v != -1 && DeepCrossing(m_picker.HeldCandidate(), m_s, Rdx(m_ray), Rdy(m_ray), m_px, m_py);
            m_anchorClear = false;
        }

        // Rays after the current one up to `to` proved to pick v's group; `to`
        // becomes the current ray.
        void Proved(int to, std::int32_t v)
        {
            Note(m_ray + 1, v, true);
            m_ray = to;
        }

        // Rays after the current one up to ray `to` all pick the held candidate's
        // group; on success ray `to` becomes the current one's anchor.
        bool ProveRun(int to)
        {
            m_blocker = -1;
            double qx = 0.0, qy = 0.0;
            if (!DeepCrossing(m_picker.HeldCandidate(), m_s, Rdx(to), Rdy(to), qx, qy))
                return false;
            // ClearRun tests each point on its own against every site. An anchor that a
            // proof made was found clear then, for this held group, so only the new
            // point is tested; it alone also sets the reach of the test.
            double px = m_anchorClear ? qx : m_px;
            double py = m_anchorClear ? qy : m_py;
            if (!Clear(m_grid.groupOf[m_held], px, py, qx, qy))
                return false;
            if (m_takenOver)
                TakenOverProved();
            m_px = qx;
            m_py = qy;
            m_anchorClear = true;
            return true;
        }

        // The ray taken over, proved to pick the taker's group: a run of one ray.
        void TakenOverProved()
        {
            m_takenOver = false;
            m_anchorClear = true;
            Note(m_ray, m_held, true);
        }

        // The pending ray taken over tested alone (ClearRun with k = l); where that
        // fails it is given back, to be picked in full.
        bool ProveTakeOver()
        {
            if (Clear(m_grid.groupOf[m_held], m_px, m_py, m_px, m_py)) {
                TakenOverProved();
                return true;
            }
            m_takenOver = false;
            m_taker = -1;
            ++m_takeOverFails;
            // The taker stays held: it likely crosses the ray, which bounds the pick.
            --m_ray;
            return false;
        }

        // The exact cells, or null when the sites do not allow them
        // (CellTriangulation) or while too few proofs have reached beyond the
        // neighbour lists to repay making them. On sites spread over the canvas
        // the proofs leave the lists only at its rim, about once a group, and
        // the grid serves those for less than the triangulation costs (about a
        // tenth of Compute there); on clusters and curves they leave three to
        // nine times a group, and the cells repay. The rate so far decides,
        // with room for a start that happens to lie at the rim.
        const CellNeighbours* Cells()
        {
            if (!m_cells) {
                if (++m_beyondLists <= 2 * m_walked + 64)
                    return nullptr;
                MakeCells();
            }
            return m_cells->Exact() ? &*m_cells : nullptr;
        }
        // Out of line, as are the witnesses' uses below: the walk's steps are
        // inlined into its loop, and these seldom run on most inputs.
        [[gnu::noinline, gnu::cold]] void MakeCells()
        {
            m_cells.emplace(m_grid);
            if (m_cells->Exact())
                m_picker.UseCells(&*m_cells);
        }

        // The witnesses of the run's candidate with group w, made once per candidate.
        const CellWitnesses& Witnesses(std::int32_t w)
        {
            if (m_witnesses.For() != w)
                m_witnesses.Build(*Cells(), m_grid, m_group, w, m_s);
            return m_witnesses;
        }
        [[gnu::noinline, gnu::cold]] bool ClearOfWitnesses(
            std::int32_t w, double p1x, double p1y, double p2x, double p2y)
        {
            m_blocker = -1;
            return Witnesses(w).Clear(p1x, p1y, p2x, p2y);
        }
        [[gnu::noinline, gnu::cold]] int GuessFromWitnesses(std::int32_t w)
        {
            return Witnesses(w).GuessRunEnd(m_picker.HeldCandidate(), m_s, m_xs, m_ys, m_ray, m_taker);
        }

        // ClearRun for the candidate with group w. Where the neighbour list does not
        // reach, the witnesses stand in for the grid's sites when the cells are
        // exact (CellWitnesses, Bounds.h).
        bool Clear(std::int32_t w, double p1x, double p1y, double p2x, double p2y)
        {
            m_blocker = -1;
            double reach2 = RunReach2(p1x, p1y, p2x, p2y);
            if (m_picker.Near().CoversReach(reach2))
                return ClearOfList(m_picker.Near(), w, p1x, p1y, p2x, p2y, reach2);
            if (Cells() != nullptr)
                return ClearOfWitnesses(w, p1x, p1y, p2x, p2y);
            return ClearOfGrid(m_grid, m_group, m_s, w, p1x, p1y, p2x, p2y, m_blocker);
        }

        const std::vector<Vec2>& m_sites;
        const SiteGrid& m_grid;
        std::optional<CellNeighbours> m_cells;
        // Proofs and guesses so far that the neighbour lists did not reach, and
        // the sites walked.
        std::size_t m_beyondLists { 0 };
        std::size_t m_walked { 0 };
        Turn m_quarter;
        RayPicker& m_picker;
        std::vector<std::uint64_t>& m_keys;
        std::int32_t m_u { -1 };
        std::int32_t m_group { -1 };
        Vec2 m_s;
        const double* m_xs { nullptr };
        const double* m_ys { nullptr };
        int m_ray { 0 };
        std::int32_t m_held { -1 };
        // The held candidate's crossing with the current ray is deep, at (m_px, m_py) from the site.
        bool m_anchored { false };
        double m_px { 0.0 };
        double m_py { 0.0 };
        // The anchor was found clear of every site (ClearRun) by the proof that made it.
        bool m_anchorClear { false };
        // The group whose candidate likely takes over after the run, or -1.
        std::int32_t m_taker { -1 };
        // The current ray was taken over and is not proved yet; its crossing is
        // the anchor.
        bool m_takenOver { false };
        // Rays taken over so far, and how many of them their test rejected; the
        // proof waits for the taker's run while fewer than one in kTakeOverTrust fail.
        static constexpr std::size_t kTakeOverTrust = 10;
        std::size_t m_takeOvers { 0 };
        std::size_t m_takeOverFails { 0 };
        // The slot in the grid of the site that failed the last proof, when not listed.
        std::int32_t m_blocker { -1 };
        CellWitnesses m_witnesses;
        std::vector<Span> m_spans;
        std::vector<unsigned char> m_marked;
        std::vector<std::int32_t> m_markedList;
    };

} // namespace

} // namespace rays
