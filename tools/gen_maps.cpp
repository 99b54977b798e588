// gen_maps: builds the shipped world's room files from readable descriptions.
//
//   gen_maps ROOMS_DIR OUT_DIR
//
// ROOMS_DIR holds legend.txt and one text file per room, named like the room
// file it becomes: room0_-1.txt gives OUT_DIR/room0_-1.bin (788 bytes: the
// ground, decor and solid layers, then x and y as little-endian int32).
// Running it again writes the same bytes.
//
// The descriptions' format, legend.txt included, is explained in
// room_description.h, which room_text shares.
//
// Everything wrong (a stray character, a short row, a name without a value,
// coordinates that differ from the file name) stops the tool with a message
// naming the file and line, so no half-made world is written.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "room_description.h"
#include "rooms/room.h"

namespace {

using namespace room_description;

// The coordinates a file name promises: "room-2_-5.txt" gives (-2, -5).
bool coords_of_name(const std::string &name, int &x, int &y)
{
    const std::string suffix = ".txt";
    if (name.compare(0, 4, "room") != 0 || name.size() <= 4 + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string core = name.substr(4, name.size() - 4 - suffix.size());
    size_t sep = core.find('_');
    if (sep == std::string::npos)
        return false;
    return parse_int(core.substr(0, sep), x) && parse_int(core.substr(sep + 1), y);
}

Room build_room_file(const std::string &path, int name_x, int name_y, const Legend &legend)
{
    std::vector<std::string> lines;
    if (!read_lines(path, lines))
        fail(path, "cannot read");
    Room room = build_room(lines, path, legend);
    if (room.x != name_x || room.y != name_y)
        fail(path, "the room line says (" + std::to_string(room.x) + ", " + std::to_string(room.y) +
                       ") but the file name says (" + std::to_string(name_x) + ", " +
                       std::to_string(name_y) + ")");
    return room;
}

void put_i32(std::vector<uint8_t> &out, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int k = 0; k < 4; k++)
        out.push_back((uint8_t)(u >> (8 * k)));
}

void write_room(const std::string &path, const Room &room)
{
    std::vector<uint8_t> bytes(room.ground, room.ground + ROOM_CELLS);
    bytes.insert(bytes.end(), room.decor, room.decor + ROOM_CELLS);
    bytes.insert(bytes.end(), room.solid, room.solid + ROOM_CELLS);
    put_i32(bytes, room.x);
    put_i32(bytes, room.y);
    FILE *f = fopen(path.c_str(), "wb");
    if (f == NULL)
        fail(path, "cannot create");
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (fclose(f) != 0 || !ok)
        fail(path, "cannot write");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s ROOMS_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    std::string in_dir = argv[1], out_dir = argv[2];
    Legend legend = read_legend(in_dir + "/legend.txt");

    DIR *d = opendir(in_dir.c_str());
    if (d == NULL)
        fail(in_dir, "cannot open the folder");
    std::vector<std::string> names;
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        int x, y;
        if (coords_of_name(name, x, y))
            names.push_back(name);
        else if (name.compare(0, 4, "room") == 0)
            fail(in_dir + "/" + name, "not a room name like room0_-1.txt");
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    if (names.empty())
        fail(in_dir, "no room files");

    // Build every room before writing any, so a mistake leaves OUT_DIR as it was.
    std::vector<Room> rooms;
    for (const std::string &name : names) {
        int x = 0, y = 0;
        coords_of_name(name, x, y);
        rooms.push_back(build_room_file(in_dir + "/" + name, x, y, legend));
    }
    for (const Room &room : rooms) {
        char file[ROOM_FILE_NAME_SIZE + 16];
        snprintf(file, sizeof file, "/room%d_%d.bin", (int)room.x, (int)room.y);
        write_room(out_dir + file, room);
    }
    printf("gen_maps: wrote %zu rooms to %s\n", rooms.size(), out_dir.c_str());
    return 0;
}
