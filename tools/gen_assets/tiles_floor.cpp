// Ground tiles to walk on: stone, earth, grass, wood, marble, tiles and a
// bridge.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tiles.h"

// Paints each walkable ground tile straight into the image it is given, working from a tone
// between dark and light that a colour ramp turns into a pixel. A base pass covers the whole tile
// first, and details such as pebbles, blades, nails or studs go over it, so the order of the
// passes matters. Randomness comes from hashes, noise and generators with fixed or passed seeds,
// so no state is shared between calls. Noise and cell grids are mostly scaled so that a whole
// number of periods fits in 32 pixels. Only the scorched cave builds on another tile here, the
// plain cave.
void tile_threshold(Img &t)
{
    // One big worn sill stone in the closed door's iron frame: an open door
    // is the same frame with the gate gone, light and bare where the closed
    // one is dark and barred. The frame is polished bright, so the way
    // through stands out from the walls on either side.
    each_px(CELL, CELL, [&](int x, int y) {
        // Distance to the nearest edge, 0 on the outermost pixels and 15 in the middle, so each
        // value of e is one square ring.
        int e = std::min(std::min(x, y), std::min(CELL - 1 - x, CELL - 1 - y));
        if (e < 2) {
            t.set(x, y, ramp_at(kIron, e == 0 ? 0.75f : 0.95f, x, y, 0.4f));
            return;
        }
        float cx = (x - 15.5f) / 16, cy = (y - 15.5f) / 16;
        float wear = clamp01(1 - (cx * cx * 1.6f + cy * cy * 1.6f));
        float v = 0.62f + 0.16f * wear + (fbm(x / 8.0f, y / 8.0f, 4, 3, 77) - 0.5f) * 0.18f;
        // Ring 2 is the stone's bevel, lit on top and left. The limits on x and y give the ends to
        // the shaded sides: (2, 29) has x == 2 but stays at 0.45. Ring 4 is a groove and ring 5
        // its lit lip.
        if (e == 2)
            v = (x == 2 || y == 2) && x < CELL - 3 && y < CELL - 3 ? 0.95f : 0.45f;
        else if (e == 4)
            v -= 0.22f;
        else if (e == 5)
            v += 0.06f;
        t.set(x, y, ramp_at(kFlag, v, x, y, 0.5f));
    });
    // Two worn footsteps of lighter stone in the middle.
    for (int i = 0; i < 2; ++i)
        each_ellipse(12.0f + i * 8, 14.0f + i * 4, 2.5f, 3.5f, [&](int x, int y, float, float) {
            t.set(x, y, ramp_at(kFlag, 0.86f, x, y, 0.8f));
        });
}

void tile_flags(Img &t, uint32_t seed, int cracks)
{
    // Every row of blocks must add up to 32 pixels. The middle row runs from -6 to 26, so its
    // first block wraps and fills columns 26 to 31.
    std::vector<Block> b = {{0, 0, 13, 11},   {13, 0, 32, 11}, {-6, 11, 9, 22},  {9, 11, 19, 22},
                            {19, 11, 26, 22}, {0, 22, 12, 32}, {12, 22, 24, 32}, {24, 22, 32, 32}};
    // Odd seeds get a second layout, so two flag tiles side by side need not share their joints.
    if (seed & 1)
        b = {{0, 0, 18, 9},  {18, 0, 32, 9},  {-4, 9, 10, 21}, {10, 9, 28, 21},
             {0, 21, 9, 32}, {9, 21, 22, 32}, {22, 21, 32, 32}};
    masonry(t, b, Masonry{&kFlag, 0.55f, 0.09f, 0.22f, 1, 0.08f, seed});
    Rng r(seed * 31 + 7);
    for (int i = 0; i < cracks; ++i)
        crack(t, r, r.irange(2, 29), r.irange(2, 29), r.irange(5, 10), kFlag);
}

