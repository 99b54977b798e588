#include "world/room.h"
// STUB: to be written.
Room current_room;
bool game_started;
void room_file_name(char *out, int32_t, int32_t) { out[0] = 0; }
int read_room(Room &, int32_t, int32_t) { return -1; }
void save_room(void) {}
void clear_room(Room &, int32_t, int32_t) {}
