#include "world/room.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/memory_files.h"
#include "core/safe_write.h"
#include "core/world.h"
#include "world/doors.h"


void room_file_name(char *out, int32_t x, int32_t y)
{
    snprintf(out, ROOM_FILE_NAME_SIZE, "maps/room%d_%d.bin", (int)x, (int)y);
}


static void set_unreadable(int32_t x, int32_t y, bool unreadable)
{
    for (size_t i = 0; i < unreadable_rooms.size(); i++) {
        if (unreadable_rooms[i].x == x && unreadable_rooms[i].y == y) {
            if (!unreadable) {
                unreadable_rooms[i] = unreadable_rooms.back();
                unreadable_rooms.pop_back();
            }
            return;
        }
    }
    if (unreadable)
        unreadable_rooms.push_back(RoomCoord{x, y});
}

bool room_file_unreadable(int32_t x, int32_t y)
{
    for (const RoomCoord &r : unreadable_rooms) {
        if (r.x == x && r.y == y)
            return true;
    }
    return false;
}

int read_room(Room &room, int32_t x, int32_t y)
{
    char name[ROOM_FILE_NAME_SIZE];
    room_file_name(name, x, y);
    // Only a plain file is a room: opening a pipe under a room's name would
    // otherwise wait forever for a writer, so it is opened without waiting
    // and turned away.
    int fd = open_kept(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    bool missing = fd < 0 && errno == ENOENT;
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    // A short file must not leave cells of the room that was here before.
    Room read_in;
    memset(&read_in, 0, sizeof read_in);
    bool read_failed = false;
    if (fd >= 0) {
        unsigned char *bytes = (unsigned char *)&read_in;
        size_t got = 0;
        while (got < sizeof read_in) {
            ssize_t n = read(fd, bytes + got, sizeof read_in - got);
            if (n < 0 && errno == EINTR)
                continue;
            read_failed = n < 0;
            if (n <= 0)
                break;
            got += (size_t)n;
        }
        close(fd);
    }
    set_unreadable(x, y, !missing && (fd < 0 || read_failed));
    if (fd < 0 || read_failed) {
        fprintf(stderr, "Failed to load map: %s\n", name);
        return -1;
    }
    room = read_in;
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
    if (room_file_unreadable(current_room.x, current_room.y)) {
        fprintf(stderr, "Room file %s could not be read; not writing over it\n", name);
        return;
    }
    int result = write_file_safely(name, &current_room, sizeof current_room);
    if (result == WRITE_READ_ONLY)
        fprintf(stderr, "Room file %s is read-only; not saved\n", name);
    else if (result != 0)
        fprintf(stderr, "Failed to save map.\n");
}

void clear_room(Room &room, int32_t x, int32_t y)
{
    memset(&room, 0, sizeof room);
    room.x = x;
    room.y = y;
}
