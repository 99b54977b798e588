// The room editor that runs over the game: paint cells with the mouse.
#pragma once
#include <cstdint>

extern bool editor_on;
extern int32_t editor_tile;

void paint_cell(void);
void draw_editor_palette(void);
