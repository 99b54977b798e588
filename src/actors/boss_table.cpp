// What makes each boss: one row per kind, in the order they act.
#include "actors/boss.h"

#include "media/textures.h"

// The first boss rests, then fires a salvo of aimed sparks.
static const GunnerStep BOSS1_CYCLE[] = {
    {4.0f, false, false},  // resting
    {3.0f, true, false},   // firing
};

// The third boss pauses, fires a salvo, rests, then calls down lightning.
static const GunnerStep BOSS4_CYCLE[] = {
    {1.0f, false, false},  // pause
    {3.0f, true, false},   // firing
    {4.0f, false, false},  // resting
    {4.0f, false, true},   // lightning
};

// picture; contact radius, damage, protection; cast and burning shot
// damage; health bar; dead state; books and where they fall; gunner cycle;
// wanders; drawn over the fence; act, draw_extra, draw_unseen.
const BossKind boss_kinds[BOSS_KIND_COUNT] = {
    // The gunner.
    {&tex_boss1, 40.0f, 0.3f, 0.4f, 0.00008f, 0.000008f, true, BOSS1_DEAD,
     {book_kind(SLOT_OIL), 0}, BOOKS_BESIDE, BOSS1_CYCLE, 2, false, false, nullptr, nullptr,
     nullptr},
    // The wanderer, bouncing off the walls.
    {&tex_boss2, 48.0f, 0.1f, 1.0f, 0.000008f, 0.000008f, true, BOSS2_DEAD,
     {book_kind(SLOT_SHIELD), 0}, BOOKS_ROOM_MIDDLE, nullptr, 0, true, false, wander, nullptr,
     nullptr},
    // The gunner with lightning; harmless to touch, drawn over the fence.
    {&tex_boss4, 0.0f, 0.0f, 0.0f, 0.000008f, 0.000008f, true, BOSS4_DEAD,
     {book_kind(SLOT_SECOND_BOOK), book_kind(SLOT_FIFTH_BOOK)}, BOOKS_BESIDE, BOSS4_CYCLE, 4,
     false, true, nullptr, draw_lightning, roll_lightning},
};

void update_boss1(void) { update_boss(BOSS1_KIND); }
void draw_boss1(void) { draw_boss(BOSS1_KIND); }
void update_boss2(void) { update_boss(BOSS2_KIND); }
void draw_boss2(void) { draw_boss(BOSS2_KIND); }
void update_boss4(void) { update_boss(BOSS4_KIND); }
void draw_boss4(void) { draw_boss(BOSS4_KIND); }
