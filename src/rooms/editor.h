// The room editor that runs over the game: paint cells with the mouse.
#pragma once
#include <cstdint>

void paint_cell(void);
void draw_editor_palette(void);
