#include "world/room.h"

#include <cstdio>
#include <cstring>

#include "app/safe_write.h"
#include "world/doors.h"

Room current_room;
bool game_started;

void room_file_name(char *out, int32_t x, int32_t y)
{
    snprintf(out, ROOM_FILE_NAME_SIZE, "maps/room%d_%d.bin", (int)x, (int)y);
}

int read_room(Room &room, int32_t x, int32_t y)
{
    char name[ROOM_FILE_NAME_SIZE];
    room_file_name(name, x, y);
    FILE *f = fopen(name, "rb");
    if (f == NULL) {
        fprintf(stderr, "Failed to load map: %s\n", name);
        return -1;
    }
    // A short file must not leave cells of the room that was here before.
    memset(&room, 0, sizeof room);
    size_t got = fread(&room, 1, sizeof room, f);
    (void)got;
    fclose(f);
    // The file's own coordinates are not trusted: a copied or renamed file
    // becomes the room its name says.
    room.x = x;
    room.y = y;
    close_doors(room);
    open_doors(room);
    return 0;
}

void save_room(void)
{
    if (!game_started)
        return;
    char name[ROOM_FILE_NAME_SIZE];
    room_file_name(name, current_room.x, current_room.y);
    if (write_file_safely(name, &current_room, sizeof current_room) != 0)
        fprintf(stderr, "Failed to save map.\n");
}

void clear_room(Room &room, int32_t x, int32_t y)
{
    memset(&room, 0, sizeof room);
    room.x = x;
    room.y = y;
}
