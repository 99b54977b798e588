/*
 * Draws strings as textured 8 by 8 quads from a sheet of 16 by 16 glyph cells. init_glyph_table
 * has to run before draw_text, which looks every byte up in the table it fills.
 */
#include "render/font.h"

#include <GL/gl.h>

#include "app/textures.h"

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
        // The index runs along the rows of the sheet: '0' is 26, so column 10 and row 1, giving s0
        // 0.625 and t0 0.0625.
        float s0 = (float)(g_index % 16) * cell;
        float t0 = (float)(g_index / 16) * cell;
        float s1 = s0 + cell, t1 = t0 + cell;
        float l = (float)x, rt = (float)(x + 8), tp = (float)y, bt = (float)(y + 8);
        glTexCoord2f(s0, t0);
        glVertex2f(l, tp);
        glTexCoord2f(s1, t0);
        glVertex2f(rt, tp);
        glTexCoord2f(s1, t1);
        glVertex2f(rt, bt);
        glTexCoord2f(s0, t1);
        glVertex2f(l, bt);
        x += 8;
    }
    glEnd();
}
