// What the player holds down: the keys the simulation reads every frame and
// the mouse the editor paints with.
#pragma once
#include <cstdint>

#include "core/fields.h"

struct InputState {
    bool key_left;
    bool key_right;
    bool key_up;
    bool key_down;
    bool key_cast;
    bool key_enter;
    bool key_escape;
    int32_t mouse_x, mouse_y;
    bool mouse_left, mouse_right, mouse_middle;
};
HASHED_FIELDS(InputState, key_left, key_right, key_up, key_down, key_cast, key_enter, key_escape,
              mouse_x, mouse_y, mouse_left, mouse_right, mouse_middle)

void clear_key_flags(void);
