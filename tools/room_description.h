// The readable description of a room that gen_maps builds room files from and
// room_text writes from them: one reader of the legend and of a room's text,
// so both tools speak the same format.
//
// legend.txt binds names to tile values and characters to names:
//
//   tile VALUE NAME            a value of res/tiles.png (gen_assets --list)
//   ground CHAR NAME SOLID     a ground character: its tile and what the
//                              cell's solid byte holds
//   decor CHAR NAME SOLID      a decoration character: its tile, drawn over
//                              the ground; a SOLID other than 0 replaces the
//                              ground's in the cell
//
// NAME may also be a tile value itself (0..255), for tiles the legend does
// not name. SOLID is 0 for an open cell; any other value (1 in every
// description written by hand, up to 255 as the editor may paint) blocks.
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
// Header-only: each tool is one file.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "rooms/room.h"

namespace room_description
{

struct CharDef {
    int tile;
    int solid;
};

struct Legend {
    std::map<std::string, int> tiles;
    // The first name the legend binds to each value, for writing.
    std::map<int, std::string> names;
    std::map<char, CharDef> ground;
    std::map<char, CharDef> decor;
};

// Every complaint names the tool, the file and line, and stops the tool, so
// no half-made world is written.
[[noreturn]] inline void fail(const std::string &where, const std::string &what)
{
    fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, where.c_str(), what.c_str());
    exit(1);
}

inline bool read_lines(const std::string &path, std::vector<std::string> &lines)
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
inline std::vector<std::string> words(const std::string &line)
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

inline bool parse_int(const std::string &s, int &out)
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

inline bool parse_byte(const std::string &s, int &out)
{
    return parse_int(s, out) && out >= 0 && out <= 255;
}

// "ground C NAME SOLID" or "decor C NAME SOLID" into the given table.
inline void parse_char_def(const std::vector<std::string> &w, const Legend &legend,
                           std::map<char, CharDef> &table, const std::string &where)
{
    if (w.size() != 4 || w[1].size() != 1)
        fail(where, "expected '" + w[0] + " CHAR NAME SOLID'");
    int tile = 0;
    auto t = legend.tiles.find(w[2]);
    if (t != legend.tiles.end())
        tile = t->second;
    else if (!parse_byte(w[2], tile))
        fail(where, "no tile value named '" + w[2] + "'");
    int solid = 0;
    if (!parse_byte(w[3], solid))
        fail(where, "SOLID must be 0..255 (0 open, 1 blocks)");
    table[w[1][0]] = CharDef{tile, solid};
}

inline Legend read_legend(const std::string &path)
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
        if (w.size() != 3 || !parse_byte(w[1], value))
            fail(where, "expected 'tile VALUE NAME' with VALUE 0..255");
        if (legend.tiles.count(w[2]))
            fail(where, "tile name '" + w[2] + "' bound twice");
        int unused;
        if (parse_int(w[2], unused))
            fail(where, "a tile name is a word, not a number: numbers stand for themselves");
        legend.tiles[w[2]] = value;
        legend.names.insert({value, w[2]});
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
inline std::vector<std::string> read_grid(const std::vector<std::string> &lines, size_t at,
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

inline const CharDef &cell_def(const std::map<char, CharDef> &table, char ch, const char *layer,
                               int c, int r, const std::string &path)
{
    auto def = table.find(ch);
    if (def == table.end())
        fail(path, std::string(layer) + " character '" + ch + "' at cell (" + std::to_string(c) +
                       ", " + std::to_string(r) + ") is not in the legend");
    return def->second;
}

// The room the description's lines give; path names it in complaints.
inline Room build_room(const std::vector<std::string> &lines, const std::string &path,
                       const Legend &global)
{
    Legend legend = global;
    bool have_coords = false;
    int rx = 0, ry = 0;
    std::vector<std::string> ground, decor;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string where = path + ":" + std::to_string(i + 1);
        std::vector<std::string> w = words(lines[i]);
        if (w.empty())
            continue;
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
    if (ground.empty())
        fail(path, "no ground: grid");

    Room room;
    memset(&room, 0, sizeof room);
    room.x = rx;
    room.y = ry;
    for (int r = 0; r < ROOM_ROWS; r++) {
        for (int c = 0; c < ROOM_COLS; c++) {
            int i = r * ROOM_COLS + c;
            const CharDef &g =
                cell_def(legend.ground, ground[(size_t)r][(size_t)c], "ground", c, r, path);
            room.ground[i] = (uint8_t)g.tile;
            room.solid[i] = (uint8_t)g.solid;
            if (decor.empty())
                continue;
            const CharDef &d =
                cell_def(legend.decor, decor[(size_t)r][(size_t)c], "decor", c, r, path);
            room.decor[i] = (uint8_t)d.tile;
            if (d.solid != 0)
                room.solid[i] = (uint8_t)d.solid;
        }
    }
    return room;
}

}  // namespace room_description
