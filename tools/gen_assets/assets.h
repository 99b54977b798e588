// What each family of gen_assets makes. main.cpp calls these, checks the
// results against the layouts the game relies on (checks.cpp) and writes
// them; the file each comes from is named beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

// What draws one picture of the manifest (media/asset_manifest.h), found by
// its handle. Each family file lists the pictures it draws, ending with a
// row of nulls, and main.cpp walks the families: a new picture is its
// drawing and one row, in one file.
struct PictureMaker {
    const uint32_t *texture;
    Img (*make)(void);
};
// Each named after its file: text, tile_table, sprites, bosses, effects,
// books, title, screens.
extern const PictureMaker TEXT_PICTURES[], TILE_PICTURES[], SPRITE_PICTURES[], BOSS_PICTURES[],
    EFFECT_PICTURES[], BOOK_PICTURES[], TITLE_PICTURES[], SCREEN_PICTURES[];

// text.cpp
// The font sheet's three kinds of pixel besides clear ones: white strokes,
// the dark ring round them and the fainter corners of that ring.
constexpr Col kFontStroke{255, 255, 255, 255};
constexpr Col kFontRing{10, 6, 14, 176};
constexpr Col kFontCorner{10, 6, 14, 112};

// tile_table.cpp
// Prints every tile value and its name, for room authors.
void print_tile_list(void);

// books.cpp
// A book of power (a slot of core/books.h) as it lies in the rooms.
Img make_item(int slot);
// A small book of power for pictures that show the whole set.
void mini_book(Img &im, int x, int y, int item);

// bosses.cpp: the guardians, also shown small in the instructions.
Img make_boss1(void);
Img make_boss2(void);
Img make_boss4(void);

// sounds.cpp
constexpr int kRate = 44100;
using Wave = std::vector<float>;
Wave make_potion_sound(void);
Wave make_hurt_sound(void);
Wave make_flames_sound(void);
Wave make_boss_die_sound(void);
Wave make_blip_sound(void);
Wave make_book_sound(void);
float peak(const Wave &w);

// checks.cpp
struct Picture {
    std::string name;
    Img img;
};

struct Sound {
    std::string name;
    Wave wave;
    bool loop;
};

// icons.cpp
// The game's icon at 16, 32, 48, 64, 128 and 256 pixels, named quarnel-N.png.
std::vector<Picture> make_icons(void);

// Reports every way the pictures and sounds break what the game relies on,
// one line each on stderr; true when there is none.
bool check_outputs(const std::vector<Picture> &ps, const std::vector<Sound> &ss);
