/*
 * Turns rectangles, sprites, tiles and outlines into immediate-mode OpenGL vertices. draw_image,
 * draw_image_part and draw_rect set their own binding and colour and open their own batch, so they
 * must not be called between a glBegin and its glEnd. The alpha-test switches at the end share one
 * flag, which lets an unblended stretch put back the state it found.
 */
#include "media/draw.h"
#include "media/frame_check.h"
#include "media/textures.h"

#include <GL/gl.h>

void emit_quad_part(float x0, float x1, float y0, float y1, float s0, float s1, float t0, float t1)
{
    // glVertex2f takes the texture coordinate current at that moment, so each glTexCoord2f must
    // come first. The corners run round the rectangle from the top left, as GL_QUADS needs.
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
}

void emit_quad(float x0, float x1, float y0, float y1)
{
    emit_quad_part(x0, x1, y0, y1, 0.0f, 1.0f, 0.0f, 1.0f);
}

void emit_faded_quad(float x0, float x1, float y0, float y1, float alpha)
{
    const float corners[4][4] = {
        {x0, y0, 0.0f, 0.0f}, {x1, y0, 1.0f, 0.0f}, {x1, y1, 1.0f, 1.0f}, {x0, y1, 0.0f, 1.0f}};
    for (const auto &c : corners) {
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        glTexCoord2f(c[2], c[3]);
        glVertex2f(c[0], c[1]);
    }
}

void draw_image(uint32_t texture, int x0, int x1, int y0, int y1)
{
    draw_image_part(texture, x0, x1, y0, y1, 0.0f, 1.0f, 0.0f, 1.0f);
}

void draw_image_part(uint32_t texture, int x0, int x1, int y0, int y1,
                     float s0, float s1, float t0, float t1)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    emit_quad_part((float)x0, (float)x1, (float)y0, (float)y1, s0, s1, t0, t1);
    glEnd();
}

void draw_rect(int x0, int x1, int y0, int y1, float r, float g, float b, float a)
{
    bind_untextured();
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2f((float)x0, (float)y0);
    glVertex2f((float)x1, (float)y0);
    glVertex2f((float)x1, (float)y1);
    glVertex2f((float)x0, (float)y1);
    glEnd();
}

int draw_tile(int tile, int x, int y)
{
    if (tile == 0)
        return 0;
    // Tiles are 32 pixels of a 256-pixel atlas, 8 to a row.
    float s0 = (float)((tile % 8) * 32) * (1.0f / 256.0f);
    // Tile 10 is column 2 of row 1: s0 = 64 / 256 = 0.25 and t0 = 32 / 256 = 0.125.
    float t0 = (float)((tile / 8) * 32) * (1.0f / 256.0f);
    emit_quad_part((float)x, (float)(x + 32), (float)y, (float)(y + 32), s0, s0 + 0.125f, t0,
                   t0 + 0.125f);
    return 0;
}

int draw_tile_outline(int flag, int x, int y)
{
    if (flag == 0)
        return 0;
    // Eight vertices make four separate sides, so the caller's batch must be GL_LINES.
    float l = (float)x, r = (float)(x + 32), t = (float)y, b = (float)(y + 32);
    glVertex2f(l, t);
    glVertex2f(r, t);
    glVertex2f(r, t);
    glVertex2f(r, b);
    glVertex2f(r, b);
    glVertex2f(l, b);
    glVertex2f(l, b);
    glVertex2f(l, t);
    return 0;
}

static bool skipping_transparent;

void skip_transparent_texels(bool on)
{
    // Stores what was really switched on, not what was asked for, so that end_unblended does not
    // turn the test on under plain_drawing.
    skipping_transparent = on && !plain_drawing;
    if (skipping_transparent)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
}

void begin_unblended(void)
{
    glDisable(GL_BLEND);
    if (skipping_transparent)
        glDisable(GL_ALPHA_TEST);
}

void end_unblended(void)
{
    glEnable(GL_BLEND);
    if (skipping_transparent)
        glEnable(GL_ALPHA_TEST);
}
