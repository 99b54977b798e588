// room_text: writes a room file as the description gen_maps builds it from,
// so a room painted in the game goes back into tools/rooms/:
//
//   room_text ROOM.bin [LEGEND.txt] > tools/rooms/roomX_Y.txt
//
// LEGEND.txt is tools/rooms/legend.txt unless given. The description uses the
// legend's characters wherever they say what a cell holds and declares this
// room's own characters for the rest: a tile the legend does not name shows
// as its value, a solid byte the editor painted as it is. gen_maps gives back
// ROOM.bin byte for byte, which room_text checks before it prints anything.
// A room that needs more characters than a layer has (every printable one
// but the space) is refused, naming the first cell left without one.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "room_description.h"
#include "rooms/room.h"

namespace {

using namespace room_description;

const char DEFAULT_LEGEND[] = "tools/rooms/legend.txt";

int32_t get_le32(const unsigned char *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

Room read_room_file(const std::string &path)
{
    FILE *in = fopen(path.c_str(), "rb");
    if (!in)
        fail(path, "cannot open");
    unsigned char bytes[ROOM_FILE_SIZE + 1];
    size_t got = fread(bytes, 1, sizeof bytes, in);
    fclose(in);
    if (got != (size_t)ROOM_FILE_SIZE)
        fail(path, "a room file is " + std::to_string(ROOM_FILE_SIZE) + " bytes, this one " +
                       (got > (size_t)ROOM_FILE_SIZE ? "is longer" : "has " + std::to_string(got)));
    Room room;
    memcpy(room.ground, bytes, ROOM_CELLS);
    memcpy(room.decor, bytes + ROOM_CELLS, ROOM_CELLS);
    memcpy(room.solid, bytes + 2 * ROOM_CELLS, ROOM_CELLS);
    room.x = get_le32(bytes + 3 * ROOM_CELLS);
    room.y = get_le32(bytes + 3 * ROOM_CELLS + 4);
    return room;
}

// gen_maps makes roomX_Y.txt into roomX_Y.bin only when the room line says
// (X, Y), so a file whose bytes name another room cannot come back as itself.
void check_name_matches(const std::string &path, const Room &room)
{
    std::string name = path.substr(path.rfind('/') + 1);
    int x, y, end = 0;
    if (sscanf(name.c_str(), "room%d_%d.bin%n", &x, &y, &end) != 2 || (size_t)end != name.size())
        return;
    if (x != room.x || y != room.y)
        fail(path, "the file holds room (" + std::to_string(room.x) + ", " +
                       std::to_string(room.y) + ") but its name says (" + std::to_string(x) + ", " +
                       std::to_string(y) + ")");
}

bool same_def(const CharDef &a, const CharDef &b)
{
    return a.tile == b.tile && a.solid == b.solid;
}

// The characters one layer of this room uses: the legend's, and the room's
// own in the order they were first needed.
struct LayerChars {
    const char *layer;
    const std::map<char, CharDef> *shared;
    std::vector<std::pair<char, CharDef>> own;
};

bool shared_char(const LayerChars &chars, const CharDef &def, char &out)
{
    for (const auto &entry : *chars.shared)
        if (same_def(entry.second, def)) {
            out = entry.first;
            return true;
        }
    return false;
}

bool char_taken(const LayerChars &chars, char ch)
{
    if (chars.shared->count(ch))
        return true;
    for (const auto &entry : chars.own)
        if (entry.first == ch)
            return true;
    return false;
}

std::string tile_name(const Legend &legend, int tile)
{
    auto name = legend.names.find(tile);
    return name != legend.names.end() ? name->second : std::to_string(tile);
}

// A new character for def: the first letter of its tile's name (a capital
// when it blocks) if free, else the first free printable character.
bool new_char(const LayerChars &chars, const std::string &name, const CharDef &def, char &out)
{
    std::string candidates;
    if (isalpha((unsigned char)name[0])) {
        char lower = (char)tolower((unsigned char)name[0]);
        char upper = (char)toupper((unsigned char)name[0]);
        candidates = def.solid != 0 ? std::string{upper, lower} : std::string{lower, upper};
    }
    for (char ch = '!'; ch <= '~'; ch++)
        candidates += ch;
    for (char ch : candidates)
        if (!char_taken(chars, ch)) {
            out = ch;
            return true;
        }
    return false;
}

char char_for(LayerChars &chars, const Legend &legend, const CharDef &def, int cell,
              const std::string &path)
{
    char ch;
    if (shared_char(chars, def, ch))
        return ch;
    for (const auto &entry : chars.own)
        if (same_def(entry.second, def))
            return entry.first;
    std::string name = tile_name(legend, def.tile);
    if (!new_char(chars, name, def, ch))
        fail(path, "cell (" + std::to_string(cell % ROOM_COLS) + ", " +
                       std::to_string(cell / ROOM_COLS) + "): no " + chars.layer +
                       " character is left for tile " + name + " with solid " +
                       std::to_string(def.solid) + "; the room holds too many different cells");
    chars.own.push_back({ch, def});
    return ch;
}

// What each cell's characters must stand for. A decoration that blocks by
// the legend says so for the cell, and its ground is then free to be open;
// any other decoration is written open and the ground carries the solid byte.
struct CellDefs {
    CharDef ground[ROOM_CELLS];
    CharDef decor[ROOM_CELLS];
};

CellDefs cell_defs(const Room &room, const Legend &legend)
{
    CellDefs defs;
    LayerChars decor = {"decor", &legend.decor, {}};
    std::set<int> fixed;  // ground (tile, solid) pairs some cell needs, as tile * 256 + solid
    bool free_ground[ROOM_CELLS];
    for (int i = 0; i < ROOM_CELLS; i++) {
        CharDef exact = {room.decor[i], room.solid[i]};
        char ch;
        free_ground[i] = exact.solid != 0 && shared_char(decor, exact, ch);
        defs.decor[i] = free_ground[i] ? exact : CharDef{room.decor[i], 0};
        defs.ground[i] = CharDef{room.ground[i], room.solid[i]};
        if (!free_ground[i])
            fixed.insert(room.ground[i] * 256 + room.solid[i]);
    }
    // A free ground shares a character with the same tile elsewhere,
    // preferably the open one.
    for (int i = 0; i < ROOM_CELLS; i++) {
        if (!free_ground[i])
            continue;
        bool open_needed = fixed.count(room.ground[i] * 256);
        bool solid_needed = fixed.count(room.ground[i] * 256 + room.solid[i]);
        if (open_needed || !solid_needed)
            defs.ground[i].solid = 0;
    }
    return defs;
}

void append_grid(std::string &out, const char *header, const std::string &cells)
{
    out += header;
    out += '\n';
    for (int r = 0; r < ROOM_ROWS; r++)
        out += cells.substr((size_t)(r * ROOM_COLS), ROOM_COLS) + "\n";
}

void append_own_chars(std::string &out, const Legend &legend, const LayerChars &chars)
{
    for (const auto &entry : chars.own)
        out += std::string(chars.layer) + " " + entry.first + " " +
               tile_name(legend, entry.second.tile) + " " + std::to_string(entry.second.solid) +
               "\n";
}

std::string describe(const Room &room, const Legend &legend, const std::string &path)
{
    CellDefs defs = cell_defs(room, legend);
    LayerChars ground = {"ground", &legend.ground, {}};
    LayerChars decor = {"decor", &legend.decor, {}};
    std::string ground_cells, decor_cells;
    for (int i = 0; i < ROOM_CELLS; i++) {
        ground_cells += char_for(ground, legend, defs.ground[i], i, path);
        decor_cells += char_for(decor, legend, defs.decor[i], i, path);
    }
    std::string out = "# Painted in the game; say here what the room is and how it plays.\n";
    out += "room " + std::to_string(room.x) + " " + std::to_string(room.y) + "\n";
    append_own_chars(out, legend, ground);
    append_own_chars(out, legend, decor);
    append_grid(out, "ground:", ground_cells);
    append_grid(out, "decor:", decor_cells);
    return out;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool same_room(const Room &a, const Room &b)
{
    return memcmp(a.ground, b.ground, ROOM_CELLS) == 0 &&
           memcmp(a.decor, b.decor, ROOM_CELLS) == 0 && memcmp(a.solid, b.solid, ROOM_CELLS) == 0 &&
           a.x == b.x && a.y == b.y;
}

void usage(FILE *out)
{
    fprintf(out, "usage: room_text ROOM.bin [LEGEND.txt]\n");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
        usage(stdout);
        return 0;
    }
    if (argc != 2 && argc != 3) {
        usage(stderr);
        return 2;
    }
    std::string path = argv[1];
    Legend legend = read_legend(argc == 3 ? argv[2] : DEFAULT_LEGEND);
    Room room = read_room_file(path);
    check_name_matches(path, room);
    std::string text = describe(room, legend, path);
    if (!same_room(build_room(lines_of(text), path, legend), room))
        fail(path, "the description would not give back the same bytes");
    fputs(text.c_str(), stdout);
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
