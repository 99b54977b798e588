#include "screens/warm_up.h"

#include <GL/gl.h>

#include "media/draw.h"
#include "media/font.h"
#include "media/frame_check.h"
#include "media/textures.h"
#include "media/video.h"
#include "screens/play_screen.h"
#include "screens/room_cache.h"

// Ground tiles unblended from the atlas, a decor tile blended over them.
static void warm_room(void)
{
    static Room sample;
    sample.ground[0] = 1;
    sample.decor[1] = 1;
    draw_room(sample);
}

static void warm_sprite(void)
{
    draw_image(tex_items[0], 0, 32, 0, 32);
}

// A flame as the shots draw it, its alpha given with each vertex.
static void warm_flame(void)
{
    glBindTexture(GL_TEXTURE_2D, tex_fire);
    glBegin(GL_QUADS);
    emit_faded_quad(0.0f, 32.0f, 0.0f, 32.0f, 0.5f);
    glEnd();
}

static void warm_text(void)
{
    draw_text("0", 0, 0, 1.0f, 1.0f, 1.0f, 0.5f);
}

// The health bar alone, and followed by the selected slot: with the same
// texture bound Mesa sends the two as one draw, which llvmpipe builds apart.
static void warm_bar_and_slot(void)
{
    draw_health_bar();
    draw_rect(0, 4, 0, 4, 1.0f, 1.0f, 1.0f, 0.5f);
}

// A batch that ends with no vertex (no oil on the ground, a room layer
// with no tile) still picks a program in a browser's GL, one of its own:
// made the first time in play, it held up the first frame with oil drawn
// and the first scroll over an empty layer. With the test on, and off as
// for the opaque ground.
static void warm_empty_batch(void)
{
    glBegin(GL_QUADS);
    glEnd();
    begin_unblended();
    glBegin(GL_QUADS);
    glEnd();
    end_unblended();
}

static void (*const KINDS[])(void) = {
    warm_room, warm_sprite, warm_flame, warm_text, draw_health_bar, warm_bar_and_slot,
    warm_room_copy, warm_empty_batch,
};
const int KIND_COUNT = (int)(sizeof KINDS / sizeof KINDS[0]);

// How far the warm-up has come, in the context it was counted in.
static int warmed_context = -1;
static int next_kind;  // -1: the context's first menu frame, drawn as it was

bool warm_up_finished(void)
{
    return plain_drawing || (warmed_context == gl_context_serial && next_kind >= KIND_COUNT);
}

void warm_up_next_kind(void)
{
    if (warmed_context != gl_context_serial) {
        warmed_context = gl_context_serial;
        next_kind = -1;
    }
    if (warm_up_finished())
        return;
    if (next_kind >= 0) {
        // As the play screen draws them.
        skip_transparent_texels(true);
        KINDS[next_kind]();
        skip_transparent_texels(false);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    next_kind++;
}
