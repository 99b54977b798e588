#include <cmath>

#include "actors/boss.h"
#include "rooms/collision.h"

static const int BOSS2_WANDERING = 0;
static const float BOSS2_SPEED = 8.0f;
static const float BOSS2_DRIFT = 0.1f;

void wander(Boss &b)
{
    if (b.state != BOSS2_WANDERING)
        return;

    // The course drifts a little every frame, a random walk of the heading.
    int r1 = random15();
    int r2 = random15();
    b.dir_x += ((float)r1 / 32767.0f - 0.5f) * BOSS2_DRIFT;
    b.dir_y += ((float)r2 / 32767.0f - 0.5f) * BOSS2_DRIFT;
    float l = std::sqrt(b.dir_x * b.dir_x + b.dir_y * b.dir_y);
    if (l != 0.0f) {
        b.dir_x /= l;
        b.dir_y /= l;
    }

    // Each axis is tried alone from where the boss stands, so it bounces off
    // a wall like a ball and can turn both ways in a corner.
    float step_x = BOSS2_SPEED * b.dir_x;
    if (box_hits_solid(b.x + step_x, b.y, BOSS_SIZE, BOSS_SIZE))
        b.dir_x = -b.dir_x;
    float step_y = BOSS2_SPEED * b.dir_y;
    if (box_hits_solid(b.x, b.y + step_y, BOSS_SIZE, BOSS_SIZE))
        b.dir_y = -b.dir_y;
    b.x += BOSS2_SPEED * b.dir_x;
    b.y += BOSS2_SPEED * b.dir_y;
}
