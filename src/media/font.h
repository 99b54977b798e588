// The 8 x 8 bitmap font.
#pragma once
#include <cstdint>

extern const char GLYPH_CHARS[];
// Has 256 entries, as many as an unsigned char has values.
extern int32_t glyph_table[256];

void init_glyph_table(void);
void draw_text(const char *text, int x, int y, float r, float g, float b, float a);
