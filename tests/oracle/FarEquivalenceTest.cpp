// The fast engine against the plain one, bit for bit, on every kind of input
// moved wholly beyond the site grid's range: the far walk proves runs of rays
// against the candidates' own lines and rules sites out by FarDisk, with bounds
// in units of the sites' magnitude, so each input is tried near the range, far
// out where a unit in the last place is still small, and out where it nears the
// margins and the walk must give up its runs.
#include "tests/oracle/OnEveryGenerator.h"
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/Repeats.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sitelists;

// The sanitizer build runs the same inputs, smaller: the oracle is cubic.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSizes[] = { 2, 9, 30 };
#else
constexpr int kSizes[] = { 2, 9, 30, 70 };
#endif

struct Offset {
    const char* name;
    double dx, dy;
};
// 2^36 is about where the runs' margin outgrows its limit (64 units of 2^-16).
constexpr Offset kOffsets[] = {
    { "just beyond the range", 8500.0, 0.0 },
    { "canvas moved 10,000 right", 10000.0, 0.0 },
    { "a million out, both ways", -1e6, 1e6 },
    { "2^36 out", 0x1p36, -0x1p36 },
    { "1e13 out", 1e13, 3e12 },
    // Beyond the far box (2^50), where a site lists the candidates FarNever
    // leaves it and their floors (FarFloorSlack) alone spare a ray the rest;
    // at 2^60 a unit in the last place is 256 px.
    { "2^52 out, beyond the far box", 0x1p52, -0x1p51 },
    { "2^60 out", 0x1p60, 0x1p60 },
};

using EveryGeneratorFarOut = OnEveryGenerator;

TEST_P(EveryGeneratorFarOut, FastEngineMatchesThePlainOneBitForBit)
{
    Rng rng { 0xfa55 };
    for (const Offset& offset : kOffsets) {
        for (int n : kSizes) {
            Sites sites = Make().make(rng, n);
            if (n == kSizes[2])
                sites = repeats::Copies(rng, sites, 2, 1);
            for (Vec2& p : sites)
                p = { p.x + offset.dx, p.y + offset.dy };
            std::string diff = CompareEngines(sites);
            ASSERT_EQ(diff, "") << Make().name << " " << offset.name << " n=" << sites.size() << " sites "
                                << Listing(sites);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, EveryGeneratorFarOut, OnEveryGenerator::Params(), OnEveryGenerator::Name);

} // namespace
