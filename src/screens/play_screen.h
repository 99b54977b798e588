// The play screen: the room, the entities, the status strip.
#pragma once
#include "world/room.h"

int play_draw(void);
void draw_room(const Room &r);
void draw_health_bar(void);
void draw_inventory(void);
