// Every picture and sound of the game, each named once: its file under
// res/, its handle (the global the game draws or plays it with) and what the
// game assumes of it. The loaders walk these rows in order, gen_assets
// checks what it draws against them, and a layout test checks the committed
// files. Header only, with the handles defined here, so that the tools can
// read the rows without the game's libraries.
#pragma once
#include <cstdint>
#include <string>

#include "core/books.h"

struct Mix_Chunk;

// One OpenGL texture name per picture, 0 until it is loaded.
inline uint32_t tex_fence, tex_win, tex_spark, tex_boss1, tex_boss2, tex_boss4;
inline uint32_t tex_potion, tex_oil, tex_nullify, tex_instructions, tex_book;
inline uint32_t tex_main, tex_font, tex_fire, tex_player, tex_enemy, tex_cursor;
inline uint32_t tex_overlay, tex_tiles;
inline uint32_t tex_items[BOOK_SLOTS];

// One chunk per sound, null when its file could not be loaded.
inline Mix_Chunk *snd_potion, *snd_hurt_spark, *snd_flames;
inline Mix_Chunk *snd_boss_die, *snd_menu_blip, *snd_book;

// The folder of the pictures and sounds: res/ of the working directory,
// but for the browser's build, which keeps them apart from the saves.
inline std::string asset_folder = "res/";

// Where a picture or sound lies.
inline std::string asset_path(const char *file)
{
    return asset_folder + file;
}

struct PictureAsset {
    const char *file;  // under res/
    uint32_t *texture;
    int width, height;  // pixels
    // The grid of equal cells the drawing code cuts it into (glyphs, tiles,
    // animation frames); 1 x 1 for a picture drawn whole.
    int columns, rows;
};

// In load order: the first picture that fails stops the loading there.
inline const PictureAsset PICTURE_ASSETS[] = {
    {"fence.png", &tex_fence, 128, 64, 1, 2},  // two stacked halves
    {"win.png", &tex_win, 128, 128, 1, 1},
    {"spark.png", &tex_spark, 32, 32, 1, 1},
    {"boss1.png", &tex_boss1, 128, 128, 1, 1},
    {"boss2.png", &tex_boss2, 128, 128, 1, 1},
    {"boss4.png", &tex_boss4, 128, 128, 1, 1},
    {"potion.png", &tex_potion, 32, 32, 1, 1},
    {"oil.png", &tex_oil, 32, 32, 1, 1},
    {"nullify.png", &tex_nullify, 64, 64, 1, 1},
    {"instructions.png", &tex_instructions, 640, 480, 1, 1},
    {"book.png", &tex_book, 32, 32, 1, 1},
    {"main.png", &tex_main, 640, 480, 1, 1},
    {"font.png", &tex_font, 128, 128, 16, 16},
    {"fire.png", &tex_fire, 32, 32, 1, 1},
    {"player.png", &tex_player, 256, 256, 8, 8},
    {"enemy.png", &tex_enemy, 256, 256, 8, 8},
    {"cursor.png", &tex_cursor, 32, 32, 1, 1},
    {"overlay.png", &tex_overlay, 640, 480, 1, 1},
    {"tiles.png", &tex_tiles, 256, 256, 8, 8},
    {"item1.png", &tex_items[SLOT_FIRE], 32, 32, 1, 1},
    {"item2.png", &tex_items[SLOT_SECOND_BOOK], 32, 32, 1, 1},
    {"item3.png", &tex_items[SLOT_OIL], 32, 32, 1, 1},
    {"item4.png", &tex_items[SLOT_SHIELD], 32, 32, 1, 1},
    {"item5.png", &tex_items[SLOT_FIFTH_BOOK], 32, 32, 1, 1},
};

struct SoundAsset {
    const char *file;  // under res/
    Mix_Chunk **chunk;
    // Played looping: its end must run into its start without a click.
    bool loops;
};

// In load order.
inline const SoundAsset SOUND_ASSETS[] = {
    {"snd_potion.wav", &snd_potion, false},
    {"snd_hurt_spark.wav", &snd_hurt_spark, false},
    {"snd_flames.wav", &snd_flames, true},
    {"snd_boss_die.wav", &snd_boss_die, false},
    {"snd_menu_blip.wav", &snd_menu_blip, false},
    {"snd_book.wav", &snd_book, false},
};
