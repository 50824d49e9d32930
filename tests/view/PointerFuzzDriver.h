#pragma once

// The half of the pointer fuzz tests' drivers that is the same on every
// platform: the random steps, drawn against where the view lies; the rounds
// the sites grow in; what reached the view held against the prediction, each
// message applied to the state table; the view's state against the model's;
// when a canvas is compared; and the recent steps a failure names. The
// backends' tests make the steps with their own input and say what their
// system delivers where.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Afxwin.h"
#include "tests/oracle/SiteLists.h"
#include "tests/view/CallCounts.h"
#include "tests/view/EditingModel.h"
#include "tests/view/StepProbe.h"

// A mouse message as it reached the view, with what its handling ran; id 0
// for an event that made no client-area message, which must run nothing.
struct LoggedMessage {
    Message message;
    CallCounts ran;
};

inline void Add(Calls& to, const Calls& one)
{
    to.counts.compute += one.counts.compute;
    to.counts.findVertices += one.counts.findVertices;
    to.counts.redraws += one.counts.redraws;
    to.clear = to.clear || one.clear;
}

// Where the view lies, in the coordinates the test's pointer takes (the
// window's, the screen's).
struct PointerLayout {
    CRect client; // the view's client area
    CRect view; // the view's window, its edge included
    CRect reach; // where the pointer may go at all
};

// A point for the pointer: on the canvas, near a site, in the client area past
// the canvas, around the view's edge, or anywhere it may go.
inline CPoint RandomPointerPoint(sitelists::Rng& rng, const Diagram& d, const PointerLayout& at)
{
    const CRect& c = at.client;
    const CRect& v = at.view;
    CPoint p;
    switch (rng.Range(0, 5)) {
    case 0:
    case 1: // on the canvas
        p = { c.left + rng.Range(0, 1023), c.top + rng.Range(0, 767) };
        break;
    case 2: { // within reach of a site, or just out of it
        if (d.sites.empty())
            return RandomPointerPoint(rng, d, at);
        const Vec2 s = d.sites[rng.Range(0, int(d.sites.size()) - 1)];
        const int dx = rng.Range(-9, 9);
        p = { c.left + int(s.x) + dx, c.top + 768 - int(s.y) + rng.Range(-9, 9) };
        break;
    }
    case 3: // in the client area past the canvas
        if (rng.Range(0, 1) == 0) {
            const int x = rng.Range(c.left + 1024, c.right - 1);
            p = { x, rng.Range(c.top, c.bottom - 1) };
        } else {
            const int x = rng.Range(c.left, c.right - 1);
            p = { x, rng.Range(c.top + 768, c.bottom - 1) };
        }
        break;
    case 4: { // the view's edge and what is around it, on each of its sides
        const int across = rng.Range(-3, 3);
        if (rng.Range(0, 1) == 0) {
            const int x = across + (rng.Range(0, 1) ? v.left : v.right - 1);
            p = { x, rng.Range(v.top - 3, v.bottom + 2) };
        } else {
            const int y = across + (rng.Range(0, 1) ? v.top : v.bottom - 1);
            p = { rng.Range(v.left - 3, v.right + 2), y };
        }
        break;
    }
    default: { // anywhere, off the window included
        const int x = rng.Range(at.reach.left, at.reach.right - 1);
        p = { x, rng.Range(at.reach.top, at.reach.bottom - 1) };
        break;
    }
    }
    return { std::clamp<int>(p.x, at.reach.left, at.reach.right - 1),
        std::clamp<int>(p.y, at.reach.top, at.reach.bottom - 1) };
}

// One step of a run, drawn and not yet made.
struct PointerStep {
    enum class Kind {
        Send, // the message sent straight to the view
        Move, // the pointer to at
        PressOrRelease, // the pointer to at, then the held button's release or a left press
        DoubleClick, // the pointer to at, then a double-click of the left button or the right
    };
    Kind kind { Kind::Move };
    Message message {};
    CPoint at;
    bool left { true };
};

// Sends the message straight to the view: what reaches it, and the step's line.
inline std::vector<Message> SendToView(CWnd& view, const Message& m, std::string& what)
{
    what = "send " + Describe(m);
    view.SendMessage(m.id, 0, MAKELPARAM(m.point.x, m.point.y));
    return { m };
}

// The steps of a run, in rounds: the sites grow to each round's size in turn,
// then a clear ends the round. Far points come in messages only while a
// round stays small, as far sites make every rebuild slow.
class PointerSteps {
public:
    // Of the steps while a round grows, additionPercent are additions sent to
    // the view, which fill the rounds quickly; the pointer's double-clicks
    // add the rest.
    PointerSteps(std::initializer_list<std::size_t> roundSizes, int additionPercent)
        : m_roundSizes { roundSizes }
        , m_additionPercent { additionPercent }
    {
    }

    bool Growing(const EditingModel& model) const { return model.diagram.sites.size() < RoundSize(); }
    void EndRound() { ++m_round; }
    int Rounds() const { return int(m_round); }

