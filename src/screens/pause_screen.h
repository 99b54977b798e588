// Play paused: nothing advances until the player comes back.
#pragma once

// From play: stops the world and the flame loop.
void pause_play(void);
// Back to play; the flame loop sounds again while the fire book is cast.
void resume_play(void);

void paused_update(void);
int paused_draw(void);
