#include "actors/boss.h"

#include <GL/gl.h>

#include <cmath>

#include "actors/pickups.h"
#include "media/draw.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "rooms/room.h"

// Player fire hurts a boss anywhere within this distance of its centre.
static const float BOSS_SHOT_REACH = 80.0f;
// Damage figures are health lost on a scale where full health is 10000,
// shown no more often than every tenth of a second.
static const float FIGURE_SCALE = 10000.0f;
static const float FIGURE_INTERVAL = 0.1f;

static const float BOSS_SHOT_INTERVAL = 0.1f;
static const float BOSS_SHOT_SPEED = 5.0f;
static const float BOSS_SHOT_LIFE = 1.0f;
static const float BOSS_SHOT_HALF_SIZE = 16.0f;

static const int BAR_LEFT = 20;
static const int BAR_TOP = 10;
static const int BAR_WIDTH = 600;
static const int BAR_HEIGHT = 10;

// Books dropped beside the boss: this far right of its centre, one under
// the other; or near the middle of its room.
static const int32_t BOOK_OFFSET_X = 200;
static const int32_t BOOK_SPACING_Y = 30;
static const int32_t BOOK_ROOM_X = 320;
static const int32_t BOOK_ROOM_Y = 240;

void build_boss(int kind, const ObjectRecord &r, int32_t i)
{
    Boss &b = bosses[kind];
    b.object_index = i;
    b.x = (float)r.x;
    b.y = (float)r.y;
    b.w = BOSS_SIZE;
    b.h = BOSS_SIZE;
    b.health = r.health;
    b.state_timer = 0.0f;
    b.number_timer = 0.0f;
    b.shown_health = b.health;
    b.state = r.extra[0];
    b.lightning = false;
    if (boss_kinds[kind].wanders) {
        b.dir_x = 1.0f;
        b.dir_y = 1.0f;
    }
}

bool boss_books_owned(int kind)
{
    for (int book : boss_kinds[kind].books)
        if (book != 0 && inventory.books[book_slot(book)].owned == 0)
            return false;
    return true;
}

static void die(const BossKind &k, Boss &b)
{
    int32_t x, y;
    if (k.book_place == BOOKS_BESIDE) {
        x = float_to_int(b.x + b.w / 2.0f) + BOOK_OFFSET_X;
        y = float_to_int(b.y + b.h / 2.0f);
    } else {
        RoomCoord room = room_of(b.x, b.y);
        x = room.x * ROOM_WIDTH + BOOK_ROOM_X;
        y = room.y * ROOM_HEIGHT + BOOK_ROOM_Y;
    }
    for (int n = 0; n < BOSS_MAX_BOOKS; n++)
        if (k.books[n] != 0)
            drop_book(k.books[n], x, y + n * BOOK_SPACING_Y);
    play_sound(snd_boss_die);
    b.state = k.dead_state;
    b.lightning = false;
}

// A state outside the cycle (the dead state) does nothing.
static void walk_cycle(const BossKind &k, Boss &b)
{
    if (b.state < 0 || b.state >= k.cycle_steps)
        return;
    const GunnerStep &step = k.cycle[b.state];
    if (step.lightning)
        b.lightning = true;
    if (step.fires && b.attack_timer == 0.0f) {
        fire_boss_shot(b);
        b.attack_timer = BOSS_SHOT_INTERVAL;
    }
    if (b.state_timer == 0.0f) {
        if (step.lightning)
            b.lightning = false;
        b.state = (b.state + 1) % k.cycle_steps;
        b.state_timer = k.cycle[b.state].seconds;
    }
}

void update_boss(int kind)
{
    const BossKind &k = boss_kinds[kind];
    Boss &b = bosses[kind];
    // Each gunner moves the sparks in its own update, so with two in one
    // room they fly at twice the pace.
    if (k.cycle != nullptr)
        update_boss_shots();

    count_down(b.number_timer);
    count_down(b.attack_timer);
    count_down(b.state_timer);

    if (b.state != k.dead_state) {
        // Death is noticed before this update's damage, so the boss goes
        // down one update after its health reached 0.
        if (b.health == 0.0f)
            die(k, b);
        take_shot_damage(b, k.cast_damage, k.burning_damage);
    }

    if (k.cycle != nullptr)
        walk_cycle(k, b);
    if (k.act != nullptr)
        k.act(b);
}

void draw_boss(int kind)
{
    const BossKind &k = boss_kinds[kind];
    const Boss &b = bosses[kind];
    if (b.health == 0.0f)
        return;
    draw_image(*k.picture, float_to_int(b.x), float_to_int(b.x + b.w), float_to_int(b.y),
               float_to_int(b.y + b.h));
    if (k.health_bar)
        draw_boss_health_bar(b);
    if (k.draw_extra != nullptr)
        k.draw_extra(b);
}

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
