// The three bosses and the pieces they share: shot damage, aimed sparks,
// book drops and the health bar.
#pragma once
#include "core/world.h"

const int BOSS1_DEAD = 3;
const int BOSS2_DEAD = 3;
const int BOSS4_DEAD = 4;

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

// The lightning is drawn as five bolts, each moved by an offset taken from
// the game's generator in the draw. The draw and a frame run without a
// window both take them here, so both keep the generator in step; false
// (and nothing taken) when no lightning shows.
const int BOLT_COUNT = 5;
struct BoltOffsets {
    float x[BOLT_COUNT], y[BOLT_COUNT];
};
bool roll_boss4_bolts(BoltOffsets &bolts);
