// The character the user steers.
#pragma once

void update_player(void);
void draw_player(void);
