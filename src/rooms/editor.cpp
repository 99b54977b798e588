#include "rooms/editor.h"

#include <GL/gl.h>

#include "core/session.h"
#include "media/draw.h"
#include "media/textures.h"
#include "rooms/room.h"


// Decor paints from the second half of the tile atlas.
const uint32_t DECOR_TILE_OFFSET = 32;

// Palette swatches in the status strip, one per mouse button.
const int PALETTE_TOP = 432;
const int GROUND_SWATCH_X = 16;
const int DECOR_SWATCH_X = 56;
const int SOLID_SWATCH_X = 96;

void paint_cell(void)
{
    if (!editor_on)
        return;
    // Window coordinates only: while the view scrolls this still addresses
    // current_room as if it were not shifted.
    int c = input.mouse_x / TILE_SIZE;
    int r = input.mouse_y / TILE_SIZE;
    uint8_t *layer;
    uint32_t value;
    if (input.mouse_left) {
        layer = current_room.ground;
        value = (uint32_t)editor_tile;
    } else if (input.mouse_right) {
        layer = current_room.decor;
        value = (uint32_t)editor_tile + DECOR_TILE_OFFSET;
    } else if (input.mouse_middle) {
        layer = current_room.solid;
        value = (uint32_t)editor_tile;
    } else {
        return;
    }
    if (c < 0 || c >= ROOM_COLS || r < 0 || r >= ROOM_ROWS)
        return;
    layer[r * ROOM_COLS + c] = (uint8_t)(value & 0xFFu);
}

void draw_editor_palette(void)
{
    int decor_tile = (int)((uint32_t)editor_tile + DECOR_TILE_OFFSET);

    glBindTexture(GL_TEXTURE_2D, tex_tiles);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    draw_tile(editor_tile, GROUND_SWATCH_X, PALETTE_TOP);
    glEnd();

    // White behind the decor swatch, so its transparent parts show.
    float l = (float)DECOR_SWATCH_X, r = (float)(DECOR_SWATCH_X + TILE_SIZE);
    float t = (float)PALETTE_TOP, b = (float)(PALETTE_TOP + TILE_SIZE);
    bind_untextured();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(l, t);
    glVertex2f(r, t);
    glVertex2f(r, b);
    glVertex2f(l, b);
    glEnd();

    glBindTexture(GL_TEXTURE_2D, tex_tiles);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    draw_tile(decor_tile, DECOR_SWATCH_X, PALETTE_TOP);
    glEnd();

    // A red square when the middle button makes cells solid.
    bind_untextured();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    draw_tile_outline(editor_tile, SOLID_SWATCH_X, PALETTE_TOP);
    glEnd();
}
