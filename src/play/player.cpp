#include "play/player.h"
// STUB: to be written.
void update_player(void) {}
void draw_player(void) {}
