// Every picture the game draws, as an OpenGL texture name.
#pragma once
#include <cstdint>

const int ITEM_COUNT = 5;

extern uint32_t tex_fence, tex_win, tex_spark, tex_boss1, tex_boss2, tex_boss4;
extern uint32_t tex_potion, tex_oil, tex_nullify, tex_instructions, tex_book;
extern uint32_t tex_main, tex_font, tex_fire, tex_player, tex_enemy, tex_cursor;
extern uint32_t tex_overlay, tex_tiles;
extern uint32_t tex_items[ITEM_COUNT];

int load_texture(const char *path, uint32_t &texture);
int load_textures(void);
