// One room of the world grid, its file under maps/, and the room in play.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/world_state.h"

const int ROOM_COLS = 20;
const int ROOM_ROWS = 13;
const int TILE_SIZE = 32;
const int ROOM_WIDTH = ROOM_COLS * TILE_SIZE;
const int ROOM_HEIGHT = ROOM_ROWS * TILE_SIZE;
const int ROOM_CELLS = ROOM_COLS * ROOM_ROWS;
const int ROOM_FILE_SIZE = 788;

// Plain bytes, copied and written whole; the file is exactly this record.
struct Room {
    uint8_t ground[ROOM_CELLS];
    uint8_t decor[ROOM_CELLS];
    uint8_t solid[ROOM_CELLS];
    int32_t x;
    int32_t y;
};

static_assert(sizeof(Room) == ROOM_FILE_SIZE, "room file is 788 bytes");

extern Room current_room;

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

// The rooms whose file was there but could not be read as a room (a pipe, a
// folder, a device, a file the player may not read) when they were last
// read. They are played empty, and writing that empty room would replace
// whatever is there, so they are never written. Each reading of a room
// decides anew.
extern std::vector<RoomCoord> unreadable_rooms;
bool room_file_unreadable(int32_t x, int32_t y);

// An empty room at (x, y): no tiles, no walls.
void clear_room(Room &room, int32_t x, int32_t y);
