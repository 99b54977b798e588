// Ground tiles that rooms mark as solid: brick, stone blocks, rock, crystal,
// hedges, trees and the locked gate of a closed door.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tiles.h"

void tile_brick(Img &t, const Ramp &ramp, uint32_t seed, float base)
{
    masonry(t, bond(16, 8, {0, 8, 3, 11}), Masonry{&ramp, base, 0.1f, 0.25f, 1, 0.02f, seed});
}

void tile_blocks(Img &t, uint32_t seed, const Ramp &ramp)
{
    std::vector<Block> b = {{0, 0, 20, 16}, {20, 0, 32, 16}, {-6, 16, 10, 32}, {10, 16, 26, 32}};
    masonry(t, b, Masonry{&ramp, 0.36f, 0.07f, 0.26f, 2, 0.0f, seed});
}

void tile_facets(Img &t, const Ramp &ramp, uint32_t seed, float scale, int period, float base,
                 bool sparkle)
{
    each_px(CELL, CELL, [&](int x, int y) {
        Cell c = voronoi(x / scale, y / scale, period, seed, 0.95f);
        float nx = h01(c.id, 3, seed) * 2 - 1, ny = h01(c.id, 4, seed) * 2 - 1;
        float lv = base + (-0.45f * nx - 0.55f * ny) * 0.25f;
        // Facets tilt towards the light near their upper-left sides.
        lv += ((c.px - x / scale) * 0.5f + (c.py - y / scale) * 0.6f) * 0.25f;
        float e = c.f2 - c.f1;
        if (e < 0.05f)
            lv = 0.05f;
        else if (e < 0.1f)
            lv += 0.12f;
        lv += (h01(x, y, seed) - 0.5f) * 0.06f;
        t.set(x, y, ramp_at(ramp, lv, x, y, 0.5f));
    });
    if (sparkle) {
        Rng r(seed);
        for (int i = 0; i < 4; ++i) {
            int x = r.irange(1, 30), y = r.irange(1, 30);
            set_wrap(t, x, y, ramp.back());
            set_wrap(t, x - 1, y, ramp[ramp.size() - 2]);
            set_wrap(t, x + 1, y, ramp[ramp.size() - 2]);
            set_wrap(t, x, y - 1, ramp[ramp.size() - 2]);
            set_wrap(t, x, y + 1, ramp[ramp.size() - 2]);
        }
    }
}

// Leaf clumps: many small lit domes piled on a dark bed.
static void leaves(Img &t, uint32_t seed, int count, float rmin, float rmax, float lo, float hi)
{
    Rng r(seed);
    for (int i = 0; i < count; ++i) {
        float cx = r.range(0, 32), cy = r.range(0, 32), rr = r.range(rmin, rmax);
        for (int oy : {-CELL, 0, CELL})
            for (int ox : {-CELL, 0, CELL}) {
                each_ellipse(cx + ox, cy + oy, rr, rr, [&](int x, int y, float u, float v) {
                    float lv = lo + (hi - lo) * dome_light(u, v);
                    if (u * u + v * v > 0.75f && v > 0.2f)
                        lv = lo * 0.6f;
                    t.set(x, y, ramp_at(kLeaf, lv, x, y, 0.6f));
                });
            }
    }
}

void tile_hedge(Img &t)
{
    rect(t, 0, 0, CELL, CELL, kLeaf[1]);
    leaves(t, 71, 42, 2.5f, 4.0f, 0.22f, 0.85f);
    Rng r(72);
    for (int i = 0; i < 14; ++i)
        set_wrap(t, r.irange(0, 31), r.irange(0, 31), kLeaf[7]);
}

