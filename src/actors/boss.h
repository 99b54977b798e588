// The bosses: one table of what makes each kind, and the behaviour they
// share (shot damage, aimed sparks, book drops, the health bar).
#pragma once
#include "core/world.h"

const int BOSS1_DEAD = 3;
const int BOSS2_DEAD = 3;
const int BOSS4_DEAD = 4;

// One state of a gunner's cycle: how long it lasts, and whether the boss
// shoots or calls down lightning meanwhile. When its time runs out the next
// state follows (after the last, the first).
struct GunnerStep {
    float seconds;
    bool fires;
    bool lightning;
};

// Where a dying boss leaves its books.
enum BookPlace {
    BOOKS_BESIDE,       // right of its centre, one under the other
    BOOKS_ROOM_MIDDLE,  // near the middle of its room, wherever it fell
};

const int BOSS_MAX_BOOKS = 2;

struct BossKind {
    const uint32_t *picture;
    // Touching it: the radius around the sprite's centre (0: harmless), the
    // health it takes and the protection that follows.
    float contact_radius;
    float contact_damage;
    float contact_protection;
    // Health a player shot within reach takes per update, cast or burning.
    float cast_damage;
    float burning_damage;
    bool health_bar;
    int32_t dead_state;
    // The book kinds it drops (0: none). A boss saved dead whose books are
    // not all owned comes back to drop them again.
    int books[BOSS_MAX_BOOKS];
    BookPlace book_place;
    // A gunner walks its cycle; any other boss acts by act alone.
    const GunnerStep *cycle;
    int32_t cycle_steps;
    // Heading (1, 1) when built, for a boss that wanders.
    bool wanders;
    // Drawn after the fence rather than before it.
    bool drawn_over_fence;
    // Its own behaviour, after the shared death and damage; may be null.
    void (*act)(Boss &b);
    // Drawn over the sprite and bar; the unseen twin changes the world as
    // the drawing does, for frames run without a window. Both may be null.
    void (*draw_extra)(const Boss &b);
    void (*draw_unseen)(const Boss &b);
};

extern const BossKind boss_kinds[BOSS_KIND_COUNT];

void update_boss(int kind);
void draw_boss(int kind);
// Builds boss `kind` from record i of the object list.
void build_boss(int kind, const ObjectRecord &r, int32_t i);
// True when every book the boss drops is owned.
bool boss_books_owned(int kind);

void take_shot_damage(Boss &b, float cast_damage, float burning_damage);
void fire_boss_shot(const Boss &b);
void update_boss_shots(void);
void drop_book(int kind, int32_t x, int32_t y);
void draw_boss_health_bar(const Boss &b);
void draw_boss_shots(void);

void update_boss1(void);
void draw_boss1(void);
void update_boss2(void);
void draw_boss2(void);
void update_boss4(void);
void draw_boss4(void);

// Each boss's own parts, named in the table.
void wander(Boss &b);
void draw_lightning(const Boss &b);
void roll_lightning(const Boss &b);

// The lightning is drawn as five bolts, each moved by an offset taken from
// the game's generator in the draw. The draw and a frame run without a
// window both take them here, so both keep the generator in step; false
// (and nothing taken) when boss b shows no lightning.
const int BOLT_COUNT = 5;
struct BoltOffsets {
    float x[BOLT_COUNT], y[BOLT_COUNT];
};
bool roll_bolts(const Boss &b, BoltOffsets &bolts);
