// room_text: shows a room file as readable text and writes a room file back
// from such text, for authors who want to read, diff or touch up a room
// without starting the game.
//
//   room_text show ROOM.bin [OUT.txt]   print the room (to OUT.txt or stdout)
//   room_text make ROOM.txt OUT.bin     write the room file the text describes
//
// The text is the room file, byte for byte, in a form a person can read:
//
//   room X Y                the two int32 coordinates stored at the end
//   ground:                 13 rows of 20 cells
//   decor:                  13 rows of 20 cells
//   solid:                  13 rows of 20 cells
//
// Every cell is its byte as two hexadecimal digits; ".." stands for 0 so that
// the shape of a layer shows at a glance ("00" is read as 0 too). Cells are
// separated by one space. Lines starting with # are comments. "show" followed
// by "make" gives back the same 788 bytes.
//
// Tile values are those of res/tiles.png (`gen_assets --list` names them);
// a solid cell is 1. Rooms made from scratch are better written as
// tools/rooms/*.txt for gen_maps; this tool is for looking at and patching
// any room file, including the ones the editor wrote.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "world/room.h"

namespace {

[[noreturn]] void fail(const std::string &where, const std::string &what)
{
    fprintf(stderr, "room_text: %s: %s\n", where.c_str(), what.c_str());
    exit(1);
}

void usage(FILE *out)
{
    fprintf(out,
            "usage: room_text show ROOM.bin [OUT.txt]\n"
            "       room_text make ROOM.txt OUT.bin\n");
}

// The coordinates are stored little-endian whatever the machine; keep the
// bytes exactly as they are, even the ones the game ignores on reading.
int32_t get_le32(const unsigned char *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

void put_le32(unsigned char *p, int32_t value)
{
    uint32_t v = (uint32_t)value;
    p[0] = (unsigned char)(v & 0xff);
    p[1] = (unsigned char)(v >> 8 & 0xff);
    p[2] = (unsigned char)(v >> 16 & 0xff);
    p[3] = (unsigned char)(v >> 24 & 0xff);
}

const char *const LAYER_NAMES[3] = {"ground", "decor", "solid"};

int show(const char *in_path, const char *out_path)
{
    FILE *in = fopen(in_path, "rb");
    if (!in)
        fail(in_path, "cannot open");
    unsigned char bytes[ROOM_FILE_SIZE + 1];
    size_t got = fread(bytes, 1, sizeof bytes, in);
    fclose(in);
    if (got != (size_t)ROOM_FILE_SIZE)
        fail(in_path, "a room file is " + std::to_string(ROOM_FILE_SIZE) + " bytes, this one " +
                          (got > (size_t)ROOM_FILE_SIZE ? "is longer"
                                                        : "has " + std::to_string(got)));

    FILE *out = stdout;
    if (out_path) {
        out = fopen(out_path, "w");
        if (!out)
            fail(out_path, "cannot write");
    }
    fprintf(out, "# %s: layers of %d rows by %d cells, hexadecimal, .. is 0\n", in_path,
            ROOM_ROWS, ROOM_COLS);
    fprintf(out, "room %d %d\n", (int)get_le32(bytes + 3 * ROOM_CELLS),
            (int)get_le32(bytes + 3 * ROOM_CELLS + 4));
    for (int layer = 0; layer < 3; layer++) {
        fprintf(out, "%s:\n", LAYER_NAMES[layer]);
        for (int row = 0; row < ROOM_ROWS; row++) {
            for (int col = 0; col < ROOM_COLS; col++) {
                unsigned value = bytes[layer * ROOM_CELLS + row * ROOM_COLS + col];
                if (col > 0)
                    fputc(' ', out);
                if (value == 0)
                    fputs("..", out);
                else
                    fprintf(out, "%02x", value);
            }
            fputc('\n', out);
        }
    }
    if (out_path && fclose(out) != 0)
        fail(out_path, "cannot write");
    return 0;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string trim(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && isspace((unsigned char)s[b]))
        b++;
    while (e > b && isspace((unsigned char)s[e - 1]))
        e--;
    return s.substr(b, e - b);
}

// Reads the 20 cells of one row into out; empty string on success, else why.
std::string parse_row(const std::string &line, unsigned char *out)
{
    std::vector<std::string> cells;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isspace((unsigned char)line[i]))
            i++;
        size_t start = i;
        while (i < line.size() && !isspace((unsigned char)line[i]))
            i++;
        if (i > start)
            cells.push_back(line.substr(start, i - start));
    }
    if (cells.size() != (size_t)ROOM_COLS)
        return "a row has " + std::to_string(ROOM_COLS) + " cells, this one " +
               std::to_string(cells.size());
    for (int col = 0; col < ROOM_COLS; col++) {
        const std::string &cell = cells[col];
        if (cell == "..") {
            out[col] = 0;
            continue;
        }
        int hi = cell.size() == 2 ? hex_digit(cell[0]) : -1;
        int lo = cell.size() == 2 ? hex_digit(cell[1]) : -1;
        if (hi < 0 || lo < 0)
            return "cell " + std::to_string(col + 1) + " is '" + cell +
                   "', not two hexadecimal digits or ..";
        out[col] = (unsigned char)(hi * 16 + lo);
    }
    return "";
}