void tile_tree(Img &t)
{
    // A round crown over a dark understory; crowns in a row overlap into a wood.
    each_px(CELL, CELL, [&](int x, int y) {
        t.set(x, y, ramp_at(kLeaf, 0.1f + fbm(x / 8.0f, y / 8.0f, 4, 2, 81) * 0.15f, x, y, 0.6f));
    });
    Rng r(82);
    for (int i = 0; i < 26; ++i) {
        float a = r.range(0, 6.2831853f), d = std::sqrt(r.unit()) * 9.5f;
        float cx = 16 + std::cos(a) * d, cy = 15 + std::sin(a) * d, rr = r.range(3.5f, 5.0f);
        // Outer clumps are darker: the crown is a dome.
        float lift = 1.0f - d / 14.0f;
        float ang = std::atan2(cy - 15, cx - 16);
        float side = 0.5f - 0.5f * std::cos(ang - 3.927f);  // lit towards the upper left
        each_ellipse(cx, cy, rr, rr, [&](int x, int y, float u, float v) {
            float lv = 0.2f + 0.35f * lift + 0.25f * side + 0.3f * dome_light(u, v);
            if (u * u + v * v > 0.7f && v > 0.3f)
                lv -= 0.18f;
            set_wrap(t, x, y, ramp_at(kLeaf, lv, x, y, 0.6f));
        });
    }
    for (int i = 0; i < 10; ++i) {
        float a = r.range(3.3f, 4.8f), d = r.range(2, 9);
        set_wrap(t, static_cast<int>(16 + std::cos(a) * d), static_cast<int>(15 + std::sin(a) * d),
                 kLeaf[7]);
    }
}

void tile_door(Img &t)
{
    // A locked iron gate: black dark behind heavy bars, in a dark stone frame,
    // with a bright gold padlock. It must read as "shut" at a glance on every
    // floor and beside every wall, so it is the darkest tile with the
    // brightest spot of the atlas.
    each_px(CELL, CELL, [&](int x, int y) {
        int e = std::min(std::min(x, y), std::min(CELL - 1 - x, CELL - 1 - y));
        if (e < 2) {
            float v = e == 0 ? 0.0f : 0.3f;
            t.set(x, y, ramp_at(kIron, v, x, y, 0.4f));
            return;
        }
        float v = 0.02f + 0.04f * h01(x, y, 8);
        t.set(x, y, ramp_at(kRock, v, x, y, 0.2f));
    });
    // Upright bars, lit from the left.
    for (int bx : {4, 10, 19, 25})
        for (int y = 2; y < CELL - 2; ++y) {
            t.set(bx - 1, y, kInk);
            t.set(bx, y, kIron[6]);
            t.set(bx + 1, y, kIron[4]);
            t.set(bx + 2, y, kIron[2]);
            t.set(bx + 3, y, hex(0x050308));
        }
    // Cross bands with rivets where they meet the bars.
    for (int by : {5, 24}) {
        for (int x = 2; x < CELL - 2; ++x) {
            t.set(x, by - 1, kInk);
            t.set(x, by, kIron[5]);
            t.set(x, by + 1, kIron[3]);
            t.set(x, by + 2, kIron[1]);
            t.set(x, by + 3, hex(0x050308));
        }
        for (int bx : {4, 10, 19, 25}) {
            t.set(bx + 1, by, kIron[6]);
            t.set(bx + 1, by + 1, kBone[5]);
        }
    }
    // The padlock: an iron shackle over a gold body with a black keyhole.
    for (int y = 9; y < 16; ++y)
        for (int x = 11; x < 21; ++x) {
            float u = (x - 15.5f) / 4.5f, v = (y - 14.0f) / 5.0f;
            float r = u * u + v * v;
            if (r > 1.0f || (y < 14 && r < 0.3f) || y >= 14)
                continue;
            t.set(x, y, r > 0.62f ? kIron[6] : kIron[3]);
        }
    for (int y = 13; y < 24; ++y)
        for (int x = 9; x < 23; ++x) {
            int ex = std::min(x - 9, 22 - x), ey = std::min(y - 13, 23 - y);
            if (ex == 0 && ey == 0)
                continue;
            Col c;
            if (ex == 0 || ey == 0)
                c = kInk;
            else {
                float lv = 0.55f + 0.35f * (1 - (x - 9) / 13.0f) * (1 - (y - 13) / 10.0f) +
                           (ey == 1 ? 0.3f : 0) - (ey == 9 || ex == 12 ? 0.3f : 0);
                c = ramp_at(kGold, lv, x, y, 0.5f);
            }
            t.set(x, y, c);
        }
    rect(t, 15, 16, 2, 3, kInk);
    rect(t, 15, 19, 2, 1, hex(0x050308));
    t.set(15, 20, kInk);
    t.set(16, 20, kInk);
}
