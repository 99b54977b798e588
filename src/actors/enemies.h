// The small walkers that chase the player in packs.
#pragma once
#include <cstddef>

#include "core/world.h"

void update_enemy(Enemy &e);
void separate_enemies(void);
void move_enemies(void);
void push_enemies_out_of_walls(void);
void remove_dead_enemies(void);
// How many enemies stand in the player's room: the fight left there.
size_t enemies_in_player_room(void);
void draw_enemy(Enemy &e);
// The walking picture, which only drawing moves on; called by draw_enemy.
void animate_enemy(Enemy &e);
