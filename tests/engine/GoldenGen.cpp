// Writes the golden file (see GoldenFormat.h) from a fixed set of site lists.
#include "GoldenFormat.h"
#include "tests/oracle/SiteLists.h"

#include <cstdint>
#include <iostream>

namespace {

using sitelists::Concat;
using sitelists::Lattice;
using sitelists::Rng;
using sitelists::Uniform;
using sitelists::WithCopies;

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
        std::cout << "e " << Hex(e.a.x) << " " << Hex(e.a.y) << " " << Hex(e.b.x) << " " << Hex(e.b.y) << " " << e.siteA
                  << " " << e.siteB << " " << e.kept << "\n";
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
    Write("random-10", Uniform(rng, 10, 0, 1023, 0, 767));
    Write("random-30", Uniform(rng, 30, 0, 1023, 0, 767));
    Write("random-60", Uniform(rng, 60, 0, 1023, 0, 767));
    Write("cluster-45", Uniform(rng, 45, 480, 540, 350, 410));
    Write("coincident-pairs", WithCopies(rng, Uniform(rng, 20, 0, 1023, 0, 767), 5, 1));
    Write("coincident-triples", WithCopies(rng, Uniform(rng, 18, 0, 1023, 0, 767), 4, 2));
    Write("collinear-row", Lattice(12, 1, 60, 400, 37));
    Write("collinear-diagonal", [] {
        std::vector<Vec2> s;
        for (int i = 0; i < 14; ++i)
            s.push_back({ double(100 + 50 * i), double(60 + 40 * i) });
        return s;
    }());
    Write("lattice-6x6", Lattice(6, 6, 150, 100, 100));
    Write("lattice-7x7-tight", Lattice(7, 7, 400, 250, 40));
    Write("below-canvas", Uniform(rng, 30, 0, 1023, -600, 300));
    Write("far-right", Uniform(rng, 30, 800, 3000, 0, 767));
    Write("far-apart-clusters", Concat(Uniform(rng, 15, 0, 200, 0, 200), Uniform(rng, 15, 2600, 2900, 500, 700)));
    Write("wide-spread-60", Uniform(rng, 60, -2000, 3000, -2000, 3000));
    Write("lattice-and-random", Concat(Lattice(5, 4, 200, 200, 120), Uniform(rng, 25, 0, 1023, 0, 767)));
}
