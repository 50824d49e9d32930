#include "engine/SimdPath.h"
#include "tests/engine/SimdPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(SimdPath, DefaultIsTheBestTheProcessorSupports)
{
    SimdPath best = SimdPathAvailable(SimdPath::Avx2) ? SimdPath::Avx2 : SimdPath::Baseline;
    EXPECT_EQ(ActiveSimdPath(), best);
}

TEST(SimdPath, SelectingSwitchesToAvailablePathsAndRefusesOthers)
{
    EXPECT_TRUE(SimdPathAvailable(SimdPath::Baseline));
    simdpaths::Scope restore(ActiveSimdPath());
    SelectSimdPath(SimdPath::Baseline);
    EXPECT_EQ(ActiveSimdPath(), SimdPath::Baseline);
    SelectSimdPath(SimdPath::Avx2);
    // Without AVX2 the request is refused and the baseline stays.
    EXPECT_EQ(ActiveSimdPath(), SimdPathAvailable(SimdPath::Avx2) ? SimdPath::Avx2 : SimdPath::Baseline);
}

} // namespace
