#include "play/play_update.h"
// STUB: to be written.
int play_update(void) { return 0; }
bool in_player_room(float, float) { return false; }
