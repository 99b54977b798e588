#include "world/doors.h"
// STUB: to be written.
void close_doors(Room &) {}
bool open_doors(Room &) { return false; }
bool room_has_live_enemies(const Room &) { return false; }
