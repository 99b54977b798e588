// Water, lava, the banks they meet the ground at, and the chasm.
#include <cmath>

#include "tiles.h"

static void water_pixel(Img &t, int x, int y, float base, uint32_t seed)
{
    const float k = 6.2831853f / 32;
    float n = fbm(x / 8.0f, y / 8.0f, 4, 3, seed);
    float v = base + (n - 0.5f) * 0.3f;
    float w = std::sin(x * k * 1 + y * k * 3 + n * 5.0f);
    float w2 = std::sin(x * k * 2 - y * k * 2 + n * 4.0f + 1.3f);
    if (w > 0.93f)
        v += 0.3f;
    else if (w > 0.8f)
        v += 0.12f;
    if (w2 > 0.96f)
        v += 0.22f;
    t.set(x, y, ramp_at(kWater, v, x, y, 0.6f));
}

void tile_water(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) { water_pixel(t, x, y, 0.42f, 51); });
}

static void lava_pixel(Img &t, int x, int y, uint32_t seed)
{
    Cell c = voronoi(x / 8.0f, y / 8.0f, 4, seed, 0.9f);
    float n = fbm(x / 8.0f, y / 8.0f, 4, 3, seed + 9);
    float edge = c.f2 - c.f1;
    if (c.f1 < 0.26f + n * 0.12f) {
        // A floating crust plate: dark, with a hot rim.
        float v = 0.3f + (0.26f - c.f1) * 0.8f;
        if (c.f1 > 0.22f + n * 0.12f) {
            t.set(x, y, ramp_at(kLava, 0.55f, x, y, 0.5f));
            return;
        }
        t.set(x, y, ramp_at(kRock, v + (h01(x, y, seed) - 0.5f) * 0.2f, x, y, 0.6f));
        return;
    }
    float v = 0.6f + (n - 0.5f) * 0.5f + clamp01(0.25f - edge) * 1.2f;
    t.set(x, y, ramp_at(kLava, v, x, y, 0.7f));
}

void tile_lava(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) { lava_pixel(t, x, y, 61); });
}

void tile_shore(Img &t, bool lava)
{
    // A narrow kerb of pale stone along the north side, then the water or
    // the lava: the bank reads as the edge of something not to be walked.
    const float k = 6.2831853f / 32;
    each_px(CELL, CELL, [&](int x, int y) {
        float edge = 5 + 1.0f * std::sin(x * k * 2 + 0.8f) + 0.5f * std::sin(x * k * 3);
        if (y == 0) {
            t.set(x, y, kInk);
        } else if (y < edge - 1) {
            float v = 0.8f + (fbm(x / 8.0f, y / 8.0f, 4, 3, lava ? 101 : 102) - 0.5f) * 0.2f;
            t.set(x, y, ramp_at(lava ? kIron : kFlag, y == 1 ? v + 0.15f : v, x, y, 0.6f));
        } else if (y < edge + 1) {
            t.set(x, y, lava ? kRock[0] : kDirt[1]);  // the bank's lip
        } else if (lava) {
            lava_pixel(t, x, y, 61);
            if (y < edge + 3)
                t.set(x, y, ramp_at(kLava, 0.95f, x, y, 0.3f));
        } else {
            water_pixel(t, x, y, 0.42f - clamp01((edge + 6 - y) / 6) * 0.15f, 51);
            if (y < edge + 2 && h01(x, 0, 9) > 0.3f)
                t.set(x, y, kWater[7]);  // foam
        }
    });
}

void tile_pit(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) {
        float v = 0.05f + fbm(x / 8.0f, y / 8.0f, 4, 3, 111) * 0.12f;
        t.set(x, y, ramp_at(kRock, v, x, y, 0.8f));
    });
    Rng r(112);
    for (int i = 0; i < 3; ++i)
        set_wrap(t, r.irange(0, 31), r.irange(0, 31), kRock[3]);
}
