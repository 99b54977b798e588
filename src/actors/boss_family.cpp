#include "actors/boss.h"

#include <GL/gl.h>

#include <cmath>

#include "actors/pickups.h"
#include "media/draw.h"
#include "media/textures.h"
#include "world/room.h"

// Player fire hurts a boss anywhere within this distance of its centre.
static const float BOSS_SHOT_REACH = 80.0f;
// Damage figures are health lost on a scale where full health is 10000,
// shown no more often than every tenth of a second.
static const float FIGURE_SCALE = 10000.0f;
static const float FIGURE_INTERVAL = 0.1f;

static const float BOSS_SHOT_SPEED = 5.0f;
static const float BOSS_SHOT_LIFE = 1.0f;
static const float BOSS_SHOT_HALF_SIZE = 16.0f;

static const int BAR_LEFT = 20;
static const int BAR_TOP = 10;
static const int BAR_WIDTH = 600;
static const int BAR_HEIGHT = 10;

void take_shot_damage(Boss &b, float cast_damage, float burning_damage)
{
    int32_t cx = float_to_int(b.x + b.w / 2.0f);
    int32_t cy = float_to_int(b.y + b.h / 2.0f);
    for (size_t i = 0; i < shots.size(); i++) {
        const Shot &s = shots[i];
        float dx = s.x - (float)cx;
        float dy = s.y - (float)cy;
        if (!(std::sqrt(dx * dx + dy * dy) < BOSS_SHOT_REACH))
            continue;
        b.health -= s.burning ? burning_damage : cast_damage;
        if (b.health < 0.0f)
            b.health = 0.0f;
        if (b.number_timer == 0.0f) {
            add_damage_number((float)cx, b.y,
                              float_to_int((b.shown_health - b.health) * FIGURE_SCALE));
            b.shown_health = b.health;
            b.number_timer = FIGURE_INTERVAL;
        }
    }
}

void fire_boss_shot(const Boss &b)
{
    // The muzzle is on the sprite's right edge; the aim is the player's corner.
    float ox = b.x + BOSS_SIZE;
    float oy = b.y + 60.0f;
    float dx = player.x - ox;
    float dy = player.y - oy;
    float l = std::sqrt(dx * dx + dy * dy);
    if (l != 0.0f) {
        dx /= l;
        dy /= l;
    }
    BossShot s;
    s.x = ox;
    s.y = oy;
    s.vx = BOSS_SHOT_SPEED * dx;
    s.vy = BOSS_SHOT_SPEED * dy;
    s.life = BOSS_SHOT_LIFE;
    boss_shots.push_back(s);
}

void update_boss_shots(void)
{
    for (size_t i = 0; i < boss_shots.size(); i++) {
        BossShot &s = boss_shots[i];
        s.x += s.vx;
        s.y += s.vy;
        s.life -= FRAME_DT;
        if (s.life < 0.0f)
            remove_swap_last(boss_shots, i);
    }
}

void drop_book(int kind, int32_t x, int32_t y)
{
    if (!is_book_kind(kind))
        return;
    Pickup p;
    p.texture = tex_items[book_slot(kind)];
    p.x = (float)x;
    p.y = (float)y;
    p.w = PICKUP_SIZE;
    p.h = PICKUP_SIZE;
    p.kind = kind;
    spawn_pickup(p);
}

void draw_boss_health_bar(const Boss &b)
{
    // World coordinates: the bar sits at the top of the boss's own room.
    RoomCoord room = room_of(b.x, b.y);
    int left = room.x * ROOM_WIDTH + BAR_LEFT;
    int top = room.y * ROOM_HEIGHT + BAR_TOP;
    draw_rect(left, left + BAR_WIDTH, top, top + BAR_HEIGHT, 0.4f, 0.0f, 0.0f, 1.0f);
    int right = float_to_int((float)left + (float)BAR_WIDTH * b.health);
    draw_rect(left, right, top, top + BAR_HEIGHT, 1.0f, 0.0f, 0.0f, 1.0f);
}

void draw_boss_shots(void)
{
    glBindTexture(GL_TEXTURE_2D, tex_spark);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < boss_shots.size(); i++) {
        const BossShot &s = boss_shots[i];
        float r = BOSS_SHOT_HALF_SIZE;
        emit_quad(s.x - r, s.x + r, s.y - r, s.y + r);
    }
    glEnd();
}
