#pragma once

// Runs a parameterised test once per SIMD path of the engine, so that both copies
// of the four-lane loops are checked on any machine that has them; a path the
// processor lacks is skipped, not passed.

#include "engine/SimdPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace simdpaths {

inline constexpr SimdPath kAll[] = { SimdPath::Baseline, SimdPath::Avx2 };

inline std::string Name(SimdPath path) { return path == SimdPath::Avx2 ? "Avx2" : "Baseline"; }

// For INSTANTIATE_TEST_SUITE_P: the path's name as the test's suffix.
inline std::string TestName(const testing::TestParamInfo<SimdPath>& info) { return Name(info.param); }

// The path for one test, and the one before it back afterwards.
class Scope {
public:
    explicit Scope(SimdPath path)
        : m_previous(ActiveSimdPath())
    {
        SelectSimdPath(path);
    }
    ~Scope() { SelectSimdPath(m_previous); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    SimdPath m_previous;
};

// For a fixture's SetUp: takes the path for the test, or returns false, and the
// test is to be skipped, when the processor lacks it.
inline bool Enter(std::optional<Scope>& scope, SimdPath path)
{
    if (!SimdPathAvailable(path))
        return false;
    scope.emplace(path);
    return true;
}

} // namespace simdpaths

inline void PrintTo(SimdPath path, std::ostream* os) { *os << simdpaths::Name(path); }

// A fixture whose tests run under the path of their parameter, or skip.
class OnEverySimdPath : public testing::TestWithParam<SimdPath> {
protected:
    void SetUp() override
    {
        if (!simdpaths::Enter(m_scope, GetParam()))
            GTEST_SKIP() << simdpaths::Name(GetParam()) << " is not supported by this processor";
    }
    void TearDown() override { m_scope.reset(); }

private:
    std::optional<simdpaths::Scope> m_scope;
};