    // held: a button is down now, last: where the pointer is, pressable: where
    // a press may be made (everywhere when empty).
    PointerStep Next(sitelists::Rng& rng, const EditingModel& model, const PointerLayout& layout, bool held,
        CPoint last, const std::function<bool(CPoint)>& pressable = {}) const
    {
        const bool growing = Growing(model);
        if (growing && rng.Range(0, 99) < m_additionPercent) {
            const CPoint q { rng.Range(0, 1023), rng.Range(0, 767) };
            return Sent({ WM_LBUTTONDBLCLK, q });
        }
        const int kind = rng.Range(0, 99);
        if (kind < 35) {
            // A message carries 16-bit coordinates: the model gets what arrives.
            const CPoint q = RandomMessagePoint(rng, model.diagram, RoundSize() <= kWideRangeSites);
            const LPARAM lParam = MAKELPARAM(q.x, q.y);
            static constexpr UINT kIds[] = { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE,
                WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_RBUTTONDOWN };
            UINT id = kIds[rng.Range(0, 7)];
            // Additions stop and clears come once a round's size is reached.
            if ((id == WM_LBUTTONDBLCLK && !growing) || (id == WM_RBUTTONDBLCLK && (growing || rng.Range(0, 1) != 0)))
                id = WM_MOUSEMOVE;
            return Sent({ id, CPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) } });
        }
        CPoint p = RandomPointerPoint(rng, model.diagram, layout);
        if (p == last)
            p.x += p.x > layout.reach.left ? -1 : 1;
        PointerStep step;
        step.at = p;
        if (kind < 60 || (!held && pressable && !pressable(p)))
            return step;
        if (kind < 75) {
            step.kind = PointerStep::Kind::PressOrRelease;
        } else if (!held && (kind < 93 ? growing : !growing && rng.Range(0, 2) == 0)) {
            step.kind = PointerStep::Kind::DoubleClick;
            step.left = kind < 93;
        }
        return step;
    }

private:
    static constexpr std::size_t kWideRangeSites = 40;
    static PointerStep Sent(const Message& m)
    {
        PointerStep step;
        step.kind = PointerStep::Kind::Send;
        step.message = m;
        return step;
    }
    std::size_t RoundSize() const { return m_roundSizes[m_round % m_roundSizes.size()]; }

    std::vector<std::size_t> m_roundSizes;
    int m_additionPercent;
    std::size_t m_round { 0 };
};

// What reached the view held against the prediction, in order: each message
// is applied to the model and must have run exactly what the table gives it;
// an entry of id 0, and whatever ran outside any message, must have run
// nothing. A message the prediction lacks is taken, and applied, only where
// extra says so. want gets what the messages ran.
inline void CheckDelivered(const std::vector<LoggedMessage>& log, const CallCounts& unattributed,
    const std::vector<Message>& predicted, EditingModel& model, Calls& want, const std::string& where,
    const std::function<bool(const Message&)>& extra = {})
{
    ASSERT_EQ(unattributed, CallCounts {}) << where << ": ran outside any mouse message";
    std::size_t k = 0;
    for (const LoggedMessage& entry : log) {
        std::ostringstream ran;
        ran << Describe(entry.message) << " ran " << entry.ran;
        if (entry.message.id == 0) {
            ASSERT_EQ(entry.ran, CallCounts {}) << where << "\nan event that made no message: " << ran.str();
            continue;
        }
        const bool expected = k < predicted.size() && Describe(entry.message) == Describe(predicted[k]);
        ASSERT_TRUE(expected || (extra && extra(entry.message)))
            << where << "\nnot predicted: " << ran.str()
            << (k < predicted.size() ? "\nwhere the model has " + Describe(predicted[k]) : "");
        Calls one;
        model.Apply(entry.message, one);
        ASSERT_EQ(entry.ran, one.counts) << where << "\n" << ran.str();
        Add(want, one);
        if (expected)
            ++k;
    }
    ASSERT_EQ(k, predicted.size()) << where << ": messages predicted but not made";
}

// The view's sites, drag state and lists are the model's, bit for bit, and its
// drag index is -1 or names a site.
inline void CheckViewState(
    const Diagram& d, int dragIndex, bool dragging, const EditingModel& model, const std::string& where)
{
    ASSERT_TRUE(dragIndex == -1 || (dragIndex >= 0 && dragIndex < int(d.sites.size())))
        << where << ": drag index " << dragIndex << " with " << d.sites.size() << " sites";
    ASSERT_EQ(dragIndex, model.dragIndex) << where;
    ASSERT_EQ(dragging, model.dragging) << where;
    ASSERT_EQ(d.sites.size(), model.diagram.sites.size()) << where;
    for (std::size_t k = 0; k < d.sites.size(); ++k)
        ASSERT_TRUE(sitelists::Same(d.sites[k], model.diagram.sites[k])) << where << ": site " << k;
    ASSERT_EQ(sitelists::FirstDifference(model.diagram, d), "") << where;
}

// Whether a step's canvas is held against the rules' picture: after every so
// many redraws, and after every clear.
class CanvasSampling {
public:
    explicit CanvasSampling(int every)
        : m_every { std::max(1, every) }
    {
    }

    bool Due(const Calls& step)
    {
        m_redraws += step.counts.redraws;
        if (!step.Drawn() || !(step.clear || m_redraws >= m_every))
            return false;
        m_redraws = 0;
        ++m_compared;
        return true;
    }
    int Compared() const { return m_compared; }

private:
    int m_every;
    int m_redraws { 0 };
    int m_compared { 0 };
};

// What a failure says of its step: the seed, the step, what reached the view,
// and the steps before it.
class StepTrail {
public:
    explicit StepTrail(std::uint64_t seed)
        : m_seed { seed }
    {
    }

    std::string Where(int step, const std::string& what, const std::vector<Message>& delivered)
    {
        m_recent.push_back(what);
        if (m_recent.size() > 12)
            m_recent.pop_front();
        std::string where
            = "seed " + std::to_string(m_seed) + " step " + std::to_string(step) + " (" + what + "; view got";
        for (const Message& m : delivered)
            where += " " + Describe(m);
        where += ")\nrecent steps:";
        for (const std::string& r : m_recent)
            where += "\n  " + r;
        return where;
    }

private:
    std::uint64_t m_seed;
    std::deque<std::string> m_recent;
};
