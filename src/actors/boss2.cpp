#include "actors/boss.h"

#include <cmath>

#include "media/draw.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "world/collision.h"
#include "world/room.h"

static const int BOSS2_WANDERING = 0;

static const float BOSS2_SHOT_DAMAGE = 0.000008f;
static const float BOSS2_SPEED = 8.0f;
static const float BOSS2_DRIFT = 0.1f;
static const int BOSS2_BOOK = book_kind(SLOT_SHIELD);
// The book lands near the middle of the boss's room, wherever it fell.
static const int32_t BOOK_ROOM_X = 320;
static const int32_t BOOK_ROOM_Y = 240;

void update_boss2(void)
{
    count_down(boss2.number_timer);

    if (boss2.state != BOSS2_DEAD) {
        if (boss2.health == 0.0f) {
            RoomCoord room = room_of(boss2.x, boss2.y);
            drop_book(BOSS2_BOOK, room.x * ROOM_WIDTH + BOOK_ROOM_X,
                      room.y * ROOM_HEIGHT + BOOK_ROOM_Y);
            play_sound(snd_boss_die);
            boss2.state = BOSS2_DEAD;
        }
        take_shot_damage(boss2, BOSS2_SHOT_DAMAGE, BOSS2_SHOT_DAMAGE);
    }

    if (boss2.state != BOSS2_WANDERING)
        return;

    // The course drifts a little every frame, a random walk of the heading.
    int r1 = random15();
    int r2 = random15();
    boss2.dir_x += ((float)r1 / 32767.0f - 0.5f) * BOSS2_DRIFT;
    boss2.dir_y += ((float)r2 / 32767.0f - 0.5f) * BOSS2_DRIFT;
    float l = std::sqrt(boss2.dir_x * boss2.dir_x + boss2.dir_y * boss2.dir_y);
    if (l != 0.0f) {
        boss2.dir_x /= l;
        boss2.dir_y /= l;
    }

    // Each axis is tried alone from where the boss stands, so it bounces off
    // a wall like a ball and can turn both ways in a corner.
    float step_x = BOSS2_SPEED * boss2.dir_x;
    if (box_hits_solid(boss2.x + step_x, boss2.y, BOSS_SIZE, BOSS_SIZE))
        boss2.dir_x = -boss2.dir_x;
    float step_y = BOSS2_SPEED * boss2.dir_y;
    if (box_hits_solid(boss2.x, boss2.y + step_y, BOSS_SIZE, BOSS_SIZE))
        boss2.dir_y = -boss2.dir_y;
    boss2.x += BOSS2_SPEED * boss2.dir_x;
    boss2.y += BOSS2_SPEED * boss2.dir_y;
}

void draw_boss2(void)
{
    if (boss2.health == 0.0f)
        return;
    draw_image(tex_boss2, float_to_int(boss2.x), float_to_int(boss2.x + boss2.w),
               float_to_int(boss2.y), float_to_int(boss2.y + boss2.h));
    draw_boss_health_bar(boss2);
}
