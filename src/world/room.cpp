#include "world/room.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/memory_files.h"
#include "core/safe_write.h"
#include "core/world_state.h"
#include "world/doors.h"

Room current_room;

void room_file_name(char *out, int32_t x, int32_t y)
{
    snprintf(out, ROOM_FILE_NAME_SIZE, "maps/room%d_%d.bin", (int)x, (int)y);
}

int read_room(Room &room, int32_t x, int32_t y)
{
    char name[ROOM_FILE_NAME_SIZE];
    room_file_name(name, x, y);
    // Only a plain file is a room: opening a pipe under a room's name would
    // otherwise wait forever for a writer, so it is opened without waiting
    // and turned away like a missing file.
    int fd = open_kept(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        fprintf(stderr, "Failed to load map: %s\n", name);
        return -1;
    }
    // A short file must not leave cells of the room that was here before.
    memset(&room, 0, sizeof room);
    unsigned char *bytes = (unsigned char *)&room;
    size_t got = 0;
    while (got < sizeof room) {
        ssize_t n = read(fd, bytes + got, sizeof room - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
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
