// The play screen: the room, the entities, the status strip.
#pragma once
#include "world/room.h"

int play_draw(void);
void draw_room(const Room &r);
void draw_health_bar(void);
void draw_inventory(void);

// What play_draw takes from the game's generator, without drawing: a frame
// run without a window calls it in place of play_draw, so the simulation
// stays the one the player sees.
void play_draw_rolls(void);
