#include "world/editor.h"
// STUB: to be written.
bool editor_on;
int32_t editor_tile = 1;
void paint_cell(void) {}
void draw_editor_palette(void) {}
