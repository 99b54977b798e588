// Scrolling from the current room to a neighbour.
#pragma once
#include <cstdint>

#include "rooms/room.h"

const float TRANSITION_STEP = 0.03333333f;
const float TRANSITION_WALK_SPEED = 1.5f;

void detect_room_exit(void);
void advance_transition(void);
// Forgets any transition in progress (starting or loading a game).
void clear_transition(void);
