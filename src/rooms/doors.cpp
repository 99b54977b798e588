#include "rooms/doors.h"

#include "core/world.h"

static int cell_index(int col, int row) { return row * ROOM_COLS + col; }

static bool is_room(const Room &room, int32_t x, int32_t y) { return room.x == x && room.y == y; }

static void close_cell(Room &room, int col, int row)
{
    int i = cell_index(col, row);
    room.ground[i] = DOOR_CLOSED_TILE;
    room.solid[i] = 1;
}

// Only a cell that still shows a closed door opens: a door cell the author
// painted over keeps the painted tile.
static bool try_open_cell(Room &room, int col, int row)
{
    int i = cell_index(col, row);
    if (room.ground[i] != DOOR_CLOSED_TILE)
        return false;
    room.ground[i] = DOOR_OPEN_TILE;
    room.solid[i] = 0;
    return true;
}

void close_doors(Room &room)
{
    if (is_room(room, 0, 0) || is_room(room, 1, -1)) {
        close_cell(room, 10, 0);
        close_cell(room, 11, 0);
    } else if (is_room(room, 0, -1)) {
        close_cell(room, 0, 5);
        close_cell(room, 0, 6);
        close_cell(room, 19, 5);
        close_cell(room, 19, 6);
    }
}

bool open_doors(Room &room)
{
    bool changed = false;
    if (is_room(room, 0, 0) || is_room(room, 1, -1)) {
        if (room_has_live_enemies(room))
            return false;
        changed |= try_open_cell(room, 10, 0);
        changed |= try_open_cell(room, 11, 0);
    } else if (is_room(room, 0, -1)) {
        if (!room_has_live_enemies(room)) {
            changed |= try_open_cell(room, 0, 5);
            changed |= try_open_cell(room, 0, 6);
        }
        // The east door belongs to the oil book, not to the enemies.
        if (inventory.books[SLOT_OIL].owned != 0) {
            changed |= try_open_cell(room, 19, 5);
            changed |= try_open_cell(room, 19, 6);
        }
    }
    return changed;
}

// Counts every enemy still in the list, even one marked dead that the play
// update has not removed yet.
bool room_has_live_enemies(const Room &room)
{
    RoomCoord here = {room.x, room.y};
    for (size_t i = 0; i < enemies.size(); i++) {
        if (room_of(enemies[i].x, enemies[i].y) == here)
            return true;
    }
    return false;
}
