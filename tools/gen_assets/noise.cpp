// Deterministic noise: a fixed-seed hash, value noise, fractal sums of it and
// cellular noise. With a period, every kind repeats, which is what makes
// tiles join without seams.
#include "image.h"

#include <cmath>

uint32_t hash32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

uint32_t hash2(int x, int y, uint32_t seed)
{
    return hash32(static_cast<uint32_t>(x) * 0x9e3779b1u ^
                  hash32(static_cast<uint32_t>(y) * 0x85ebca77u ^ seed));
}

float h01(int x, int y, uint32_t seed)
{
    return (hash2(x, y, seed) >> 8) / 16777216.0f;
}

int wrapi(int v, int p)
{
    return p > 0 ? ((v % p) + p) % p : v;
}

static float smooth(float t)
{
    return t * t * (3 - 2 * t);
}

// Value noise on a unit lattice; with period > 0 it repeats every `period` units,
// which is what makes tiles join without seams.
float vnoise2(float x, float y, int px, int py, uint32_t seed)
{
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = smooth(x - x0), fy = smooth(y - y0);
    auto v = [&](int i, int j) { return h01(wrapi(i, px), wrapi(j, py), seed); };
    float a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * fx;
    float b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

float vnoise(float x, float y, int period, uint32_t seed)
{
    return vnoise2(x, y, period, period, seed);
}

float fbm(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * vnoise(x, y, period, seed + 101u * o);
        norm += amp;
        x *= 2;
        y *= 2;
        if (period)
            period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

Cell voronoi(float x, float y, int period, uint32_t seed, float jitter)
{
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cell c{1e9f, 1e9f, 0, 0, 0};
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            int gx = cx + i, gy = cy + j;
            int wx = wrapi(gx, period), wy = wrapi(gy, period);
            float px = gx + 0.5f + (h01(wx, wy, seed) - 0.5f) * jitter;
            float py = gy + 0.5f + (h01(wx, wy, seed ^ 0x5bd1e995u) - 0.5f) * jitter;
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.id = wy * 1000 + wx;
                c.px = px;
                c.py = py;
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}
