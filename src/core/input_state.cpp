/*
 * Releases all the keys the simulation reads, leaving the mouse position and buttons as they were.
 */
#include "core/input_state.h"

#include "core/session.h"

void clear_key_flags(void)
{
    input.key_left = false;
    input.key_right = false;
    input.key_up = false;
    input.key_down = false;
    input.key_cast = false;
    input.key_enter = false;
    input.key_escape = false;
}
