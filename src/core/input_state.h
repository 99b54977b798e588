// What the player holds down: the keys the simulation reads every frame and
// the mouse the editor paints with.
#pragma once
#include <cstdint>

#include "core/fields.h"

#define INPUT_STATE_FIELDS(F)                                                 \
    F(bool, key_left)                                                         \
    F(bool, key_right)                                                        \
    F(bool, key_up)                                                           \
    F(bool, key_down)                                                         \
    F(bool, key_cast)                                                         \
    F(bool, key_enter)                                                        \
    F(bool, key_escape)                                                       \
    F(int32_t, mouse_x) F(int32_t, mouse_y)                                   \
    F(bool, mouse_left) F(bool, mouse_right) F(bool, mouse_middle)
RECORD_FROM_FIELDS(InputState, INPUT_STATE_FIELDS)

void clear_key_flags(void);