void tile_dirt(Img &t, uint32_t seed)
{
    each_px(CELL, CELL, [&](int x, int y) {
        float v = 0.45f + (fbm(x / 8.0f, y / 8.0f, 4, 3, seed) - 0.5f) * 0.55f;
        // A separate seed keeps the grains independent of the broad noise: about one pixel in ten
        // turns darker and one in seventeen lighter.
        float s = h01(x, y, seed + 1);
        if (s > 0.9f)
            v -= 0.12f;
        if (s < 0.06f)
            v += 0.12f;
        t.set(x, y, ramp_at(kDirt, v, x, y, 0.7f));
    });
    Rng r(seed);
    for (int i = 0; i < 6; ++i)
        pebble(t, r.range(0, 32), r.range(0, 32), r.range(1.0f, 2.2f), r.range(0.8f, 1.5f), kStone);
}

void tile_grass(Img &t, uint32_t seed, int flowers)
{
    each_px(CELL, CELL, [&](int x, int y) {
        float v = 0.45f + (fbm(x / 8.0f, y / 8.0f, 4, 3, seed) - 0.5f) * 0.5f;
        t.set(x, y, ramp_at(kGrass, v, x, y, 0.8f));
    });
    Rng r(seed);
    // Blades grow upwards from y over a dark root pixel at y + 1. On odd i the tip leans right:
    // with len 3 the pixels are (x, y), (x, y - 1) and (x + 1, y - 2). Wrapping carries blades
    // across the tile's edge.
    for (int i = 0; i < 90; ++i) {
        int x = r.irange(0, 31), y = r.irange(0, 31);
        bool light = r.unit() < 0.6f;
        int len = r.irange(2, 3);
        set_wrap(t, x, y + 1, kGrass[1]);
        for (int k = 0; k < len; ++k)
            set_wrap(t, x + (k == len - 1 && (i & 1) ? 1 : 0), y - k,
                     light ? kGrass[6] : kGrass[2]);
    }
    const Col petals[] = {hex(0xf6f0dc), hex(0xf2d46e), hex(0xe890b0), hex(0x9cc0f0)};
    // Flowers continue the blades' random sequence, so a different flower count leaves the grass
    // unchanged and merely adds or drops flowers at the end. Petal colours repeat after four.
    for (int i = 0; i < flowers; ++i) {
        int x = r.irange(0, 31), y = r.irange(0, 31);
        Col c = petals[i % 4];
        set_wrap(t, x, y + 2, kGrass[1]);
        set_wrap(t, x - 1, y, c);
        set_wrap(t, x + 1, y, c);
        set_wrap(t, x, y - 1, c);
        // The lowest petal is mixed with ink to shade it, above the stem pixel at y + 2.
        set_wrap(t, x, y + 1, lerp(c, kInk, 0.3f));
        set_wrap(t, x, y, hex(0xf2b030));
    }
}

void tile_planks(Img &t, uint32_t seed)
{
    const int seams[4] = {21, 6, 27, 13};
    each_px(CELL, CELL, [&](int x, int y) {
        int row = y / 8, ly = y % 8;
        // Distance to the right of the row's only end joint, wrapped to 0..31. In row 0 the joint
        // is at 21, so x = 21 gives 0 and x = 20 gives 31, the far end of the same board coming
        // round the edge.
        int lx = wrapi(x - seams[row], CELL);
        float v = 0.5f + (h01(row, 3, seed) - 0.5f) * 0.16f;
        // Noise changes slowly along x and quickly along y, which stretches it into grain. The
        // sine below makes two full waves in 32 pixels and so meets itself at the sides.
        v += (vnoise2(x / 8.0f, y * 0.9f, 4, 29, seed + row) - 0.5f) * 0.3f;
        v += 0.05f * std::sin((x + row * 11) * 6.2831853f / 32 * 2 + ly);
        if (ly == 0)
            v = 0.05f;
        else if (ly == 1)
            v += 0.16f;
        else if (ly == 7)
            v -= 0.2f;
        // Tested after the long joints so that the end joint sets the tone where the two cross.
        if (lx == 0)
            v = 0.08f;
        else if (lx == 1)
            v += 0.12f;
        else if (lx == CELL - 1)
            v -= 0.18f;
        t.set(x, y, ramp_at(kWood, v, x, y, 0.5f));
    });
    // Nail heads beside each seam, and a knot.
    for (int row = 0; row < 4; ++row)
        for (int side : {-2, 3}) {
            int x = wrapi(seams[row] + side, CELL), y = row * 8 + 4;
            set_wrap(t, x, y, kIron[1]);
            set_wrap(t, x, y - 1, kIron[4]);
        }
    // The knot lies wholly inside the third plank, rows 16 to 23, so it needs no wrapping.
    each_ellipse(9, 19.5f, 2.5f, 1.4f, [&](int x, int y, float u, float v) {
        float d = u * u + v * v;
        t.set(x, y, d < 0.3f ? kWood[1] : kWood[3]);
    });
}

