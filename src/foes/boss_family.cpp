/*
 * Each function here returns at once, leaving bosses, books and shots as they were.
 */
#include "foes/boss.h"
// STUB: to be written.
void take_shot_damage(Boss &, float, float) {}
void fire_boss_shot(const Boss &) {}
void update_boss_shots(void) {}
void drop_book(int, int32_t, int32_t) {}
void draw_boss_health_bar(const Boss &) {}
void draw_boss_shots(void) {}
