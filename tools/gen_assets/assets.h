// What each family of gen_assets makes. main.cpp calls these, checks the
// results against the layouts the game relies on (checks.cpp) and writes
// them; the file each comes from is named beside it.
#pragma once

#include <string>
#include <vector>

#include "image.h"

// text.cpp
// The font sheet's three kinds of pixel besides clear ones: white strokes,
// the dark ring round them and the fainter corners of that ring.
constexpr Col kFontStroke{255, 255, 255, 255};
constexpr Col kFontRing{10, 6, 14, 176};
constexpr Col kFontCorner{10, 6, 14, 112};
Img make_font(void);

// tile_table.cpp
Img make_tiles(void);
// Prints every tile value and its name, for room authors.
void print_tile_list(void);

// sprites.cpp
Img make_player(void);
Img make_enemy(void);

// bosses.cpp
Img make_boss1(void);
Img make_boss2(void);
Img make_boss4(void);

// effects.cpp
Img make_fence(void);
Img make_spark(void);
Img make_fire(void);
Img make_oil(void);
Img make_potion(void);
Img make_nullify(void);
Img make_cursor(void);

// books.cpp
Img make_book(void);
// The book of power in slot i, 0..4.
Img make_item(int i);
// A small book of power for pictures that show the whole set.
void mini_book(Img &im, int x, int y, int item);

// title.cpp
Img make_main(void);

// screens.cpp
Img make_win(void);
Img make_instructions(void);
Img make_overlay(void);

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

// Reports every way the pictures and sounds break what the game relies on,
// one line each on stderr; true when there is none.
bool check_outputs(const std::vector<Picture> &ps, const std::vector<Sound> &ss);
