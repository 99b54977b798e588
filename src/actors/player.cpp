#include "actors/player.h"

#include <cmath>

#include "actors/boss.h"
#include "actors/pickups.h"
#include "actors/shots.h"
#include "core/session.h"
#include "core/world.h"
#include "media/draw.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "world/transition.h"

// Anything whose centre comes this close to the player's edge reaches it.
static const float SHOT_RADIUS = 16.0f;
// Half the width of a boss sprite: the offset from its corner to its centre.
static const float BOSS_HALF = BOSS_SIZE / 2.0f;
// The sprite on whole pixels, its shadow a little lower; the shield's
// picture is twice the player's size, centred on it.
static const int SPRITE_PIXELS = (int)PLAYER_SIZE;
static const int SHADOW_DROP = 2;
static const int SHIELD_MARGIN = SPRITE_PIXELS / 2;
// The lightning drains health while it lasts, and leaves no protection.
static const float LIGHTNING_DAMAGE = 0.007f;

static const float SHOT_SPEED = 5.0f;
static const float SHOT_LIFE = 0.5f;
static const float OIL_LIFE = 25.0f;
static const float OIL_FLIGHT = 0.5f;
// The oil blob with the least life is found starting from a bound that no
// blob can reach.
static const float OIL_LIFE_BOUND = 100000.0f;

// Seconds each walk frame stays on screen.
static const float WALK_FRAME_SECONDS = 0.16f;
static const int CAST_FRAME = 4;

static float centre_x(void) { return player.x + player.w * 0.5f; }
static float centre_y(void) { return player.y + player.h * 0.5f; }

