#include "screens/room_cache.h"

#include <GL/gl.h>
#include <cstring>

#include "media/draw.h"
#include "media/frame_check.h"
#include "media/textures.h"
#include "media/video.h"
#include "media/view.h"
#include "rooms/editor.h"
#include "screens/play_screen.h"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// A power-of-two texture, as OpenGL 1.1 wants, holding the 640 x 416 room
// area, its rows in the order copy_game_rect gives them.
const int CACHE_TEXTURE_W = 1024;
const int CACHE_TEXTURE_H = 512;
// The room area's bottom edge in the picture's GL coordinates.
const int ROOM_AREA_BOTTOM = 64;

// Everything the copied pixels were made from.
struct RoomCacheKey {
    Room room;
    uint32_t tiles;
    int texture_loads;
    int context;
};

static GLuint cache_texture;
static RoomCacheKey cached;
static bool cache_valid;
// Whether the copy's rows run top first (copied from the off-screen picture).
static bool cache_top_first;

static RoomCacheKey key_of(const Room &r)
{
    RoomCacheKey k;
    memset(&k, 0, sizeof k);
    k.room = r;
    k.tiles = tex_tiles;
    k.texture_loads = texture_loads;
    k.context = gl_context_serial;
    return k;
}

// The texture is made in the GL context in use; after a new context its old
// name means nothing, or another texture's, and a new one is made.
static bool cache_texture_ready(void)
{
    static int made_in_context = -1;
    if (made_in_context == gl_context_serial && cache_texture != 0)
        return true;
    // Unsized RGB: a browser's GL copies its canvas, which has no alpha, only
    // into a texture without one; the copy is drawn unblended anyway.
    cache_texture = make_blank_texture(GL_RGB, GL_RGB, CACHE_TEXTURE_W, CACHE_TEXTURE_H);
    made_in_context = gl_context_serial;
    cache_valid = false;
    return cache_texture != 0;
}

// Copied on the GPU: a read-back would wait for every draw queued before it,
// which in a browser stalls the frame for as long as the GPU is behind.
static void copy_room_area(void)
{
    cache_top_first = copy_game_rect(cache_texture, 0, ROOM_AREA_BOTTOM, ROOM_WIDTH, ROOM_HEIGHT);
}

void warm_room_copy(void)
{
    if (!cache_texture_ready())
        return;
    // llvmpipe copies into a texture with a draw of its own, whose machine
    // code is built on the first copy: made here, not in the first frame of
    // play. What it copies is not kept.
    copy_room_area();
    cache_valid = false;
}

// The quads draw_room would have given: one per tile shown.
static int room_quads(const Room &r)
{
    int quads = 0;
    for (int cell = 0; cell < ROOM_CELLS; cell++)
        quads += (r.ground[cell] != 0) + (r.decor[cell] != 0);
    return quads;
}

// Mesa gathers the vertices of glBegin / glEnd in a buffer that carries on
// from frame to frame, and where it fills up decides how later quads are
// cut into draws; llvmpipe then fills some quads as two triangles instead
// of one rectangle, a level apart in a few pixels (a flame here and there).
// The copy therefore sends as many vertices as draw_room would: the tiles'
// quads but one become empty quads, which cover no pixel.
static void emit_empty_quads(int count, float x, float y)
{
    for (int i = 0; i < count; i++)
        emit_quad_part(x, x, y, y, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Each window pixel's centre falls on a texel's centre: nearest sampling
// returns that texel, and without blending the pixel becomes it exactly.
static void draw_copy(const Room &r)
{
    float x0 = (float)(r.x * ROOM_WIDTH), y0 = (float)(r.y * ROOM_HEIGHT);
    float s1 = (float)ROOM_WIDTH / (float)CACHE_TEXTURE_W;
    float t = (float)ROOM_HEIGHT / (float)CACHE_TEXTURE_H;
    // y0 is the room's top edge.
    float t_top = cache_top_first ? 0.0f : t, t_bottom = cache_top_first ? t : 0.0f;
    begin_unblended();
    glBindTexture(GL_TEXTURE_2D, cache_texture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    emit_quad_part(x0, x0 + (float)ROOM_WIDTH, y0, y0 + (float)ROOM_HEIGHT, 0.0f, s1, t_top, t_bottom);
    emit_empty_quads(room_quads(r) - 1, x0, y0);
    glEnd();
    end_unblended();
}

void draw_room_cached(const Room &r)
{
    // The editor draws its marks over the tiles: such a frame is not copied
    // (the key notices the tiles it changes).
    if (plain_drawing || editor_on || !cache_texture_ready()) {
        draw_room(r);
        return;
    }
    RoomCacheKey key = key_of(r);
    if (cache_valid && memcmp(&key, &cached, sizeof key) == 0) {
        draw_copy(r);
        return;
    }
    draw_room(r);
    copy_room_area();
    memcpy(&cached, &key, sizeof key);
    cache_valid = true;
}
