#include "actors/enemies.h"

#include <cmath>

#include "actors/pickups.h"
#include "actors/player.h"
#include "media/draw.h"
#include "media/textures.h"
#include "objects/save_file.h"
#include "rooms/collision.h"
#include "rooms/doors.h"
#include "rooms/room.h"
#include "rooms/transition.h"

// Contact: the enemy's radius is half its width, the player's a little more.
static const float PLAYER_CONTACT_RADIUS = 18.0f;
static const float CONTACT_DAMAGE = 0.05f;
static const float CONTACT_HURT_TIME = 0.3f;
static const int32_t CONTACT_FIGURE = 5;

// Fire: a shot within half the width plus this is on the enemy.
static const float SHOT_REACH_EXTRA = 16.0f;
static const float SHOT_DAMAGE = 0.4f;
static const float SHOT_HURT_TIME = 0.1f;
static const int32_t SHOT_FIGURE = 40;
static const float STOPPED_SHOT_LIFE = 0.4f;

// Chasing: enemies aim for a point this far short of the player's corner
// and stop once they are within STOP_DISTANCE of it.
static const float STAND_OFF = 32.0f;
static const float STOP_DISTANCE = 1.0f;

static const float CROWD_DISTANCE = 32.0f;
static const float CROWD_PUSH_DIVISOR = 128.0f;
static const float CHASE_SPEED_FACTOR = 1.5f;

static const float WALK_FRAME_SECONDS = 0.16f;
static const int POTION_CHANCE = 15;

static bool shot_is_at_rest(const Shot &s)
{
    return s.vx == 0.0f && s.vy == 0.0f;
}

void update_enemy(Enemy &e)
{
    count_down(e.hurt_timer);

    float ecx = e.x + e.w / 2.0f;
    float ecy = e.y + e.h / 2.0f;

    if (player.hurt_timer == 0.0f && !player.shield) {
        float pcx = player.x + player.w / 2.0f;
        float pcy = player.y + player.h / 2.0f;
        if (circles_overlap(ecx, ecy, e.w / 2.0f, pcx, pcy, PLAYER_CONTACT_RADIUS)) {
            harm_player(CONTACT_DAMAGE, CONTACT_HURT_TIME);
            add_damage_number(pcx, player.y, CONTACT_FIGURE);
        }
    }

    // Every shot in reach is looked at, so a whole burst is stopped at once,
    // but the cooldown lets only the first of them hurt.
    float reach = e.w / 2.0f + SHOT_REACH_EXTRA;
    for (size_t i = 0; i < shots.size(); i++) {
        Shot &s = shots[i];
        float dx = s.x - ecx;
        float dy = s.y - ecy;
        if (!(std::sqrt(dx * dx + dy * dy) < reach))
            continue;
        if (!shot_is_at_rest(s)) {
            // Cast fire splashes on the enemy and lingers; burning oil keeps
            // its tiny drift so that it goes on hurting.
            if (!s.burning) {
                s.vx = 0.0f;
                s.vy = 0.0f;
                s.life = STOPPED_SHOT_LIFE;
            }
            if (e.hurt_timer == 0.0f) {
                e.health -= SHOT_DAMAGE;
                e.hurt_timer = SHOT_HURT_TIME;
                add_damage_number(ecx, e.y, SHOT_FIGURE);
            }
        }
        if (e.health <= 0.0f)
            e.dead = 1;
    }

    // Steer for the point STAND_OFF pixels short of the player, on the
    // enemy's side, comparing top-left corners.
    float d0x = player.x - e.x;
    float d0y = player.y - e.y;
    float l0 = std::sqrt(d0x * d0x + d0y * d0y);
    if (l0 == 0.0f) {
        // Exactly on the player's corner there is no direction to take.
        e.vx = 0.0f;
        e.vy = 0.0f;
        return;
    }
    float tx = player.x - STAND_OFF * d0x / l0;
    float ty = player.y - STAND_OFF * d0y / l0;
    float dx = tx - e.x;
    float dy = ty - e.y;
    float l = std::sqrt(dx * dx + dy * dy);
    if (l < STOP_DISTANCE) {
        e.frame = 0;
        e.vx = 0.0f;
        e.vy = 0.0f;
        return;
    }
    e.anim_time += FRAME_DT;
    e.vx = dx / l;
    e.vy = dy / l;
    if (std::fabs(e.vy) < std::fabs(e.vx)) {
        e.face_x = e.vx < 0.0f ? -1 : 1;
        e.face_y = 0;
    } else {
        e.face_x = 0;
        e.face_y = e.vy < 0.0f ? -1 : 1;
    }
}

// Enemies act only while the view is still and only in the player's room;
// elsewhere they keep their state untouched.
static bool enemies_may_act(RoomCoord &player_room)
{
    if (transition_active)
        return false;
    player_room = room_of(player.x, player.y);
    return true;
}

