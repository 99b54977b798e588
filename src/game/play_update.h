// One fixed step of the whole world in play mode.
#pragma once

int play_update(void);

// True when a thing whose top-left corner is (x, y) shares the player's room.
bool in_player_room(float x, float y);