void tile_cave(Img &t, uint32_t seed)
{
    each_px(CELL, CELL, [&](int x, int y) {
        Cell c = voronoi(x / 8.0f, y / 8.0f, 4, seed, 0.9f);
        float v = 0.42f + (h01(c.id, 1, seed) - 0.5f) * 0.2f;
        // Offset from the stone's centre, scaled so that 5 pixels give 5 / 8 * 1.6 = 1. clamp01
        // has no negative range, so the size is clamped and the sign put back before the dome is
        // lit.
        float u = (x / 8.0f - c.px) * 1.6f, w = (y / 8.0f - c.py) * 1.6f;
        v += (dome_light(clamp01(std::fabs(u)) * (u < 0 ? -1 : 1),
                         clamp01(std::fabs(w)) * (w < 0 ? -1 : 1)) -
              0.5f) *
             0.3f;
        v += (fbm(x / 4.0f, y / 4.0f, 8, 2, seed + 3) - 0.5f) * 0.2f;
        // The two nearest centres are almost equally far away only near a border between stones,
        // so a small difference marks the crack and a slightly larger one its shaded edge.
        if (c.f2 - c.f1 < 0.07f)
            v = 0.12f;
        else if (c.f2 - c.f1 < 0.14f)
            v -= 0.12f;
        t.set(x, y, ramp_at(kStone, v * 0.82f, x, y, 0.6f));
    });
    Rng r(seed);
    for (int i = 0; i < 4; ++i)
        pebble(t, r.range(0, 32), r.range(0, 32), r.range(0.8f, 1.6f), r.range(0.7f, 1.2f), kStone);
}

void tile_scorched_cave(Img &t)
{
    // Cave floor burnt to warm ash where sparks burn out, black scorch
    // streaks and glowing embers in it: a room lays it at the distance its
    // gunner's sparks fly.
    tile_cave(t, 22);
    // Tints the finished cave, so it must follow tile_cave. Soot starts at n = 0.55 and reaches
    // its full 0.8 at n = 0.75.
    each_px(CELL, CELL, [&](int x, int y) {
        float n = fbm(x / 6.0f, y / 6.0f, 4, 3, 221);
        t.blend(x, y, hex(0x8a5a40), 0.45f);
        if (n > 0.55f)
            t.blend(x, y, hex(0x1a0c08), clamp01((n - 0.55f) * 5.0f) * 0.8f);
    });
    Rng r(222);
    // Embers go on last so that the ash tint does not dull them. Each cools from yellow to orange
    // on the right and dark red below.
    for (int i = 0; i < 16; ++i) {
        int x = r.irange(1, 30), y = r.irange(1, 30);
        set_wrap(t, x, y, hex(0xffb040));
        set_wrap(t, x + 1, y, hex(0xe05a18));
        set_wrap(t, x, y + 1, hex(0x902a10));
    }
}

