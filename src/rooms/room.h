// One room of the world grid, its file under maps/, and the room in play.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/room_record.h"
#include "core/world.h"

// A longer room file is read as far as a room goes; one longer than this is
// no room at all and is not read.
const size_t MAX_ROOM_FILE_BYTES = 64 * 1024;

// "maps/room%d_%d.bin"; size 40 is enough for any two int32 values.
const int ROOM_FILE_NAME_SIZE = 40;
void room_file_name(char *out, int32_t x, int32_t y);
// Whether name is exactly what room_file_name writes for some room, and
// which: "maps/room3_-1.bin" is, "maps/room03_-1.bin" or "room3_-1.bin" is
// not.
bool parse_room_file_name(const std::string &name, int32_t &x, int32_t &y);

// Fills room from the file of room (x, y) and derives its doors. -1 when
// the file cannot be opened (room untouched).
int read_room(Room &room, int32_t x, int32_t y);

// Writes current_room to its file, once a game has been started; never a
// room whose file was there but could not be read. A room that is not
// saved gets one line on standard error and "save failed  ..." on the
// message line, and -1; else 0.
int save_room(void);

// Whether room (x, y) is one of unreadable_rooms (see core/world.h).
bool room_file_unreadable(int32_t x, int32_t y);

// An empty room at (x, y): no tiles, no walls.
void clear_room(Room &room, int32_t x, int32_t y);
