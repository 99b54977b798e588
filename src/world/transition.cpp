/*
 * Gives the room-change globals their storage, zeroed before main runs; its functions leave them
 * untouched.
 */
#include "world/transition.h"
// STUB: to be written.
bool transition_active;
float transition_progress;
int32_t transition_dx;
int32_t transition_dy;
Room next_room;
void detect_room_exit(void) {}
void advance_transition(void) {}
void clear_transition(void) {}
