// Expected bits from tests/engine/exact_trig.py: the exact values, rounded once.
#include "engine/Kernels.h"
#include "engine/Trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(Trig, TheEnginesTurnsAreCorrectlyRounded)
{
    struct Case {
        double angle;
        std::uint64_t cos;
        std::uint64_t sin;
    } cases[] = {
        { kernels::kQuarterTurn, 0xbe6777a5cf72ceccULL, 0x3feffffffffffff7ULL },
        { kernels::kRayStep, 0x3feffec097f6665bULL, 0x3f91df0b266cac0bULL },
    };
    for (const Case& c : cases) {
        kernels::Turn turn = kernels::TurnOf(c.angle);
        EXPECT_EQ(Bits(turn.c), c.cos) << c.angle;
        EXPECT_EQ(Bits(turn.s), c.sin) << c.angle;
    }
}

TEST(Trig, EveryQuadrantOfTheReductionIsCorrectlyRounded)
{
    struct Case {
        double angle;
        std::uint64_t cos;
        std::uint64_t sin;
    } cases[] = {
        { 1.5707963267948966, 0x3c91a62633145c07ULL, 0x3ff0000000000000ULL },
        { -1.5707963705062866, 0xbe6777a5cf72ceccULL, 0xbfeffffffffffff7ULL },
        { 3.0, 0xbfefae04be85e5d2ULL, 0x3fc210386db6d55bULL },
        { -100.0, 0x3feb981dbf665fdfULL, 0x3fe03425b78c4db8ULL },
        { 1000.0, 0x3fe1ff026793f1bbULL, 0x3fea75cc150a206bULL },
        // One unit in the last place above what glibc returns for the cosine.
        { -187.42715195562118, 0x3fded13c7fffbae7ULL, 0x3fec0bc0bd4cdb67ULL },
    };
    for (const Case& c : cases) {
        trig::CosSin cs = trig::CosSinOf(c.angle);
        EXPECT_EQ(Bits(cs.c), c.cos) << c.angle;
        EXPECT_EQ(Bits(cs.s), c.sin) << c.angle;
        EXPECT_EQ(Bits(trig::Cos(c.angle)), c.cos) << c.angle;
        EXPECT_EQ(Bits(trig::Sin(c.angle)), c.sin) << c.angle;
    }
}

TEST(Trig, ZerosKeepTheirSignInTheSine)
{
    EXPECT_EQ(Bits(trig::Sin(0.0)), Bits(0.0));
    EXPECT_EQ(Bits(trig::Sin(-0.0)), Bits(-0.0));
    EXPECT_EQ(trig::Cos(-0.0), 1.0);
}

} // namespace
