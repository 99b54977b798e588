// The character the user steers.
#pragma once

void update_player(void);
// Every harm goes through here: health lost, then this long protected (0:
// none) from the harms that wait for protection to run out.
void harm_player(float amount, float protection);
void draw_player(void);
// The walking picture: part of the world that only drawing moves on (a
// standing player's walk starts over), called by draw_player.
void animate_player(void);
