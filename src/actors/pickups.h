// Potions and books lying on the floor, and the inventory they fill.
#pragma once
#include "core/world.h"

void spawn_pickup(Pickup p);
void collect_pickup(const Pickup &p);
void draw_pickups(void);
