#pragma once

// The input families the engine is timed on, each drawn for a requested number of
// sites: what users place (uniform integer sites), and the inputs that used to make
// it slow (repeated sites, sites in tight groups, everything on a circle, sites a
// hair apart). Shared by the family benchmarks and the vertex equivalence tests.

#include "tests/oracle/SiteLists.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sitefamilies {

using sitelists::Generator;
using sitelists::Rng;
using sitelists::Sites;

// Integer sites, each pixel of the canvas equally likely.
inline Sites UniformCanvas(Rng& rng, int n) { return sitelists::Uniform(rng, n); }

// 25 clusters of integer sites, each within 10 px of its centre: at 5000 sites
// about a third of them repeat a site of their cluster.
inline Sites TightClusters(Rng& rng, int n) { return sitelists::Clusters(rng, n, 25, 10); }

// Sites evenly round a circle about the canvas centre, rounded to pixels. The
// radius makes the circle about n / 2 pixels long, so about half the sites repeat
// another; it stays on the canvas, which at 5000 sites leaves a little more.
inline Sites PixelCircle(Rng&, int n)
{
    double radius = std::min(383.0, n / (4.0 * 3.141592653589793));
    Sites s;
    for (int i = 0; i < n; ++i) {
        double a = i * 6.283185307179586 / n;
        s.push_back({ std::round(512.0 + radius * std::cos(a)), std::round(384.0 + radius * std::sin(a)) });
    }
    return s;
}

// Uniform integer sites, a fifth of them then placed on an existing one.
inline Sites UniformWithRepeats(Rng& rng, int n)
{
    return sitelists::WithCopies(rng, sitelists::Uniform(rng, n - n / 5), n / 5, 1);
}

// Real-valued sites on the canvas; a tenth of them get a twin 0.001 px away in a
// random direction, placed anywhere in the list.
inline Sites RealWithTwins(Rng& rng, int n)
{
    Sites s = sitelists::UniformReal(rng, n - n / 10, 0.0, 1024.0, 0.0, 768.0);
    for (int k = 0; k < n / 10; ++k) {
        Vec2 p = s[std::size_t(rng.Range(0, int(s.size()) - 1))];
        double a = rng.Real(0.0, 6.283185307179586);
        Vec2 twin { p.x + 0.001 * std::cos(a), p.y + 0.001 * std::sin(a) };
        s.insert(s.begin() + rng.Range(0, int(s.size())), twin);
    }
    return s;
}

struct Family {
    Generator generator;
    // Integer sites, which the exact sweep takes as they are.
    bool integer;
};

inline std::vector<Family> Families()
{
    return {
        { { "uniform", UniformCanvas }, true },
        { { "tight-clusters", TightClusters }, true },
        { { "pixel-circle", PixelCircle }, true },
        { { "uniform-with-repeats", UniformWithRepeats }, true },
        { { "real-with-twins", RealWithTwins }, false },
    };
}

// How many sites repeat an earlier one exactly.
inline int Repeats(Sites s)
{
    std::sort(s.begin(), s.end(), [](Vec2 l, Vec2 r) { return l.x != r.x ? l.x < r.x : l.y < r.y; });
    int repeats = 0;
    for (std::size_t k = 1; k < s.size(); ++k) {
        if (s[k].x == s[k - 1].x && s[k].y == s[k - 1].y)
            ++repeats;
    }
    return repeats;
}

} // namespace sitefamilies
