/*
 * Drives a boss through a timed cycle of pause, spark salvo, rest and lightning, about 12 seconds
 * in all, until its health runs out and it drops two books. The update only raises or lowers the
 * lightning flag; the draw reads it and rolls new offsets for the bolts, so drawing also advances
 * the game's random generator.
 */
#include "actors/boss.h"

#include <GL/gl.h>

#include "media/draw.h"
#include "media/sounds.h"
#include "media/textures.h"

enum {
    BOSS4_PAUSE = 0,
    BOSS4_FIRING = 1,
    BOSS4_RESTING = 2,
    BOSS4_LIGHTNING = 3,
};

static const float BOSS4_SHOT_DAMAGE = 0.000008f;
static const float BOSS4_PAUSE_SECONDS = 1.0f;
static const float BOSS4_SALVO_SECONDS = 3.0f;
static const float BOSS4_REST_SECONDS = 4.0f;
static const float BOSS4_LIGHTNING_SECONDS = 4.0f;
static const float BOSS4_SHOT_INTERVAL = 0.1f;
static const int BOSS4_FIRST_BOOK = book_kind(SLOT_SECOND_BOOK);
static const int BOSS4_SECOND_BOOK = book_kind(SLOT_FIFTH_BOOK);
static const int32_t BOOK_OFFSET_X = 200;
static const int32_t BOOK_SPACING_Y = 30;

// Bolts jitter by up to half this many pixels either way.
static const float BOLT_JITTER = 5.0f;
// Where the bolts leave the sprite, from its top-left corner.
static const float BOLT_ORIGIN_X = 64.0f;
static const float BOLT_ORIGIN_Y = 20.0f;

void update_boss4(void)
{
    // Sparks move before the state is looked at, so those in flight carry on after the boss dies,
    // and one fired below first moves on the next update.
    update_boss_shots();

    int32_t cx = float_to_int(boss4.x + boss4.w / 2.0f);
    int32_t cy = float_to_int(boss4.y + boss4.h / 2.0f);

    count_down(boss4.number_timer);
    count_down(boss4.attack_timer);
    count_down(boss4.state_timer);

    if (boss4.state != BOSS4_DEAD) {
        if (boss4.health == 0.0f) {
            drop_book(BOSS4_FIRST_BOOK, cx + BOOK_OFFSET_X, cy);
            drop_book(BOSS4_SECOND_BOOK, cx + BOOK_OFFSET_X, cy + BOOK_SPACING_Y);
            play_sound(snd_boss_die);
            boss4.state = BOSS4_DEAD;
            // The dead state matches no case in the switch below, so a flag left up here would not
            // be lowered there.
            boss4.lightning = false;
        }
        take_shot_damage(boss4, BOSS4_SHOT_DAMAGE, BOSS4_SHOT_DAMAGE);
    }

    switch (boss4.state) {
    case BOSS4_PAUSE:
        if (boss4.state_timer == 0.0f) {
            boss4.state = BOSS4_FIRING;
            boss4.state_timer = BOSS4_SALVO_SECONDS;
        }
        break;
    case BOSS4_FIRING:
        if (boss4.attack_timer == 0.0f) {
            fire_boss_shot(boss4);
            boss4.attack_timer = BOSS4_SHOT_INTERVAL;
        }
        if (boss4.state_timer == 0.0f) {
            boss4.state = BOSS4_RESTING;
            boss4.state_timer = BOSS4_REST_SECONDS;
        }
        break;
    case BOSS4_RESTING:
        if (boss4.state_timer == 0.0f) {
            boss4.state = BOSS4_LIGHTNING;
            boss4.state_timer = BOSS4_LIGHTNING_SECONDS;
        }
        break;
    case BOSS4_LIGHTNING:
        // Raised on each update spent in this state, so it first shows one update after the rest
        // ends; on the last one it is lowered again within the same update.
        boss4.lightning = true;
        if (boss4.state_timer == 0.0f) {
            boss4.lightning = false;
            boss4.state_timer = BOSS4_PAUSE_SECONDS;
            boss4.state = BOSS4_PAUSE;
        }
        break;
    default:
        break;
    }
}

static float bolt_offset(void)
{
    // A roll of 0 gives -2.5 and one of 32767 gives +2.5.
    return ((float)random15() / 32767.0f - 0.5f) * BOLT_JITTER;
}

bool roll_boss4_bolts(BoltOffsets &bolts)
{
    // Health can be 0 while the flag is still up, since death is handled one update later. On
    // false the offsets are left unfilled, so the caller must not read them.
    if (boss4.health == 0.0f || !boss4.lightning)
        return false;
    for (int i = 0; i < BOLT_COUNT; i++) {
        bolts.x[i] = bolt_offset();
        bolts.y[i] = bolt_offset();
    }
    return true;
}

void draw_boss4(void)
{
    if (boss4.health == 0.0f)
        return;
    draw_image(tex_boss4, float_to_int(boss4.x), float_to_int(boss4.x + boss4.w),
               float_to_int(boss4.y), float_to_int(boss4.y + boss4.h));
    draw_boss_health_bar(boss4);
    BoltOffsets bolts;
    if (!roll_boss4_bolts(bolts))
        return;

    float x0 = boss4.x + BOLT_ORIGIN_X;
    float y0 = boss4.y + BOLT_ORIGIN_Y;
    float x1 = player.x + player.w / 2.0f;
    float y1 = player.y + player.h / 2.0f;
    // With no texture bound the lines take the plain red set next, which stays the current colour
    // after this draw.
    glBindTexture(GL_TEXTURE_2D, 0);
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
