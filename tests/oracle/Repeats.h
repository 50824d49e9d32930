#pragma once

// Ways of adding repeated sites and near twins to any input: what a double-click
// on an existing site or a drag onto one makes, and sites a hair apart. Shared by
// the equivalence tests and the long randomised comparison.

#include "tests/oracle/SiteLists.h"

#include <cmath>
#include <vector>

namespace repeats {

using sitelists::Rng;
using sitelists::Sites;

// A copy of `count` randomly chosen sites, each inserted `times` more times.
inline Sites Copies(Rng& rng, Sites s, int count, int times)
{
    return sitelists::WithCopies(rng, std::move(s), count, times);
}

// Every site within `radius` of a random one, all copied once, at random places:
// a cluster repeated whole, so repeats meet repeats.
inline Sites RepeatedCluster(Rng& rng, Sites s, double radius)
{
    if (s.empty())
        return s;
    Vec2 c = s[std::size_t(rng.Range(0, int(s.size()) - 1))];
    Sites copies;
    for (Vec2 p : s) {
        if (std::hypot(p.x - c.x, p.y - c.y) <= radius)
            copies.push_back(p);
    }
    for (Vec2 p : copies)
        s.insert(s.begin() + rng.Range(0, int(s.size())), p);
    return s;
}

// A twin for `count` random sites, placed `apart` away in a random direction,
// or, for apart 0, one unit in the last place away in x, y or both.
inline Sites NearTwins(Rng& rng, Sites s, int count, double apart)
{
    if (s.empty())
        return s;
    for (int k = 0; k < count; ++k) {
        Vec2 p = s[std::size_t(rng.Range(0, int(s.size()) - 1))];
        Vec2 twin = p;
        if (apart == 0.0) {
            int which = rng.Range(1, 3);
            if (which & 1)
                twin.x = std::nextafter(p.x, rng.Range(0, 1) ? 1e9 : -1e9);
            if (which & 2)
                twin.y = std::nextafter(p.y, rng.Range(0, 1) ? 1e9 : -1e9);
        } else {
            double a = rng.Real(0.0, 6.283185307179586);
            twin = { p.x + apart * std::cos(a), p.y + apart * std::sin(a) };
        }
        s.insert(s.begin() + rng.Range(0, int(s.size())), twin);
    }
    return s;
}

struct Variant {
    const char* name;
    Sites (*apply)(Rng&, Sites);
};

// Each variant on an input of n sites adds about a tenth as many again, at least one.
inline std::vector<Variant> Variants()
{
    return {
        { "pairs", [](Rng& r, Sites s) { return Copies(r, std::move(s), r.Range(1, 3), 1); } },
        { "triples", [](Rng& r, Sites s) { return Copies(r, std::move(s), r.Range(1, 3), 2); } },
        { "a-tenth-repeated",
            [](Rng& r, Sites s) {
                int k = std::max(1, int(s.size()) / 10);
                return Copies(r, std::move(s), k, 1);
            } },
        { "many-copies-of-one", [](Rng& r, Sites s) { return Copies(r, std::move(s), 1, r.Range(3, 9)); } },
        { "cluster-repeated", [](Rng& r, Sites s) { return RepeatedCluster(r, std::move(s), r.Range(10, 80)); } },
        { "twins-below-separation",
            [](Rng& r, Sites s) { return NearTwins(r, std::move(s), r.Range(1, 3), 1.0 / 65.0); } },
        { "twins-a-thousandth",
            [](Rng& r, Sites s) {
                int k = std::max(1, int(s.size()) / 10);
                return NearTwins(r, std::move(s), k, 1e-3);
            } },
        { "twins-1e-9", [](Rng& r, Sites s) { return NearTwins(r, std::move(s), r.Range(1, 3), 1e-9); } },
        { "twins-one-ulp",
            [](Rng& r, Sites s) {
                int k = std::max(1, int(s.size()) / 10);
                return NearTwins(r, std::move(s), k, 0.0);
            } },
        { "twins-and-repeats",
            [](Rng& r, Sites s) {
                int k = std::max(1, int(s.size()) / 10);
                return NearTwins(r, Copies(r, std::move(s), k, 1), k, r.Range(0, 1) ? 1e-3 : 0.0);
            } },
    };
}

} // namespace repeats
