// Times Compute and FindVertices on uniform integer sites with the same plain
// clock on every platform, so that the Windows build under Wine and the Linux
// build can be compared in one run (Google Benchmark has no Windows package here).
//   engine_timing [sites, default 1000] [rounds, default 41]
// Prints the median time of each call over the rounds, in milliseconds.

#include "engine/Diagram.h"
#include "tests/oracle/SiteFamilies.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int sites = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 41;
    if (sites < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: engine_timing [sites] [rounds]\n");
        return 2;
    }
    sitelists::Rng rng { 20261224 };
    Diagram diagram;
    diagram.sites = sitefamilies::UniformCanvas(rng, sites);
    std::vector<double> compute, vertices;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        diagram.Compute();
        auto t1 = std::chrono::steady_clock::now();
        diagram.FindVertices();
        auto t2 = std::chrono::steady_clock::now();
        compute.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        vertices.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("%d sites, %d rounds: Compute %.3f ms, FindVertices %.3f ms (medians; %zu edges, %zu vertices)\n",
        sites, rounds, Median(compute), Median(vertices), diagram.edges.size(), diagram.vertices.size());
    return 0;
}
