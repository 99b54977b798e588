/*
 * Runs a gunner boss that alternates between resting and firing aimed sparks until its health runs
 * out, then drops a book and stays dead. The update moves the sparks, runs the timers, settles
 * death and damage, then steps the state; the draw only reads the result.
 */
#include "actors/boss.h"

#include "media/draw.h"
#include "media/sounds.h"
#include "media/textures.h"

enum {
    BOSS1_RESTING = 0,
    BOSS1_FIRING = 1,
};

// Health lost per update for each shot within reach: from a full 1.0 that is about 12500
// shot-updates, and ten times as many for burning shots.
static const float BOSS1_CAST_DAMAGE = 0.00008f;
static const float BOSS1_BURNING_DAMAGE = 0.000008f;
static const float BOSS1_SALVO_SECONDS = 3.0f;
static const float BOSS1_REST_SECONDS = 4.0f;
static const float BOSS1_SHOT_INTERVAL = 0.1f;
static const int BOSS1_BOOK = book_kind(SLOT_OIL);
static const int32_t BOOK_OFFSET_X = 200;

void update_boss1(void)
{
    update_boss_shots();

    int32_t cx = float_to_int(boss1.x + boss1.w / 2.0f);
    int32_t cy = float_to_int(boss1.y + boss1.h / 2.0f);

    count_down(boss1.number_timer);
    count_down(boss1.attack_timer);
    count_down(boss1.state_timer);

    if (boss1.state != BOSS1_DEAD) {
        // Death is noticed before this update's damage, so the boss goes
        // down one update after its health reached 0.
        if (boss1.health == 0.0f) {
            drop_book(BOSS1_BOOK, cx + BOOK_OFFSET_X, cy);
            play_sound(snd_boss_die);
            boss1.state = BOSS1_DEAD;
        }
        take_shot_damage(boss1, BOSS1_CAST_DAMAGE, BOSS1_BURNING_DAMAGE);
    }

    if (boss1.state == BOSS1_RESTING) {
        if (boss1.state_timer == 0.0f) {
            boss1.state = BOSS1_FIRING;
            boss1.state_timer = BOSS1_SALVO_SECONDS;
        }
    } else if (boss1.state == BOSS1_FIRING) {
        // The interval normally runs out during the rest, so a salvo opens on the first update
        // spent in this state.
        if (boss1.attack_timer == 0.0f) {
            fire_boss_shot(boss1);
            boss1.attack_timer = BOSS1_SHOT_INTERVAL;
        }
        if (boss1.state_timer == 0.0f) {
            boss1.state = BOSS1_RESTING;
            boss1.state_timer = BOSS1_REST_SECONDS;
        }
    }
}

void draw_boss1(void)
{
    if (boss1.health == 0.0f)
        return;
    draw_image(tex_boss1, float_to_int(boss1.x), float_to_int(boss1.x + boss1.w),
               float_to_int(boss1.y), float_to_int(boss1.y + boss1.h));
    draw_boss_health_bar(boss1);
}
