/*
 * The enemy steps here have empty bodies, so calling them changes nothing.
 */
#include "foes/enemies.h"
// STUB: to be written.
void update_enemy(Enemy &) {}
void separate_enemies(void) {}
void move_enemies(void) {}
void push_enemies_out_of_walls(void) {}
void remove_dead_enemies(void) {}
void draw_enemy(Enemy &) {}
