// gen_maps: builds the shipped world's room files from readable descriptions.
//
//   gen_maps ROOMS_DIR OUT_DIR
//
// ROOMS_DIR holds legend.txt and one text file per room, named like the room
// file it becomes: room0_-1.txt gives OUT_DIR/room0_-1.bin (788 bytes: the
// ground, decor and solid layers, then x and y as little-endian int32).
// Running it again writes the same bytes.
//
// legend.txt binds names to tile values and characters to names:
//
//   tile VALUE NAME            a value of res/tiles.png (gen_assets --list)
//   ground CHAR NAME SOLID     a ground character: its tile and whether the
//                              cell blocks movement (0 or 1)
//   decor CHAR NAME SOLID      a decoration character: its tile, drawn over
//                              the ground; SOLID 1 makes the cell block too
//
// A room file:
//
//   # what the room is (lines starting with # outside a grid are comments)
//   room X Y
//   ground CHAR NAME SOLID     optional: characters of this room only; they
//   decor CHAR NAME SOLID      override the legend's for this room
//   ground:                    then exactly 13 lines of 20 characters
//   decor:                     optional, 13 lines of 20 characters
//
// Everything wrong (a stray character, a short row, a name without a value,
// coordinates that differ from the file name) stops the tool with a message
// naming the file and line, so no half-made world is written.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <string>
#include <vector>

#include "world/room.h"

namespace {

struct CharDef {
    int tile;
    int solid;
};

struct Legend {
    std::map<std::string, int> tiles;
    std::map<char, CharDef> ground;
    std::map<char, CharDef> decor;
};

[[noreturn]] void fail(const std::string &where, const std::string &what)
{
    fprintf(stderr, "gen_maps: %s: %s\n", where.c_str(), what.c_str());
    exit(1);
}

bool read_lines(const std::string &path, std::vector<std::string> &lines)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return false;
    std::string cur;
    int c;
    while ((c = fgetc(f)) != EOF) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur.push_back((char)c);
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    fclose(f);
    return true;
}

// Splits a line into words. A word starting with '#' ends the line (a
// comment), except as the character of a ground or decor line
// ("ground # wall 1").
std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            i++;
        if (i >= line.size())
            break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            j++;
        std::string word = line.substr(i, j - i);
        bool is_char = out.size() == 1 && (out[0] == "ground" || out[0] == "decor");
        if (word[0] == '#' && !is_char)
            break;
        out.push_back(word);
        i = j;
    }
    return out;
}

bool parse_int(const std::string &s, int &out)
{
    if (s.empty())
        return false;
    char *end = NULL;
    long v = strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = (int)v;
    return true;
}

bool blank_or_comment(const std::string &line)
{
    std::vector<std::string> w = words(line);
    return w.empty();
}

// "ground C NAME SOLID" or "decor C NAME SOLID" into the given table.
void parse_char_def(const std::vector<std::string> &w, const Legend &legend,
                    std::map<char, CharDef> &table, const std::string &where)
{
    if (w.size() != 4 || w[1].size() != 1)
        fail(where, "expected '" + w[0] + " CHAR NAME SOLID'");
    auto t = legend.tiles.find(w[2]);
    if (t == legend.tiles.end())
        fail(where, "no tile value named '" + w[2] + "'");
    int solid = 0;
    if (!parse_int(w[3], solid) || (solid != 0 && solid != 1))
        fail(where, "SOLID must be 0 or 1");
    table[w[1][0]] = CharDef{t->second, solid};
}

Legend read_legend(const std::string &path)
{
    std::vector<std::string> lines;
    if (!read_lines(path, lines))
        fail(path, "cannot read the legend");
    Legend legend;
    // Character lines may name tiles bound further down, so bind first.
    for (size_t i = 0; i < lines.size(); i++) {
        std::vector<std::string> w = words(lines[i]);
        if (w.empty() || w[0] != "tile")
            continue;
        std::string where = path + ":" + std::to_string(i + 1);
        int value = 0;
        if (w.size() != 3 || !parse_int(w[1], value) || value < 0 || value > 255)
            fail(where, "expected 'tile VALUE NAME' with VALUE 0..255");
        if (legend.tiles.count(w[2]))
            fail(where, "tile name '" + w[2] + "' bound twice");
        legend.tiles[w[2]] = value;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        std::vector<std::string> w = words(lines[i]);
        if (w.empty() || w[0] == "tile")
            continue;
        std::string where = path + ":" + std::to_string(i + 1);
        if (w[0] == "ground")
            parse_char_def(w, legend, legend.ground, where);
        else if (w[0] == "decor")
            parse_char_def(w, legend, legend.decor, where);
        else
            fail(where, "unknown line '" + w[0] + "'");
    }
    return legend;
}

