#pragma once

// The fixture of the equivalence tests: every kind of input under every SIMD
// path, and the listing of a failing input, to be pasted into a new case.

#include "tests/engine/SimdPaths.h"
#include "tests/oracle/SiteLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

inline std::string Listing(const sitelists::Sites& sites)
{
    std::string s;
    for (Vec2 p : sites)
        s += sitelists::Show(p) + " ";
    return s;
}

class OnEveryGenerator : public testing::TestWithParam<std::tuple<sitelists::Generator, SimdPath>> {
public:
    static auto Params()
    {
        return testing::Combine(testing::ValuesIn(sitelists::Generators()), testing::ValuesIn(simdpaths::kAll));
    }
    // The generator's name with underscores, then the path's: uniform_avx2.
    static std::string Name(const testing::TestParamInfo<ParamType>& info)
    {
        std::string name = std::get<0>(info.param).name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name + "_" + simdpaths::Name(std::get<1>(info.param));
    }

protected:
    void SetUp() override
    {
        if (!simdpaths::Enter(m_scope, Path()))
            GTEST_SKIP() << simdpaths::Name(Path()) << " is not supported by this processor";
    }
    void TearDown() override { m_scope.reset(); }
    const sitelists::Generator& Make() const { return std::get<0>(GetParam()); }
    SimdPath Path() const { return std::get<1>(GetParam()); }

private:
    std::optional<simdpaths::Scope> m_scope;
};