static float distance(float ax, float ay, float bx, float by)
{
    float dx = ax - bx;
    float dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

static bool shot_reaches_player(float sx, float sy)
{
    return distance(centre_x(), centre_y(), sx, sy) < player.w * 0.5f + SHOT_RADIUS;
}

void harm_player(float amount, float protection)
{
    // The no-harm assist keeps every hit, its protection and its sound, but
    // not its loss.
    if (!play_options.no_harm)
        player.health -= amount;
    player.hurt_timer = protection;
}

static void hurt(float amount, float protection)
{
    harm_player(amount, protection);
    play_sound(snd_hurt_spark);
}

static bool touches_fence(void)
{
    return fence.y <= player.y + player.h && fence.y + fence.h >= player.y &&
           fence.x <= player.x + player.w && fence.x + fence.w >= player.x;
}

// Every test runs whatever the earlier ones found, so several sources can
// hurt in the same update.
static void take_harm(void)
{
    float cx = centre_x(), cy = centre_y(), radius = player.w * 0.5f;
    for (const Boss &b : bosses)
        if (b.health > 0.0f && b.lightning)
            harm_player(LIGHTNING_DAMAGE, 0.0f);
    for (int k = 0; k < BOSS_KIND_COUNT; k++) {
        const BossKind &kind = boss_kinds[k];
        const Boss &b = bosses[k];
        if (kind.contact_radius > 0.0f && b.health > 0.0f &&
            circles_overlap(cx, cy, radius, b.x + BOSS_HALF, b.y + BOSS_HALF, kind.contact_radius))
            hurt(kind.contact_damage, kind.contact_protection);
    }
    if (touches_fence())
        hurt(1.0f, 0.0f);
    // Boss shots are not used up on the player: each one on it counts.
    for (size_t i = 0; i < boss_shots.size(); i++) {
        if (shot_reaches_player(boss_shots[i].x, boss_shots[i].y))
            hurt(0.1f, 0.4f);
    }
}

static void collect_touched_pickups(void)
{
    float cx = centre_x(), cy = centre_y();
    for (size_t i = 0; i < pickups.size(); i++) {
        Pickup p = pickups[i];
        float d = distance(cx, cy, p.x + p.w * 0.5f, p.y + p.h * 0.5f);
        if (d < p.w * 0.5f + player.w * 0.5f) {
            collect_pickup(p);
            remove_swap_last(pickups, i);
        }
    }
}

static void burn_in_oil(void)
{
    for (size_t i = 0; i < shots.size(); i++) {
        const Shot &s = shots[i];
        if (!s.burning || !shot_reaches_player(s.x, s.y))
            continue;
        if (player.hurt_timer == 0.0f) {
            harm_player(0.02f, 0.2f);
            add_damage_number(player.x + player.w * 0.5f, player.y, 2);
        }
        return;
    }
}

// Spells leave from a point a little ahead of the player along its facing.
static void spell_origin(float &x, float &y)
{
    x = (player.x + player.w * 0.5f) + (float)player.face_x * (player.w / 1.5f);
    y = (player.y + player.h * 0.5f) + (float)player.face_y * (player.h / 1.5f);
}

static float facing_length(void)
{
    float fx = (float)player.face_x, fy = (float)player.face_y;
    return std::sqrt(fx * fx + fy * fy);
}

static float spread(void)
{
    return (float)random15() / 32767.0f - 0.5f;
}

static void cast_fire(void)
{
    Shot s;
    spell_origin(s.x, s.y);
    float len = facing_length();
    // Divided by the facing's length, not the sum's own, so the speed of a
    // flame wavers around 5.
    float vx = (float)player.face_x + spread() / 1.5f;
    float vy = (float)player.face_y + spread() / 1.5f;
    s.vx = vx / len * SHOT_SPEED;
    s.vy = vy / len * SHOT_SPEED;
    s.life = SHOT_LIFE;
    s.burning = false;
    s.oil_index = -1;
    shots.push_back(s);
}

static void cast_oil(void)
{
    size_t target = oil_blobs.size();
    if (oil_blobs.size() >= (size_t)OIL_BLOB_CAP) {
        // Full: the blob closest to drying up makes room (the first of equals).
        float least = OIL_LIFE_BOUND;
        target = 0;
        for (size_t i = 0; i < oil_blobs.size(); i++) {
            if (oil_blobs[i].life < least) {
                least = oil_blobs[i].life;
                target = i;
            }
        }
    }
    OilBlob b;
    spell_origin(b.x, b.y);
    float len = facing_length();
    float vx = (float)player.face_x + spread() * 0.5f;
    float vy = (float)player.face_y + spread() * 0.5f;
    b.vx = vx / len * SHOT_SPEED;
    b.vy = vy / len * SHOT_SPEED;
    b.life = OIL_LIFE;
    b.flight = OIL_FLIGHT;
    b.ignited = false;
    if (target == oil_blobs.size())
        oil_blobs.push_back(b);
    else
        oil_blobs[target] = b;
}

static void cast_spell(void)
{
    int slot = player.slot;
    if (slot < 0 || slot >= BOOK_SLOTS || inventory.books[slot].owned == 0)
        return;
    if (slot == SLOT_FIRE)
        cast_fire();
    else if (slot == SLOT_OIL)
        cast_oil();
    else if (slot == SLOT_SHIELD)
        player.shield = true;
}

void update_player(void)
{
    count_down(player.hurt_timer);
    // A timer that ran out just now lets harm through in this same update.
    if (player.hurt_timer == 0.0f && !player.shield)
        take_harm();
    collect_touched_pickups();
    if (!player.shield)
        burn_in_oil();
    player.anim_time += FRAME_DT;

    float dx = 0.0f, dy = 0.0f;
    float speed = player.speed;
    if (transition_active) {
        // Carried into the next room: the keys are ignored and the shield
        // stays as it was.
        player.face_x = transition_dx;
        player.face_y = transition_dy;
        dx = (float)transition_dx;
        dy = (float)transition_dy;
        speed = TRANSITION_WALK_SPEED;
    } else {
        player.shield = false;
        bool casting = input.key_cast;
        if (input.key_left) {
            dx = -1.0f;
            if (!casting)
                player.face_x = -1;
        } else if (input.key_right) {
            dx = 1.0f;
            if (!casting)
                player.face_x = 1;
        }
        if (input.key_up) {
            dy = -1.0f;
            if (!casting)
                player.face_y = -1;
        } else if (input.key_down) {
            dy = 1.0f;
            if (!casting)
                player.face_y = 1;
        }
        if (casting)
            cast_spell();
    }

    // While casting, the aim stays where it was when the key went down.
    if (!input.key_cast) {
        if (dx != 0.0f && dy == 0.0f)
            player.face_y = 0;
        if (dx == 0.0f && dy != 0.0f)
            player.face_x = 0;
    }

    float len = std::sqrt(dx * dx + dy * dy);
    if (len != 0.0f) {
        dx = dx / len;
        dy = dy / len;
    }
    player.vx = speed * dx;
    player.vy = speed * dy;
    player.x += player.vx;
    player.y += player.vy;
}

static void draw_flames_and_oil(void)
{
    draw_shots();
    draw_oil_in_flight();
}

void animate_player(void)
{
    if (player.vx == 0.0f && player.vy == 0.0f)
        player.anim_time = 0.0f;
    player.frame = float_to_int(player.anim_time / WALK_FRAME_SECONDS) % 4;
    if (input.key_cast)
        player.frame = CAST_FRAME;
}

void draw_player(void)
{
    // Facing down, the player's flames fly towards the viewer.
    bool in_front = player.face_y == 1;
    if (!in_front)
        draw_flames_and_oil();

    int row;
    if (player.face_x == 1)
        row = 2;
    else if (player.face_x == -1)
        row = 0;
    else if (player.face_y == -1)
        row = 1;
    else
        row = 3;

    animate_player();

    int px = float_to_int(std::floor(player.x + 0.5f));
    int py = float_to_int(std::floor(player.y + 0.5f));

    draw_image_part(tex_player, px, px + SPRITE_PIXELS, py + SHADOW_DROP,
                    py + SHADOW_DROP + SPRITE_PIXELS, 0.625f, 0.75f, 0.0f, 0.125f);
    // Blinks while protected after a hit: shown and hidden by turns of a few
    // frames, the shadow staying put.
    if (float_to_int(player.hurt_timer * 100.0f) % 2 == 0) {
        float u = (float)player.frame / 8.0f;
        float v = (float)row / 8.0f;
        draw_image_part(tex_player, px, px + SPRITE_PIXELS, py, py + SPRITE_PIXELS, u, u + 0.125f,
                        v, v + 0.125f);
    }
    if (player.shield)
        draw_image(tex_nullify, px - SHIELD_MARGIN, px + SPRITE_PIXELS + SHIELD_MARGIN,
                   py - SHIELD_MARGIN, py + SPRITE_PIXELS + SHIELD_MARGIN);

    if (in_front)
        draw_flames_and_oil();
}
