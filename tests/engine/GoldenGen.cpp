// Writes the golden file (see GoldenFormat.h) from a fixed set of site lists.
#include "GoldenFormat.h"

#include <cstdint>
#include <iostream>

namespace {

// splitmix64: the same numbers on every machine and standard library.
struct Rng {
    std::uint64_t state;
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
};

std::vector<Vec2> Random(Rng& rng, int n, int x0, int x1, int y0, int y1)
{
    std::vector<Vec2> sites;
    for (int i = 0; i < n; ++i)
        sites.push_back({ double(rng.Range(x0, x1)), double(rng.Range(y0, y1)) });
    return sites;
}

std::vector<Vec2> Lattice(int cols, int rows, int x0, int y0, int step)
{
    std::vector<Vec2> sites;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            sites.push_back({ double(x0 + c * step), double(y0 + r * step) });
    }
    return sites;
}

std::vector<Vec2> WithCopies(Rng& rng, std::vector<Vec2> sites, int copies, int times)
{
    for (int k = 0; k < copies; ++k) {
        Vec2 s = sites[rng.Range(0, int(sites.size()) - 1)];
        for (int t = 0; t < times; ++t)
            sites.insert(sites.begin() + rng.Range(0, int(sites.size())), s);
    }
    return sites;
}

std::vector<Vec2> Concat(std::vector<Vec2> a, const std::vector<Vec2>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void Write(const std::string& name, const std::vector<Vec2>& sites)
{
    Diagram d;
    d.sites = sites;
    d.Compute();
    d.FindVertices();
    std::cout << "case " << name << "\n";
    for (Vec2 s : d.sites)
        std::cout << "s " << Hex(s.x) << " " << Hex(s.y) << "\n";
    for (const EdgeRec& e : d.edges) {
        std::cout << "e " << Hex(e.a.x) << " " << Hex(e.a.y) << " " << Hex(e.b.x) << " " << Hex(e.b.y) << " "
                  << e.siteA << " " << e.siteB << " " << e.kept << "\n";
    }
    for (double a : d.areas)
        std::cout << "a " << Hex(a) << "\n";
    for (Vec2 v : d.vertices)
        std::cout << "v " << Hex(v.x) << " " << Hex(v.y) << "\n";
    std::cout << "end\n";
}

} // namespace

int main()
{
    Rng rng { 20261224 };
    Write("none", {});
    Write("one", { { 512, 384 } });
    Write("two", { { 100, 100 }, { 300, 100 } });
    Write("row-of-three", { { 200, 300 }, { 400, 300 }, { 600, 300 } });
    Write("square-and-centre", { { 300, 300 }, { 500, 300 }, { 500, 500 }, { 300, 500 }, { 400, 400 } });
    Write("random-10", Random(rng, 10, 0, 1023, 0, 767));
    Write("random-30", Random(rng, 30, 0, 1023, 0, 767));
    Write("random-60", Random(rng, 60, 0, 1023, 0, 767));
    Write("cluster-45", Random(rng, 45, 480, 540, 350, 410));
    Write("coincident-pairs", WithCopies(rng, Random(rng, 20, 0, 1023, 0, 767), 5, 1));
    Write("coincident-triples", WithCopies(rng, Random(rng, 18, 0, 1023, 0, 767), 4, 2));
    Write("collinear-row", Lattice(12, 1, 60, 400, 37));
    Write("collinear-diagonal", [] {
        std::vector<Vec2> s;
        for (int i = 0; i < 14; ++i)
            s.push_back({ double(100 + 50 * i), double(60 + 40 * i) });
        return s;
    }());
    Write("lattice-6x6", Lattice(6, 6, 150, 100, 100));
    Write("lattice-7x7-tight", Lattice(7, 7, 400, 250, 40));
    Write("below-canvas", Random(rng, 30, 0, 1023, -600, 300));
    Write("far-right", Random(rng, 30, 800, 3000, 0, 767));
    Write("far-apart-clusters", Concat(Random(rng, 15, 0, 200, 0, 200), Random(rng, 15, 2600, 2900, 500, 700)));
    Write("wide-spread-60", Random(rng, 60, -2000, 3000, -2000, 3000));
    Write("lattice-and-random", Concat(Lattice(5, 4, 200, 200, 120), Random(rng, 25, 0, 1023, 0, 767)));
}
