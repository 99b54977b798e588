#include "screens/fallen_screen.h"

#include "core/session.h"
#include "screens/play_screen.h"

void fallen_update(void)
{
    if (--fallen_frames > 0)
        return;
    screen_mode = MODE_MENU;
    // An arrow still held from play must not turn the title ring: one step
    // too many and Return would start a new game over the save.
    menu_left_latch = input.key_left;
    menu_right_latch = input.key_right;
}

int fallen_draw(void)
{
    draw_play_still("you have fallen");
    return 0;
}
