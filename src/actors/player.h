// The character the user steers.
#pragma once

void update_player(void);
void draw_player(void);
// The walking picture: part of the world that only drawing moves on (a
// standing player's walk starts over), called by draw_player.
void animate_player(void);