void tile_checker(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) {
        int cx = x / 16, cy = y / 16, lx = x % 16, ly = y % 16;
        // Two squares fit across the tile, so the colours still alternate where copies meet.
        bool light = ((cx + cy) & 1) == 0;
        const Ramp &r = light ? kBone : kStone;
        float v = light ? 0.62f : 0.42f;
        // Noise close to its middle value traces thin winding lines, which become the veins. Light
        // and dark squares use different seeds, so veins stop at the joints.
        float vein = std::fabs(fbm(x / 8.0f, y / 8.0f, 4, 3, light ? 41 : 42) - 0.5f);
        if (vein < 0.03f)
            v -= 0.12f;
        v += (h01(x, y, 43) - 0.5f) * 0.06f;
        if (lx == 0 || ly == 0) {
            t.set(x, y, kStone[1]);
            return;
        }
        // These edges add up: at lx = 1, ly = 15 the light and the shade cancel, leaving the plain
        // face tone.
        if (lx == 1 || ly == 1)
            v += 0.15f;
        if (lx == 15 || ly == 15)
            v -= 0.15f;
        t.set(x, y, ramp_at(r, v, x, y, 0.5f));
    });
    // A small brass stud at each corner where four tiles meet.
    for (int y : {0, 16})
        for (int x : {0, 16}) {
            // The stud covers the two pixels on each side of the corner. At (0, 0) three of its
            // four pixels lie outside the tile and must wrap.
            for (int dy = -1; dy <= 0; ++dy)
                for (int dx = -1; dx <= 0; ++dx)
                    set_wrap(t, x + dx, y + dy, kGold[dx == -1 && dy == -1 ? 5 : 3]);
            set_wrap(t, x + 1, y + 1, kGold[1]);
        }
}

void tile_cobbles(Img &t, uint32_t seed)
{
    each_px(CELL, CELL, [&](int x, int y) {
        Cell c = voronoi(x / 8.0f, y / 8.0f, 4, seed, 0.85f);
        float e = c.f2 - c.f1;
        if (e < 0.1f) {
            t.set(x, y, ramp_at(kStone, 0.08f + h01(x, y, seed) * 0.08f, x, y, 0.3f));
            return;
        }
        // Maps the offset from the centre to -1..1, reaching the ends at 0.5 / 1.7 of a cell,
        // about 2.4 pixels. This makes the light turn more sharply than on the cave floor, for
        // rounder stones.
        float u = clamp01((x / 8.0f - c.px) * 1.7f + 0.5f) * 2 - 1,
              v = clamp01((y / 8.0f - c.py) * 1.7f + 0.5f) * 2 - 1;
        float lv =
            0.32f + 0.45f * dome_light(u * 0.8f, v * 0.8f) + (h01(c.id, 2, seed) - 0.5f) * 0.18f;
        if (e < 0.17f)
            lv -= 0.1f;
        t.set(x, y, ramp_at(kFlag, lv, x, y, 0.5f));
    });
}

void tile_sand(Img &t, uint32_t seed)
{
    each_px(CELL, CELL, [&](int x, int y) {
        float v = 0.6f + (fbm(x / 8.0f, y / 8.0f, 4, 3, seed) - 0.5f) * 0.3f;
        float s = h01(x, y, seed + 1);
        if (s > 0.92f)
            v -= 0.18f;
        if (s < 0.05f)
            v += 0.12f;
        t.set(x, y, ramp_at(kSand, v, x, y, 0.7f));
    });
    Rng r(seed);
    for (int i = 0; i < 7; ++i)
        pebble(t, r.range(0, 32), r.range(0, 32), r.range(0.7f, 1.5f), r.range(0.6f, 1.1f), kStone);
}

