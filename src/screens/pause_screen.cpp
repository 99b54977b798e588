#include "screens/pause_screen.h"

#include "core/session.h"
#include "media/sounds.h"
#include "screens/play_screen.h"

void pause_play(void)
{
    screen_mode = MODE_PAUSED;
    silence_flame();
}

void resume_play(void)
{
    screen_mode = MODE_PLAY;
    sound_flame_if_casting();
}

// Escape leaves for the title as from play; "start game" resumes the game.
void paused_update(void)
{
    if (input.key_escape) {
        screen_mode = MODE_MENU;
        input.key_escape = false;
    }
}

int paused_draw(void)
{
    draw_play_still("paused");
    return 0;
}
