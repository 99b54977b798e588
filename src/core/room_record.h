// The room grid's geometry and one room as its file holds it.
#pragma once
#include <cstdint>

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
