#include "play/pickups.h"
// STUB: to be written.
void spawn_pickup(Pickup) {}
void collect_pickup(const Pickup &) {}
void draw_pickups(void) {}
