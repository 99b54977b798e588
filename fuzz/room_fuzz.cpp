// Arbitrary bytes as a room file: it is read as the room of a fixed name
// (a door room or a plain one), the doors are derived, boxes taken from the
// same bytes are tested against and pushed out of its walls, and the player
// is walked out of it so that the transition reads a neighbour (the same
// bytes again, or no file) and writes the room back. Any crash, sanitizer
// report, door cell left half open, or room written differently from how it
// stood in memory is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../fuzz/scratch_dir.h"
#include "../fuzz/world_checks.h"
#include "rooms/collision.h"
#include "rooms/doors.h"

namespace {

struct Name {
    int32_t x, y;
};
// The three door rooms, ordinary rooms, and rooms far out in the grid.
const Name ROOMS[] = {{0, 0}, {0, -1}, {1, -1}, {3, -2}, {-2, -5}, {-40000, 52000}};
const int ROOM_CHOICES = (int)(sizeof ROOMS / sizeof ROOMS[0]);

struct Cell {
    int col, row;
};

[[noreturn]] void finding(const std::string &what)
{
    fprintf(stderr, "room_fuzz: %s\n", what.c_str());
    abort();
}

uint8_t byte_at(const uint8_t *data, size_t size, size_t i)
{
    return size == 0 ? 0 : data[i % size];
}

std::string name_of(int32_t x, int32_t y)
{
    char name[ROOM_FILE_NAME_SIZE];
    room_file_name(name, x, y);
    return name;
}

void spit(const std::string &path, const void *data, size_t size)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (f == NULL)
        abort();
    if (size > 0 && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

std::string slurp(const std::string &path)
{
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return out;
    char chunk[1024];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        out.append(chunk, n);
    fclose(f);
    return out;
}

// Door cells are either closed (8, solid) or open (1, free) once the doors
// have been derived, whatever the file held there.
void check_door_cells(const Room &room)
{
    static const Cell north[] = {{10, 0}, {11, 0}};
    static const Cell sides[] = {{0, 5}, {0, 6}, {19, 5}, {19, 6}};
    const Cell *cells = NULL;
    int count = 0;
    if ((room.x == 0 && room.y == 0) || (room.x == 1 && room.y == -1)) {
        cells = north;
        count = 2;
    } else if (room.x == 0 && room.y == -1) {
        cells = sides;
        count = 4;
    }
    for (int k = 0; k < count; k++) {
        int i = cells[k].row * ROOM_COLS + cells[k].col;
        bool closed = room.ground[i] == DOOR_CLOSED_TILE && room.solid[i] == 1;
        bool open = room.ground[i] == DOOR_OPEN_TILE && room.solid[i] == 0;
        if (!closed && !open)
            finding("door cell (" + std::to_string(cells[k].col) + ", " +
                    std::to_string(cells[k].row) + ") left as ground " +
                    std::to_string(room.ground[i]) + " solid " + std::to_string(room.solid[i]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    enter_scratch_dir(argc, argv, "room-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reset_all_globals();
    game_started = true;
    player.w = 32.0f;
    player.h = 32.0f;
    player.health = 1.0f;
    player.speed = 3.0f;

    uint8_t pick = byte_at(data, size, 1);
    const Name here = ROOMS[pick % ROOM_CHOICES];
    std::string file = name_of(here.x, here.y);
    spit(file, data, size);

    // A few enemies in the room or beside it, and maybe the oil book: the
    // door rules look at both.
    int enemy_count = byte_at(data, size, 2) % 4;
    for (int k = 0; k < enemy_count; k++) {
        Enemy e = Enemy();
        e.x = (float)(here.x * ROOM_WIDTH) + (float)(byte_at(data, size, 3 + k) * 3) - 64.0f;
        e.y = (float)(here.y * ROOM_HEIGHT) + (float)(byte_at(data, size, 7 + k) * 2) - 32.0f;
        e.w = 32.0f;
        e.h = 32.0f;
        e.health = 1.0f;
        enemies.push_back(e);
    }
    inventory.books[2].owned = byte_at(data, size, 11) & 1;

    if (read_room(current_room, here.x, here.y) != 0)
        finding("could not read " + file);
    if (current_room.x != here.x || current_room.y != here.y)
        finding("the room did not take the coordinates of its name");
    check_door_cells(current_room);
    if (open_doors(current_room))
        finding("open_doors changed cells right after read_room had applied it");
    check_door_cells(current_room);

    // Boxes of every size around the room, against its walls.
    float left = (float)here.x * (float)ROOM_WIDTH;
    float top = (float)here.y * (float)ROOM_HEIGHT;
    size_t boxes = size / 6 < 64 ? size / 6 : 64;
    for (size_t b = 0; b < boxes; b++) {
        const uint8_t *p = data + b * 6;
        float x = left + (float)(int16_t)(p[0] | p[1] << 8) / 32.0f;
        float y = top + (float)(int16_t)(p[2] | p[3] << 8) / 32.0f;
        float w = (float)p[4] + 1.0f;
        float h = (float)p[5] + 1.0f;
        bool hit = box_hits_solid(x, y, w, h);
        float rx = x, ry = y;
        resolve_walls(rx, ry, w, h);
        if (!std::isfinite(rx) || !std::isfinite(ry))
            finding("resolve_walls gave a position that is not a number");
        if (!hit && (rx != x || ry != y))
            finding("resolve_walls moved a box that hit nothing");
    }

    // The neighbour the player walks into is the same bytes or no file.
    float px = left + (float)(int16_t)(byte_at(data, size, 12) | byte_at(data, size, 13) << 8) / 40.0f;
    float py = top + (float)(int16_t)(byte_at(data, size, 14) | byte_at(data, size, 15) << 8) / 60.0f;
    player.x = px;
    player.y = py;
    detect_room_exit();
    if (!transition_active)
        return 0;
    int32_t nx = here.x + transition_dx, ny = here.y + transition_dy;
    std::string neighbour = name_of(nx, ny);
    bool neighbour_exists = byte_at(data, size, 16) & 1;
    if (neighbour_exists)
        spit(neighbour, data, size);
    else
        unlink(neighbour.c_str());

    const Room leaving = current_room;
    int steps = 0;
    while (transition_active) {
        advance_transition();
        if (++steps > 100)
            finding("the transition never ended");
    }
    if (current_room.x != nx || current_room.y != ny)
        finding("the transition ended in the wrong room");
    if (neighbour_exists)
        check_door_cells(current_room);
    std::string written = slurp(file);
    if (written.size() != sizeof leaving || memcmp(written.data(), &leaving, sizeof leaving) != 0)
        finding("the room left was not written as it stood");
    if (!neighbour_exists)
        for (int i = 0; i < ROOM_CELLS; i++)
            if (current_room.ground[i] | current_room.decor[i] | current_room.solid[i])
                finding("a room with no file was not entered empty");
    unlink(neighbour.c_str());
    return 0;
}
