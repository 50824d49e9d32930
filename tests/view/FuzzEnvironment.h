#pragma once

// What a pointer fuzz test's run takes from the environment: a fixed value in
// the suites, another seed or length for a longer run by hand.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

// TESSELO_POINTER_FUZZ_SEED: a number, or "random" for a new one each run.
inline std::uint64_t SeedFromEnvironment(std::uint64_t fixed)
{
    const char* text = std::getenv("TESSELO_POINTER_FUZZ_SEED");
    if (text == nullptr || *text == '\0')
        return fixed;
    if (std::string(text) == "random")
        return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return std::strtoull(text, nullptr, 0);
}

inline int IntFromEnvironment(const char* name, int fixed)
{
    const char* text = std::getenv(name);
    return text == nullptr || *text == '\0' ? fixed : std::atoi(text);
}
