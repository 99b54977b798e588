#include <GL/gl.h>

#include "actors/boss.h"
#include "media/textures.h"

// Bolts jitter by up to half this many pixels either way.
static const float BOLT_JITTER = 5.0f;
// Where the bolts leave the sprite, from its top-left corner.
static const float BOLT_ORIGIN_X = 64.0f;
static const float BOLT_ORIGIN_Y = 20.0f;

static float bolt_offset(void)
{
    return ((float)random15() / 32767.0f - 0.5f) * BOLT_JITTER;
}

bool roll_bolts(const Boss &b, BoltOffsets &bolts)
{
    if (b.health == 0.0f || !b.lightning)
        return false;
    for (int i = 0; i < BOLT_COUNT; i++) {
        bolts.x[i] = bolt_offset();
        bolts.y[i] = bolt_offset();
    }
    return true;
}

void roll_lightning(const Boss &b)
{
    BoltOffsets bolts;
    roll_bolts(b, bolts);
}

void draw_lightning(const Boss &b)
{
    BoltOffsets bolts;
    if (!roll_bolts(b, bolts))
        return;

    float x0 = b.x + BOLT_ORIGIN_X;
    float y0 = b.y + BOLT_ORIGIN_Y;
    float x1 = player.x + player.w / 2.0f;
    float y1 = player.y + player.h / 2.0f;
    bind_untextured();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    // Each bolt is the same straight line moved as a whole, so the five
    // flicker side by side from frame to frame.
    for (int i = 0; i < BOLT_COUNT; i++) {
        glVertex2f(x0 + bolts.x[i], y0 + bolts.y[i]);
        glVertex2f(x1 + bolts.x[i], y1 + bolts.y[i]);
    }
    glEnd();
}