void separate_enemies(void)
{
    RoomCoord room;
    if (!enemies_may_act(room))
        return;
    // Kept between frames so that a pass allocates nothing once warmed up.
    static std::vector<size_t> crowd;
    // Each member's centre, taken once per pass instead of once per pair.
    static std::vector<float> centre_x, centre_y;
    crowd.clear();
    centre_x.clear();
    centre_y.clear();
    for (size_t i = 0; i < enemies.size(); i++) {
        const Enemy &e = enemies[i];
        if (room_of(e.x, e.y) == room) {
            crowd.push_back(i);
            centre_x.push_back(e.x + e.w / 2.0f);
            centre_y.push_back(e.y + e.h / 2.0f);
        }
    }
    // Pushes are summed from positions that this pass does not change, so the
    // result is the same whatever the order of the enemies.
    for (size_t a = 0; a < crowd.size(); a++) {
        Enemy &e = enemies[crowd[a]];
        float cx = centre_x[a];
        float cy = centre_y[a];
        float push_x = 0.0f;
        float push_y = 0.0f;
        for (size_t b = 0; b < crowd.size(); b++) {
            if (b == a)
                continue;
            float ox = cx - centre_x[b];
            float oy = cy - centre_y[b];
            // Most pairs are far apart: a float of magnitude 32 or more squares
            // to at least 1024, so such a pair would fail the test below anyway
            // and can skip the square root (as can a NaN, which fails it too).
            if (!(std::fabs(ox) < CROWD_DISTANCE) || !(std::fabs(oy) < CROWD_DISTANCE))
                continue;
            if (std::sqrt(ox * ox + oy * oy) < CROWD_DISTANCE) {
                push_x += ox / 2.0f;
                push_y += oy / 2.0f;
            }
        }
        e.vx = (e.vx + push_x / CROWD_PUSH_DIVISOR) * CHASE_SPEED_FACTOR;
        e.vy = (e.vy + push_y / CROWD_PUSH_DIVISOR) * CHASE_SPEED_FACTOR;
    }
}

void move_enemies(void)
{
    RoomCoord room;
    if (!enemies_may_act(room))
        return;
    for (size_t i = 0; i < enemies.size(); i++) {
        Enemy &e = enemies[i];
        if (room_of(e.x, e.y) != room)
            continue;
        e.x += e.vx;
        e.y += e.vy;
    }
}

void push_enemies_out_of_walls(void)
{
    RoomCoord room;
    if (!enemies_may_act(room))
        return;
    for (size_t i = 0; i < enemies.size(); i++) {
        Enemy &e = enemies[i];
        if (room_of(e.x, e.y) != room)
            continue;
        resolve_walls(e.x, e.y, e.w, e.h);
    }
}

void remove_dead_enemies(void)
{
    for (size_t i = 0; i < enemies.size(); i++) {
        const Enemy e = enemies[i];
        if (e.dead == 0)
            continue;
        if (random15() % POTION_CHANCE == 0) {
            Pickup potion;
            potion.x = (float)float_to_int(e.x);
            potion.y = (float)float_to_int(e.y);
            potion.w = PICKUP_SIZE;
            potion.h = PICKUP_SIZE;
            potion.kind = PICKUP_POTION;
            spawn_pickup(potion);
        }
        // The record stays in the list but is never rebuilt into an enemy.
        if (object_index_valid(e.object_index))
            objects[e.object_index].alive = 0;
        remove_swap_last(enemies, i);
        if (open_doors(current_room))
            save_game();
    }
}

size_t enemies_in_player_room(void)
{
    RoomCoord here = room_of(player.x, player.y);
    size_t n = 0;
    for (const Enemy &e : enemies)
        n += room_of(e.x, e.y) == here ? 1 : 0;
    return n;
}

void animate_enemy(Enemy &e)
{
    if (e.vx == 0.0f && e.vy == 0.0f) {
        e.anim_time = 0.0f;
        e.frame = 0;
    }
    e.frame = float_to_int(e.anim_time / WALK_FRAME_SECONDS) % 4;
}

void draw_enemy(Enemy &e)
{
    int row = 0;
    if (e.face_x == 1)
        row = 2;
    else if (e.face_x == -1)
        row = 0;
    else if (e.face_y == -1)
        row = 1;
    else if (e.face_y == 1)
        row = 3;

    animate_enemy(e);

    // A hit enemy blinks: three frames shown, three hidden.
    if (float_to_int(e.hurt_timer * 100.0f) % 2 != 0)
        return;

    int left = float_to_int(std::floor(e.x + 0.5f));
    int top = float_to_int(std::floor(e.y + 0.5f));
    float s0 = (float)e.frame / 8.0f;
    float t0 = (float)row / 8.0f;
    draw_image_part(tex_enemy, left, left + 32, top, top + 32, s0, s0 + 0.125f, t0,
                    t0 + 0.125f);
}
