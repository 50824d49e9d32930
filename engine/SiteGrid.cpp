#include "engine/SiteGrid.h"

#include "engine/Kernels.h"

using namespace kernels;

namespace rays {

SiteGrid BuildGrid(const std::vector<Vec2>& sites)
{
    SiteGrid g;
    double x1 = sites[0].x, y1 = sites[0].y;
    g.x0 = x1;
    g.y0 = y1;
    for (Vec2 s : sites) {
        g.x0 = std::min(g.x0, s.x);
        g.y0 = std::min(g.y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    double w = x1 - g.x0;
    double h = y1 - g.y0;
    std::int32_t n = Count(sites.size());
    // About one site per cell; never finer than the separation check needs, and
    // never more than about 4096 cells along a side.
    double size = std::sqrt(std::max(w * h, 1e-300) / double(n));
    size = std::max({ size, std::max(w, h) / 4096.0, kMinSeparation * 1.01 });
    g.size = size;
    g.inverse = 1.0 / size;
    g.nx = int(w * g.inverse) + 1;
    g.ny = int(h * g.inverse) + 1;
    std::vector<std::int32_t> cellOf(sites.size());
    g.start.assign(std::size_t(g.nx) * std::size_t(g.ny) + 1, 0);
    for (std::int32_t k = 0; k < n; ++k) {
        cellOf[k] = g.Cell(sites[k]);
        ++g.start[cellOf[k] + 1];
    }
    for (std::size_t c = 1; c < g.start.size(); ++c)
        g.start[c] += g.start[c - 1];
    g.ids.resize(sites.size());
    g.xs.resize(sites.size());
    g.ys.resize(sites.size());
    std::vector<std::int32_t> fill(g.start.begin(), g.start.end() - 1);
    for (std::int32_t k = 0; k < n; ++k) {
        std::int32_t slot = fill[cellOf[k]]++;
        g.ids[slot] = k;
        g.xs[slot] = sites[k].x;
        g.ys[slot] = sites[k].y;
    }
    return g;
}

bool InRange(const std::vector<Vec2>& sites)
{
    for (Vec2 s : sites) {
        if (!(std::fabs(s.x) <= kMaxCoord && std::fabs(s.y) <= kMaxCoord))
            return false;
    }
    return true;
}

bool HasNearPair(const SiteGrid& g)
{
    double limit = kMinSeparation * kMinSeparation;
    for (int cy = 0; cy < g.ny; ++cy) {
        for (int cx = 0; cx < g.nx; ++cx) {
            int c = cy * g.nx + cx;
            for (std::int32_t p = g.start[c]; p < g.start[c + 1]; ++p) {
                for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, g.ny - 1); ++ny) {
                    for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, g.nx - 1); ++nx) {
                        int o = ny * g.nx + nx;
                        for (std::int32_t q = g.start[o]; q < g.start[o + 1]; ++q) {
                            double dx = g.xs[q] - g.xs[p];
                            double dy = g.ys[q] - g.ys[p];
                            if ((dx != 0.0 || dy != 0.0) && dx * dx + dy * dy < limit)
                                return true;
                        }
                    }
                }
            }
        }
    }
    return false;
}

} // namespace rays
