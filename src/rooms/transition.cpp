#include "rooms/transition.h"

#include "core/world.h"


void detect_room_exit(void)
{
    float left = (float)current_room.x * (float)ROOM_WIDTH;
    float top = (float)current_room.y * (float)ROOM_HEIGHT;
    int32_t dx = 0, dy = 0;
    if (player.x < left)
        dx = -1;
    else if (player.x + player.w >= left + (float)ROOM_WIDTH)
        dx = 1;
    else if (player.y < top)
        dy = -1;
    else if (player.y + player.h >= top + (float)ROOM_HEIGHT)
        dy = 1;
    else
        return;
    // The progress is left alone: while the player is still outside the
    // current room this only restates the running transition.
    transition_active = true;
    transition_dx = dx;
    transition_dy = dy;
}

void advance_transition(void)
{
    if (!transition_active)
        return;
    if (transition_progress == 0.0f) {
        int32_t x = current_room.x + transition_dx;
        int32_t y = current_room.y + transition_dy;
        // A room nobody has made yet is walked into empty; leaving it writes
        // its first file, which the editor then paints.
        if (read_room(next_room, x, y) < 0)
            clear_room(next_room, x, y);
    }
    transition_progress += TRANSITION_STEP;
    if (transition_progress > 1.0f) {
        transition_progress = 0.0f;
        transition_active = false;
        save_room();
        current_room = next_room;
    }
}

void clear_transition(void)
{
    transition_active = false;
    transition_progress = 0.0f;
    transition_dx = 0;
    transition_dy = 0;
}
