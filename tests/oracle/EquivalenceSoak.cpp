// The longer randomised comparison of the fast and the plain engine:
//   equivalence_soak [minutes] [seed]
// Draws inputs of every kind at random sizes up to 300 until the time is up and
// stops at the first difference, printing the sites so it can be reproduced.
// Half the inputs get repeated sites or near twins added. Cases alternate
// between the SIMD paths the processor has.
#include "engine/SimdPath.h"
#include "tests/oracle/PlainDiagram.h"
#include "tests/oracle/Repeats.h"
#include "tests/oracle/SiteLists.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

using namespace sitelists;

int main(int argc, char** argv)
{
    double minutes = argc > 1 ? std::atof(argv[1]) : 5.0;
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0)
                                  : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    std::cout << "seed " << seed << ", " << minutes << " minutes" << std::endl;
    Rng rng { seed };
    std::vector<Generator> generators = Generators();
    std::vector<repeats::Variant> variants = repeats::Variants();
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
    long cases = 0;
    while (std::chrono::steady_clock::now() < end) {
        const Generator& g = generators[rng.Range(0, int(generators.size()) - 1)];
        // Mostly small inputs, where the oracle is quick, now and then large ones.
        int n = rng.Range(0, 9) == 0 ? rng.Range(100, 300) : rng.Range(0, 100);
        Sites sites = g.make(rng, n);
        const char* added = "";
        if (rng.Range(0, 1) == 0) {
            const repeats::Variant& v = variants[rng.Range(0, int(variants.size()) - 1)];
            sites = v.apply(rng, sites);
            added = v.name;
        }
        SimdPath path = cases % 2 == 0 || !SimdPathAvailable(SimdPath::Avx2) ? SimdPath::Baseline : SimdPath::Avx2;
        SelectSimdPath(path);
        std::string diff = CompareEngines(sites);
        ++cases;
        if (!diff.empty()) {
            std::cout << "DIFFERENCE after " << cases << " cases, " << g.name << " " << added << " n=" << sites.size()
                      << (path == SimdPath::Avx2 ? " (AVX2)" : " (baseline)") << ": " << diff << "\nsites:";
            for (Vec2 p : sites)
                std::cout << " " << Show(p);
            std::cout << std::endl;
            return 1;
        }
        if (cases % 200 == 0)
            std::cout << cases << " cases agree" << std::endl;
    }
    std::cout << cases << " cases, all agree" << std::endl;
    return 0;
}
