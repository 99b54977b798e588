// The tiles of tiles.png: the kit the ground tiles are built with
// (tile_kit.cpp), the ground tiles (tiles_floor.cpp, tiles_water.cpp,
// tiles_wall.cpp) and the decorations (decor_floor.cpp, decor_things.cpp).
// tile_table.cpp gives each its value.
//
// Every tile is CELL by CELL. Ground tiles are opaque and repeat without a
// seam, because rooms are carpeted with them; decorations are drawn over a
// ground tile and are clear around their object.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// ---------------------------------------------------------------------------
// The kit

// Pixels that leave the tile come back in on the other side.
void set_wrap(Img &t, int x, int y, Col c);
void blend_wrap(Img &t, int x, int y, Col c, float k = 1);

struct Block {
    int x0, y0, x1, y1;  // half-open; may reach past the tile and wrap
};

// Bricks in running bond: rows of height bh, bricks bw wide, each row shifted.
std::vector<Block> bond(int bw, int bh, const std::vector<int> &shifts);

// Masonry: every block bevelled (lit top-left rim, shaded bottom-right rim),
// joints along each block's top and left side, a mottled face.
struct Masonry {
    const Ramp *ramp;
    float base = 0.5f, spread = 0.15f, grain = 0.25f;
    int rim = 1;
    float joint = 0.05f;
    uint32_t seed = 1;
};

void masonry(Img &t, const std::vector<Block> &blocks, const Masonry &m);
// A crack: a wandering dark line with a lit lip under it.
void crack(Img &t, Rng &r, int x, int y, int len, const Ramp &ramp);
void moss(Img &t, uint32_t seed, float amount);
void pebble(Img &t, float cx, float cy, float rx, float ry, const Ramp &ramp);
// The raised rim every wall cell wears, so a wall reads as a wall beside
// any floor: a black outline, lit along its top and left inside it and
// shaded along its bottom and right.
void wall_rim(Img &t);

// ---------------------------------------------------------------------------
// Ground tiles (values 0..31)

void tile_threshold(Img &t);
void tile_flags(Img &t, uint32_t seed, int cracks);
void tile_dirt(Img &t, uint32_t seed);
void tile_grass(Img &t, uint32_t seed, int flowers);
void tile_planks(Img &t, uint32_t seed);
void tile_cave(Img &t, uint32_t seed);
void tile_scorched_cave(Img &t);
void tile_checker(Img &t);
void tile_cobbles(Img &t, uint32_t seed);
void tile_sand(Img &t, uint32_t seed);
void tile_bridge(Img &t);
void tile_temple(Img &t);
void tile_small_tiles(Img &t);

void tile_water(Img &t);
void tile_lava(Img &t);
void tile_shore(Img &t, bool lava);
void tile_pit(Img &t);

void tile_brick(Img &t, const Ramp &ramp, uint32_t seed, float base);
// Walls are darker and more strongly bevelled than any floor, so a room's
// edges read as raised at a glance.
void tile_blocks(Img &t, uint32_t seed, const Ramp &ramp);
// Facets: flat-lit cells, like broken rock or grown crystal.
void tile_facets(Img &t, const Ramp &ramp, uint32_t seed, float scale, int period, float base,
                 bool sparkle);
void tile_hedge(Img &t);
void tile_tree(Img &t);
void tile_door(Img &t);

// ---------------------------------------------------------------------------
// Decorations (values 32..63)

// Lying on the floor or painted on it.
void deco_rug(Img &t, const Ramp &body, const Ramp &trim);
void deco_carpet(Img &t, bool vertical);
void deco_crack(Img &t);
void deco_moss(Img &t);
void deco_skull(Img &t);
void deco_bones(Img &t);
void deco_puddle(Img &t);
void deco_flowers(Img &t);
void deco_cobweb(Img &t);
void deco_grate(Img &t);
void deco_runes(Img &t);
void deco_stand_mark(Img &t);
void deco_reeds(Img &t);

// Things standing in the room.
void deco_barrel(Img &t);
void deco_crate(Img &t);
void deco_torch(Img &t);
void deco_pillar(Img &t);
void deco_statue(Img &t);
void deco_plant(Img &t);
void deco_rubble(Img &t);
void deco_banner(Img &t);
void deco_chest(Img &t);
void deco_bookshelf(Img &t);
void deco_table(Img &t);
void deco_candles(Img &t);
void deco_bush(Img &t);
void deco_mushrooms(Img &t);
void deco_sack(Img &t);
void deco_urn(Img &t);
void deco_stalagmite(Img &t);
