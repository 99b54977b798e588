// One room of the world grid, its file under maps/, and the room in play.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/world_state.h"

const int ROOM_COLS = 20;
const int ROOM_ROWS = 13;
const int TILE_SIZE = 32;
const int ROOM_WIDTH = ROOM_COLS * TILE_SIZE;
const int ROOM_HEIGHT = ROOM_ROWS * TILE_SIZE;
const int ROOM_CELLS = ROOM_COLS * ROOM_ROWS;
const int ROOM_FILE_SIZE = 788;
// A longer room file is read as far as a room goes; one longer than this is
// no room at all and is not read.
const size_t MAX_ROOM_FILE_BYTES = 64 * 1024;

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

// Fills room from the file of room (x, y) and derives its doors. -1 when
// the file cannot be opened (room untouched).
int read_room(Room &room, int32_t x, int32_t y);

// Writes current_room to its file, once a game has been started; never a
// room whose file was there but could not be read (one line instead).
void save_room(void);

// The rooms whose file was there but could not be read as a room (a pipe, a
// folder, a device, a file the player may not read) when they were last
// read. They are played empty, and writing that empty room would replace
// whatever is there, so they are never written. Each reading of a room
// decides anew.
extern std::vector<RoomCoord> unreadable_rooms;
bool room_file_unreadable(int32_t x, int32_t y);

// An empty room at (x, y): no tiles, no walls.
void clear_room(Room &room, int32_t x, int32_t y);