void tile_bridge(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) {
        int lx = x % 8;
        // Tone is picked once per plank by x / 8, and the noise is stretched along y, the way the
        // planks run.
        float v = 0.5f + (h01(x / 8, 1, 121) - 0.5f) * 0.2f +
                  (vnoise2(x / 1.5f, y / 8.0f, 0, 4, 122) - 0.5f) * 0.25f;
        if (lx == 7) {
            t.set(x, y, kWater[1]);  // water glints through the gaps
            return;
        }
        if (lx == 0)
            v += 0.15f;
        if (lx == 6)
            v -= 0.15f;
        t.set(x, y, ramp_at(kWood, v, x, y, 0.5f));
    });
    // Two rails along the edges, tied with rope at each plank.
    for (int ry : {1, 27}) {
        // Rails are drawn over planks and gaps alike, on rows 1 to 4 and 27 to 30. That leaves
        // rows 0 and 31 for the dark outline below.
        for (int y = ry; y < ry + 4; ++y)
            for (int x = 0; x < CELL; ++x) {
                float v = y == ry ? 0.75f : (y == ry + 3 ? 0.2f : 0.5f);
                t.set(x, y, ramp_at(kWood, v + (h01(x, y, 123) - 0.5f) * 0.1f, x, y, 0.4f));
            }
        // Rope starts at x = 3, 11, 19 and 27, two pixels wide near the middle of each plank.
        for (int x = 3; x < CELL; x += 8) {
            rect(t, x, ry, 2, 4, kSand[4]);
            t.set(x + 1, ry + 3, kSand[2]);
        }
    }
    for (int x = 0; x < CELL; ++x) {
        t.set(x, 0, kWood[0]);
        t.set(x, 31, kWood[0]);
    }
}

void tile_temple(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) {
        // Diamonds: rotate the grid by 45 degrees.
        int u = x + y, v = x - y + CELL;
        // A step of 32 in x or y moves u and v by 32, a multiple of 16, so the joints meet across
        // copies. CELL in v keeps it at 1 or more, so v / 16 below never divides a negative
        // number.
        int lu = wrapi(u, 16), lv = wrapi(v, 16);
        float lvl = 0.55f + (h01(wrapi(u / 16, 4), wrapi(v / 16, 4), 131) - 0.5f) * 0.12f;
        if (lu == 0 || lv == 0) {
            t.set(x, y, kBrick[1]);
            return;
        }
        // Low lu and lv are a diamond's two left sides, which are lit; the high ones are its right
        // sides, which are shaded.
        if (lu == 1 || lv == 1)
            lvl += 0.15f;
        if (lu == 15 || lv == 15)
            lvl -= 0.15f;
        lvl += (h01(x, y, 132) - 0.5f) * 0.08f;
        t.set(x, y, ramp_at(kBrick, lvl, x, y, 0.5f));
    });
    // Cream inlay at the diamonds' hearts.
    for (auto [cx, cy] : std::vector<std::pair<int, int>>{{16, 8}, {0, 8}, {16, 24}, {0, 24}}) {
        // At (16, 8), u = 24 and v = 40, both 8 past a joint, which is the middle of a diamond.
        // Those centred on rows 0 and 16 stay plain.
        for (int d = -1; d <= 1; ++d) {
            set_wrap(t, cx + d, cy, kBone[4]);
            set_wrap(t, cx, cy + d, kBone[4]);
        }
        // Must follow the arms, which also paint the centre pixel.
        set_wrap(t, cx, cy, kGold[5]);
    }
}

void tile_small_tiles(Img &t)
{
    const Ramp kSlate = {hex(0x1c1e2a), hex(0x272a3a), hex(0x33384c), hex(0x41475e),
                         hex(0x525a72), hex(0x666f88), hex(0x7e88a0)};
    each_px(CELL, CELL, [&](int x, int y) {
        int lx = x % 8, ly = y % 8;
        // Lighter than the stone walls it lies between, so they stand out.
        float v = 0.85f + (h01(x / 8, y / 8, 141) - 0.5f) * 0.25f + (h01(x, y, 142) - 0.5f) * 0.06f;
        // The darkest shaded edge is about 0.85 - 0.125 - 0.03 - 0.14 = 0.555, so faces stay just
        // above the joint's 0.55. The else chain gives a corner such as (1, 7) the highlight
        // alone.
        if (lx == 0 || ly == 0)
            v = 0.55f;
        else if (lx == 1 || ly == 1)
            v += 0.14f;
        else if (lx == 7 || ly == 7)
            v -= 0.14f;
        t.set(x, y, ramp_at(kSlate, v, x, y, 0.4f));
    });
}
