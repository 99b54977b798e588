/*
 * Draws text in 8-pixel cells from a 16 x 16 glyph atlas, finding each character's cell through
 * glyph_table. init_glyph_table must run first, as until then every character maps to cell 0.
 */
#include "media/font.h"

#include <GL/gl.h>

#include "media/draw.h"
#include "media/textures.h"

const char GLYPH_CHARS[] = "abcdefghijklmnopqrstuvwxyz0123456789 ";
int32_t glyph_table[256];

void init_glyph_table(void)
{
    for (int i = 0; GLYPH_CHARS[i] != '\0'; i++)
        glyph_table[(unsigned char)GLYPH_CHARS[i]] = i;
}

void draw_text(const char *text, int x, int y, float r, float g, float b, float a)
{
    const float cell = 0.0625f;
    glBindTexture(GL_TEXTURE_2D, tex_font);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    for (const unsigned char *c = (const unsigned char *)text; *c != '\0'; c++) {
        int g_index = glyph_table[*c];
        // The character '0' has index 26, so column 10 of row 1: s0 = 0.625, t0 = 0.0625.
        float s0 = (float)(g_index % 16) * cell;
        float t0 = (float)(g_index / 16) * cell;
        emit_quad_part((float)x, (float)(x + 8), (float)y, (float)(y + 8), s0, s0 + cell, t0,
                       t0 + cell);
        x += 8;
    }
    glEnd();
}
