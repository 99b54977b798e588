// The three rooms whose doors follow the game rather than their file.
#pragma once
#include "rooms/room.h"

const uint8_t DOOR_CLOSED_TILE = 8;
const uint8_t DOOR_OPEN_TILE = 1;

// Closes every door cell of the room (on reading it from its file).
void close_doors(Room &room);

// Opens the doors whose rule holds; true when a cell changed.
bool open_doors(Room &room);

bool room_has_live_enemies(const Room &room);
