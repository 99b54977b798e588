#include "screens/warm_up.h"

#include <GL/gl.h>

#include "media/asset_manifest.h"
#include "media/frame_check.h"
#include "media/video.h"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Each kind is a 4 x 4 pixel quad in the picture's corner.
const float WARM_SIZE = 4.0f;

// The quads are sent as vertex arrays, not with glBegin: Mesa gathers
// glBegin's vertices in a buffer that carries on from frame to frame, and
// where it fills up changes how later quads are filled (see room_cache),
// so the warm-up leaves that buffer as it was.
static void draw_warm_quad(bool textured)
{
    static const float corners[4][4] = {
        // x, y, s, t: as glBegin lays a vertex out, the position first
        {0.0f, 0.0f, 0.0f, 0.0f},
        {WARM_SIZE, 0.0f, 1.0f, 0.0f},
        {WARM_SIZE, WARM_SIZE, 1.0f, 1.0f},
        {0.0f, WARM_SIZE, 0.0f, 1.0f},
    };
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof corners[0], &corners[0][0]);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof corners[0], &corners[0][2]);
    }
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The copies the play screen draws from (the room's, the enlarged
// picture's): RGBA, nearest sampling, a power-of-two size.
static GLuint nearest_texture(void)
{
    static GLuint texture;
    static int made_in_context = -1;
    if (made_in_context == gl_context_serial)
        return texture;
    made_in_context = gl_context_serial;
    static const unsigned char texels[4 * 4 * 4] = {0};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texture;
}

// Every picture blended, as sprites, the font and the overlay are drawn.
static void warm_pictures(void)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const PictureAsset &p : PICTURE_ASSETS) {
        glBindTexture(GL_TEXTURE_2D, *p.texture);
        draw_warm_quad(true);
    }
}

// The ground: the atlas without blending.
static void warm_ground(void)
{
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, tex_tiles);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    draw_warm_quad(true);
    glEnable(GL_BLEND);
}

// The room's copy, without blending, and the picture enlarged from its copy.
static void warm_copies(void)
{
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, nearest_texture());
    draw_warm_quad(true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    draw_warm_quad(true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
}

// Untextured quads (the health bar, the selected slot) and lines (the editor).
static void warm_plain_colour(void)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    draw_warm_quad(false);
    glColor4f(0.0f, 0.7f, 0.0f, 0.5f);
    draw_warm_quad(false);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

static void (*const KINDS[])(void) = {warm_ground, warm_pictures, warm_copies, warm_plain_colour};
const int KIND_COUNT = (int)(sizeof KINDS / sizeof KINDS[0]);

// The menu frames drawn in this context; the first is start-up's.
static int menu_frames;
static int frames_context = -1;

void warm_up_next_kind(void)
{
    if (frames_context != gl_context_serial) {
        frames_context = gl_context_serial;
        menu_frames = 0;
    }
    int kind = menu_frames++ - 1;
    if (plain_drawing || kind < 0 || kind >= KIND_COUNT)
        return;
    KINDS[kind]();
    glClear(GL_COLOR_BUFFER_BIT);
}