// Reads the 13 grid lines that follow line `at`; returns them.
std::vector<std::string> read_grid(const std::vector<std::string> &lines, size_t at,
                                   const std::string &path)
{
    std::vector<std::string> grid;
    for (int r = 0; r < ROOM_ROWS; r++) {
        size_t i = at + 1 + (size_t)r;
        std::string where = path + ":" + std::to_string(i + 1);
        if (i >= lines.size())
            fail(where, "the grid needs 13 rows");
        if (lines[i].size() != (size_t)ROOM_COLS)
            fail(where, "a grid row needs exactly 20 characters, found " +
                            std::to_string(lines[i].size()));
        grid.push_back(lines[i]);
    }
    return grid;
}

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

Room build_room(const std::string &path, int name_x, int name_y, const Legend &global)
{
    std::vector<std::string> lines;
    if (!read_lines(path, lines))
        fail(path, "cannot read");
    Legend legend = global;
    bool have_coords = false;
    int rx = 0, ry = 0;
    std::vector<std::string> ground, decor;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string where = path + ":" + std::to_string(i + 1);
        if (blank_or_comment(lines[i]))
            continue;
        std::vector<std::string> w = words(lines[i]);
        if (w[0] == "room") {
            if (w.size() != 3 || !parse_int(w[1], rx) || !parse_int(w[2], ry))
                fail(where, "expected 'room X Y'");
            have_coords = true;
        } else if (w[0] == "ground:" || w[0] == "decor:") {
            if (w.size() != 1)
                fail(where, "a grid header stands alone on its line");
            std::vector<std::string> &grid = w[0] == "ground:" ? ground : decor;
            if (!grid.empty())
                fail(where, "second " + w[0] + " grid");
            grid = read_grid(lines, i, path);
            i += ROOM_ROWS;
        } else if (w[0] == "ground") {
            parse_char_def(w, legend, legend.ground, where);
        } else if (w[0] == "decor") {
            parse_char_def(w, legend, legend.decor, where);
        } else {
            fail(where, "unknown line '" + w[0] + "'");
        }
    }
    if (!have_coords)
        fail(path, "no 'room X Y' line");
    if (rx != name_x || ry != name_y)
        fail(path, "the room line says (" + std::to_string(rx) + ", " + std::to_string(ry) +
                       ") but the file name says (" + std::to_string(name_x) + ", " +
                       std::to_string(name_y) + ")");
    if (ground.empty())
        fail(path, "no ground: grid");

    Room room;
    memset(&room, 0, sizeof room);
    room.x = rx;
    room.y = ry;
    for (int r = 0; r < ROOM_ROWS; r++) {
        for (int c = 0; c < ROOM_COLS; c++) {
            int i = r * ROOM_COLS + c;
            char g = ground[(size_t)r][(size_t)c];
            auto gd = legend.ground.find(g);
            if (gd == legend.ground.end())
                fail(path, std::string("ground character '") + g + "' at cell (" +
                               std::to_string(c) + ", " + std::to_string(r) +
                               ") is not in the legend");
            room.ground[i] = (uint8_t)gd->second.tile;
            room.solid[i] = (uint8_t)gd->second.solid;
            if (decor.empty())
                continue;
            char d = decor[(size_t)r][(size_t)c];
            auto dd = legend.decor.find(d);
            if (dd == legend.decor.end())
                fail(path, std::string("decor character '") + d + "' at cell (" +
                               std::to_string(c) + ", " + std::to_string(r) +
                               ") is not in the legend");
            room.decor[i] = (uint8_t)dd->second.tile;
            if (dd->second.solid)
                room.solid[i] = 1;
        }
    }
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
        rooms.push_back(build_room(in_dir + "/" + name, x, y, legend));
    }
    for (const Room &room : rooms) {
        char file[ROOM_FILE_NAME_SIZE + 16];
        snprintf(file, sizeof file, "/room%d_%d.bin", (int)room.x, (int)room.y);
        write_room(out_dir + file, room);
    }
    printf("gen_maps: wrote %zu rooms to %s\n", rooms.size(), out_dir.c_str());
    return 0;
}