bool parse_int32(const std::string &word, int32_t &value)
{
    if (word.empty())
        return false;
    char *end = nullptr;
    long long v = strtoll(word.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = (int32_t)v;
    return true;
}

int make(const char *in_path, const char *out_path)
{
    FILE *in = fopen(in_path, "r");
    if (!in)
        fail(in_path, "cannot open");
    std::vector<std::string> lines;
    std::string line;
    int c;
    while ((c = fgetc(in)) != EOF) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += (char)c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    fclose(in);

    unsigned char bytes[ROOM_FILE_SIZE];
    memset(bytes, 0, sizeof bytes);
    bool have_room = false;
    bool have_layer[3] = {false, false, false};
    size_t n = 0;
    auto where = [&](size_t index) { return std::string(in_path) + ":" + std::to_string(index + 1); };
    while (n < lines.size()) {
        std::string text = trim(lines[n]);
        if (text.empty() || text[0] == '#') {
            n++;
            continue;
        }
        if (text.compare(0, 5, "room ") == 0) {
            if (have_room)
                fail(where(n), "a second room line");
            char x_word[32] = "", y_word[32] = "", extra[8] = "";
            int32_t x, y;
            if (sscanf(text.c_str() + 5, "%31s %31s %7s", x_word, y_word, extra) != 2 ||
                !parse_int32(x_word, x) || !parse_int32(y_word, y))
                fail(where(n), "expected 'room X Y' with two whole numbers");
            put_le32(bytes + 3 * ROOM_CELLS, x);
            put_le32(bytes + 3 * ROOM_CELLS + 4, y);
            have_room = true;
            n++;
            continue;
        }
        int layer = -1;
        for (int l = 0; l < 3; l++)
            if (text == std::string(LAYER_NAMES[l]) + ":")
                layer = l;
        if (layer < 0)
            fail(where(n), "expected 'room X Y', 'ground:', 'decor:' or 'solid:', found '" +
                               text + "'");
        if (have_layer[layer])
            fail(where(n), std::string("a second ") + LAYER_NAMES[layer] + " layer");
        have_layer[layer] = true;
        n++;
        for (int row = 0; row < ROOM_ROWS; row++, n++) {
            if (n >= lines.size())
                fail(where(n), std::string("the ") + LAYER_NAMES[layer] + " layer ends after " +
                                   std::to_string(row) + " of " + std::to_string(ROOM_ROWS) +
                                   " rows");
            std::string why = parse_row(lines[n], bytes + layer * ROOM_CELLS + row * ROOM_COLS);
            if (!why.empty())
                fail(where(n), why);
        }
    }
    if (!have_room)
        fail(in_path, "no 'room X Y' line");
    for (int l = 0; l < 3; l++)
        if (!have_layer[l])
            fail(in_path, std::string("no ") + LAYER_NAMES[l] + " layer");

    // Write a neighbour first and rename it over, so a failed write never
    // leaves half a room behind.
    std::string temp = std::string(out_path) + ".tmp";
    FILE *out = fopen(temp.c_str(), "wb");
    if (!out)
        fail(out_path, "cannot write");
    bool ok = fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    ok = fclose(out) == 0 && ok;
    if (!ok || rename(temp.c_str(), out_path) != 0) {
        remove(temp.c_str());
        fail(out_path, "cannot write");
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
        usage(stdout);
        return 0;
    }
    if ((argc == 3 || argc == 4) && strcmp(argv[1], "show") == 0)
        return show(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 4 && strcmp(argv[1], "make") == 0)
        return make(argv[2], argv[3]);
    usage(stderr);
    return 2;
}
