// tiles.png and the names of its values. A value v sits in column v % 8 and
// row v / 8. 0..31 are ground, opaque; 32..63 are decorations drawn over
// ground. Walls are ground tiles that the room marks as solid. Room authors
// read the names with `gen_assets --list`.
#include <cstdio>

#include "assets.h"
#include "media/asset_manifest.h"
#include "tiles.h"

// Builds the tile atlas and prints the list of tile names, both from one table, so a picture and
// its name cannot drift apart. Each entry pairs a value with a painter, either a function or a
// small lambda that fixes the arguments of a shared one. make_tiles runs each painter on a blank
// cell of its own and copies the result to the place its value gives.
struct TileDef {
    int value;
    const char *name;
    void (*draw)(Img &);
};

// The moss overwrites pixels, so the flags must be down first. No rim is added here, unlike on the
// walls below, so the floor runs on from tile to tile without a border.
static void tile_mossy_flags(Img &t)
{
    tile_flags(t, 13, 1);
    moss(t, 13, 0.42f);
}

// The rim goes on after the moss and darkens it along the edges; the other way round, moss would
// paint over the rim.
static void tile_mossy_blocks(Img &t)
{
    tile_blocks(t, 23, kStone);
    moss(t, 23, 0.35f);
    wall_rim(t);
}

static void tile_cracked_dark_brick(Img &t)
{
    tile_brick(t, kRock, 31, 0.55f);
    // One generator serves all three cracks, so each carries on from the numbers the last one
    // used, and changing the first changes the rest. The fixed seed gives the same wall on every
    // run.
    Rng r(31);
    for (int i = 0; i < 3; ++i)
        crack(t, r, r.irange(3, 28), r.irange(3, 28), r.irange(6, 10), kRock);
    wall_rim(t);
}

// The walls that are masonry, rock or hedge, each in its rim.
static void tile_clipped_hedge(Img &t)
{
    tile_hedge(t);
    wall_rim(t);
}

static void tile_red_brick(Img &t)
{
    tile_brick(t, kBrick, 16, 0.5f);
    wall_rim(t);
}

static void tile_grey_brick(Img &t)
{
    tile_brick(t, kStone, 17, 0.36f);
    wall_rim(t);
}

static void tile_stone_blocks(Img &t)
{
    tile_blocks(t, 18, kStone);
    wall_rim(t);
}

static void tile_dark_rock(Img &t)
{
    tile_facets(t, kRock, 19, 11.0f, 0, 0.3f, false);
    wall_rim(t);
}

// Every tile value and its name, in value order.
static std::vector<TileDef> tile_defs(void)
{
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in draw. Several pass the tile's own value on as a number, so tiles that share a painter,
    // such as 2 and 3, do not get the same arguments.
    return {
        {0, "none (empty)", nullptr},
        {1, "doorway threshold", tile_threshold},
        {2, "stone flags", [](Img &t) { tile_flags(t, 2, 0); }},
        {3, "stone flags, cracked", [](Img &t) { tile_flags(t, 3, 3); }},
        {4, "dirt", [](Img &t) { tile_dirt(t, 4); }},
        {5, "grass", [](Img &t) { tile_grass(t, 5, 0); }},
        {6, "wooden planks", [](Img &t) { tile_planks(t, 6); }},
        {7, "cave floor", [](Img &t) { tile_cave(t, 7); }},
        {8, "closed door (barred)", tile_door},
        {9, "chequered marble", [](Img &t) { tile_checker(t); }},
        {10, "water", tile_water},
        {11, "lava", tile_lava},
        {12, "grass with flowers", [](Img &t) { tile_grass(t, 12, 7); }},
        {13, "mossy stone flags", tile_mossy_flags},
        {14, "cobblestones", [](Img &t) { tile_cobbles(t, 14); }},
        {15, "sand", [](Img &t) { tile_sand(t, 15); }},
        {16, "red brick wall", tile_red_brick},
        {17, "grey brick wall", tile_grey_brick},
        {18, "stone block wall", tile_stone_blocks},
        {19, "dark rock", tile_dark_rock},
        {20, "hedge", tile_clipped_hedge},
        {21, "tree", tile_tree},
        {22, "scorched cave floor", tile_scorched_cave},
        {23, "mossy stone wall", tile_mossy_blocks},
        {24, "water edge (bank to the north)", [](Img &t) { tile_shore(t, false); }},
        {25, "lava edge (rock to the north)", [](Img &t) { tile_shore(t, true); }},
        {26, "chasm", tile_pit},
        {27, "wooden bridge (east-west)", tile_bridge},
        {28, "red temple tiles", tile_temple},
        {29, "slate tiles", tile_small_tiles},
        {30, "crystal wall", [](Img &t) { tile_facets(t, kIce, 30, 8.0f, 4, 0.55f, true); }},
        {31, "dark brick wall, cracked", tile_cracked_dark_brick},
        {32, "nothing (empty decoration)", nullptr},
        {33, "red rug", [](Img &t) { deco_rug(t, kRed, kGold); }},
        {34, "floor crack", deco_crack},
        {35, "moss", deco_moss},
        {36, "skull and crossbones", deco_skull},
        {37, "barrel", deco_barrel},
        {38, "crate", deco_crate},
        {39, "wall torch", deco_torch},
        {40, "pillar", deco_pillar},
        {41, "statue", deco_statue},
        {42, "potted plant", deco_plant},
        {43, "rubble", deco_rubble},
        {44, "red carpet, east-west", [](Img &t) { deco_carpet(t, false); }},
        {45, "red carpet, north-south", [](Img &t) { deco_carpet(t, true); }},
        {46, "banner", deco_banner},
        {47, "puddle", deco_puddle},
        {48, "chest", deco_chest},
        {49, "bookshelf", deco_bookshelf},
        {50, "table with scroll", deco_table},
        {51, "candelabrum", deco_candles},
        {52, "bush", deco_bush},
        {53, "flowers", deco_flowers},
        {54, "mushrooms", deco_mushrooms},
        {55, "cobweb (top-left corner)", deco_cobweb},
        {56, "scattered bones", deco_bones},
        {57, "sack", deco_sack},
        {58, "urn", deco_urn},
        {59, "stalagmites", deco_stalagmite},
        {60, "floor grate", deco_grate},
        {61, "rune circle", deco_runes},
        {62, "stand mark", deco_stand_mark},
        {63, "lily pads and reeds", deco_reeds},
    };
}

Img make_tiles(void)
{
    Img atlas(256, 256);
    for (const TileDef &d : tile_defs()) {
        // Values 0 and 32 have no painter, so their cells stay as the new atlas left them.
        if (!d.draw)
            continue;
        // The wrapping helpers wrap at the size of the image they are given. Drawn straight into
        // the atlas, a crack leaving its cell would run into the neighbouring tile.
        Img t(CELL, CELL);
        d.draw(t);
        // The place comes from the value, not from the order of the table: 41 goes to column 1,
        // row 5, and 63 to column 7, row 7.
        blit(atlas, t, (d.value % 8) * CELL, (d.value / 8) * CELL);
    }
    return atlas;
}

void print_tile_list(void)
{
    // Entries without a painter are listed too, since 0 and 32 are values a room can hold.
    for (const TileDef &d : tile_defs())
        std::printf("%2d  %s\n", d.value, d.name);
}

// The null pair closes the list, so new pictures go above it.
const PictureMaker TILE_PICTURES[] = {
    {&tex_tiles, make_tiles},
    {nullptr, nullptr},
};
