#include "rooms/room.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_read.h"
#include "core/safe_write.h"
#include "core/world.h"
#include "rooms/doors.h"

void room_file_name(char *out, int32_t x, int32_t y)
{
    snprintf(out, ROOM_FILE_NAME_SIZE, "maps/room%d_%d.bin", (int)x, (int)y);
}

bool parse_room_file_name(const std::string &name, int32_t &x, int32_t &y)
{
    const std::string prefix = "maps/room";
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() >= ROOM_FILE_NAME_SIZE)
        return false;
    const char *at = name.c_str() + prefix.size();
    char *end = nullptr;
    long long lx = strtoll(at, &end, 10);
    // With no digits strtoll gives 0 and stays where it was, so "maps/room_5.bin" passes here and
    // fails below against "maps/room0_5.bin".
    if (*end != '_')
        return false;
    long long ly = strtoll(end + 1, &end, 10);
    // A number too long even for strtoll comes back clamped to the long long limits, so it is
    // refused here too.
    if (lx < INT32_MIN || lx > INT32_MAX || ly < INT32_MIN || ly > INT32_MAX)
        return false;
    // The name written back must be the very name: no sign, zero or space
    // more, and nothing after ".bin" (not even a NUL).
    char canonical[ROOM_FILE_NAME_SIZE];
    room_file_name(canonical, (int32_t)lx, (int32_t)ly);
    if (name != canonical)
        return false;
    x = (int32_t)lx;
    y = (int32_t)ly;
    return true;
}

static void set_unreadable(int32_t x, int32_t y, bool unreadable)
{
    for (size_t i = 0; i < unreadable_rooms.size(); i++) {
        if (unreadable_rooms[i].x == x && unreadable_rooms[i].y == y) {
            if (!unreadable) {
                // The lookups do not depend on the order, so the last entry fills the gap. One
                // removal is enough because a room already listed is not added again.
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
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(name, MAX_ROOM_FILE_BYTES, bytes);
    // A missing file is the normal state of a room nobody has saved, so it must not block saving.
    // A later read that succeeds or finds no file lifts the mark.
    set_unreadable(x, y, failure != 0 && failure != ENOENT);
    if (failure != 0) {
        fprintf(stderr, "Failed to load map: %s\n", name);
        return -1;
    }
    // A short file must not leave cells of the room that was here before;
    // bytes past a room are not looked at.
    memset(&room, 0, sizeof room);
    memcpy(&room, bytes.data(), bytes.size() < sizeof room ? bytes.size() : sizeof room);
    // The file's own coordinates are not trusted: a copied or renamed file
    // becomes the room its name says.
    room.x = x;
    room.y = y;
    // Needs x and y set above, since the doors go by them. Closing comes first because open_doors
    // changes only cells that show the closed tile; the file's own door cells therefore do not
    // count.
    close_doors(room);
    open_doors(room);
    return 0;
}

int save_room(void)
{
    if (!game_started)
        return 0;
    char name[ROOM_FILE_NAME_SIZE];
    room_file_name(name, current_room.x, current_room.y);
    // After a failed read advance_transition enters a cleared room under the same coordinates, and
    // this keeps it from being written over the file.
    if (room_file_unreadable(current_room.x, current_room.y)) {
        fprintf(stderr, "Room file %s could not be read; not writing over it\n", name);
        show_message(save_failed_message("unreadable").c_str());
        return -1;
    }
    // The file is the plain bytes of the struct, which read_room copies straight back: a change to
    // Room's layout changes the file format.
    int result = write_file_safely(name, &current_room, sizeof current_room);
    if (result >= 0)
        return 0;
    std::string message = save_failed_message(save_failure_cause(result));
    if (result == WRITE_READ_ONLY)
        fprintf(stderr, "Room file %s is read-only; not saved\n", name);
    else
        fprintf(stderr, "Failed to save map.\n");
    show_message(message.c_str());
    return -1;
}

void clear_room(Room &room, int32_t x, int32_t y)
{
    memset(&room, 0, sizeof room);
    room.x = x;
    room.y = y;
}
