// room_contrast: how well each room of a maps/ folder tells its walls from
// its floor, as the game draws them, where a way between walls is only one
// cell wide, and how clear the ground is in front of and beside each way out
// (door_approach.h).
//
//   room_contrast MAPS_DIR TILES_PNG [LEAST]
//
// For every edge where a wall cell (blocked by its ground tile, not by a
// thing standing on the floor) meets an open cell, the colour difference
// (CIE76 delta E) between the strips of pixels on the two sides of the edge:
// a rim, a shadow or a change of colour there is what the eye follows. A
// room's figure is its weakest edge. A one-cell gap is an open cell between
// two blocked cells, west and east or north and south, that leads on: the
// player fits it exactly and snags on its corners.
//
// Prints one line per room and one per way out; exits 1 when a room's figure
// is below LEAST (default 20), a room has a one-cell gap or a way out has
// less clear ground than door_approach::WANTED.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "door_approach.h"
#include "room_picture.h"
#include "world/doors.h"
#include "world/room.h"

using namespace room_picture;
using door_approach::inside;
using door_approach::passable;

namespace {

const float DEFAULT_LEAST = 20.0f;
// How deep into each cell the strips along an edge reach.
const int STRIP = 4;

struct Lab {
    float l = 0.0f, a = 0.0f, b = 0.0f;
};

float linear(uint8_t v)
{
    float c = (float)v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float lab_f(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

// The mean colour of a rectangle of the picture, in CIE L*a*b* (D65).
Lab mean_lab(const Image &img, int x0, int y0, int w, int h)
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const uint8_t *p = img.at(x, y);
            r += linear(p[0]);
            g += linear(p[1]);
            b += linear(p[2]);
        }
    float n = (float)(w * h);
    r /= n;
    g /= n;
    b /= n;
    float X = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float Y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float Z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    Lab out;
    out.l = 116.0f * lab_f(Y) - 16.0f;
    out.a = 500.0f * (lab_f(X) - lab_f(Y));
    out.b = 200.0f * (lab_f(Y) - lab_f(Z));
    return out;
}

float delta_e(const Lab &p, const Lab &q)
{
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

bool blocked(const Room &room, int c, int r) { return room.solid[r * ROOM_COLS + c] != 0; }
bool wall(const Room &room, int c, int r) { return blocked(room, c, r) && room.decor[r * ROOM_COLS + c] == 0; }

// The strip of a cell along its side facing (dx, dy).
void strip(int c, int r, int dx, int dy, int &x, int &y, int &w, int &h)
{
    x = c * TILE_SIZE + (dx > 0 ? TILE_SIZE - STRIP : 0);
    y = r * TILE_SIZE + (dy > 0 ? TILE_SIZE - STRIP : 0);
    w = dx != 0 ? STRIP : TILE_SIZE;
    h = dy != 0 ? STRIP : TILE_SIZE;
}

struct Weakest {
    float contrast = 1e9f;
    int wall_tile = 0, floor_tile = 0, col = 0, row = 0;
    int edges = 0;
};

Weakest weakest_edge(const Room &room, const Image &picture)
{
    static const int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    Weakest out;
    for (int r = 0; r < ROOM_ROWS; r++)
        for (int c = 0; c < ROOM_COLS; c++) {
            if (!wall(room, c, r))
                continue;
            for (const auto &s : SIDES) {
                int nc = c + s[0], nr = r + s[1];
                if (!inside(nc, nr) || blocked(room, nc, nr))
                    continue;
                int x, y, w, h;
                strip(c, r, s[0], s[1], x, y, w, h);
                Lab wall_side = mean_lab(picture, x, y, w, h);
                strip(nc, nr, -s[0], -s[1], x, y, w, h);
                Lab floor_side = mean_lab(picture, x, y, w, h);
                float d = delta_e(wall_side, floor_side);
                out.edges++;
                if (d < out.contrast) {
                    out.contrast = d;
                    out.wall_tile = room.ground[r * ROOM_COLS + c];
                    out.floor_tile = room.ground[nr * ROOM_COLS + nc];
                    out.col = c;
                    out.row = r;
                }
            }
        }
    return out;
}

// A place two cells square, all four passable: room for twice the player.
// Ways made of such places are two cells wide.
bool wide_place(const Room &room, int c, int r)
{
    return passable(room, c, r) && passable(room, c + 1, r) && passable(room, c, r + 1) &&
           passable(room, c + 1, r + 1);
}

// Numbers the 4-connected parts of the cells `open` takes; -1 elsewhere.
template <typename Open>
std::vector<int> label_parts(Open open)
{
    static const int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<int> label(ROOM_CELLS, -1);
    int next = 0;
    for (int start = 0; start < ROOM_CELLS; start++) {
        if (label[(size_t)start] >= 0 || !open(start % ROOM_COLS, start / ROOM_COLS))
            continue;
        std::vector<int> todo{start};
        label[(size_t)start] = next;
        while (!todo.empty()) {
            int n = todo.back();
            todo.pop_back();
            for (const auto &s : STEPS) {
                int c = n % ROOM_COLS + s[0], r = n / ROOM_COLS + s[1];
                int m = r * ROOM_COLS + c;
                if (inside(c, r) && label[(size_t)m] < 0 && open(c, r)) {
                    label[(size_t)m] = next;
                    todo.push_back(m);
                }
            }
        }
        next++;
    }
    return label;
}

// The wide part a cell lies in, or -1 when no wide place covers it.
int wide_part_at(const Room &room, const std::vector<int> &wide, int c, int r)
{
    for (int j = -1; j <= 0; j++)
        for (int i = -1; i <= 0; i++)
            if (inside(c + i, r + j) && wide_place(room, c + i, r + j))
                return wide[(size_t)((r + j) * ROOM_COLS + c + i)];
    return -1;
}

// One-cell gaps, each named by its first cell: a way of passable cells no
// wide place covers that joins two wide parts of the room, and an opening
// of the border one cell wide. A pocket one cell wide that leads nowhere is
// no gap.
std::vector<int> one_cell_gaps(const Room &room)
{
    static const int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<int> wide = label_parts([&](int c, int r) { return wide_place(room, c, r); });
    auto narrow = [&](int c, int r) { return passable(room, c, r) && wide_part_at(room, wide, c, r) < 0; };
    std::vector<int> way = label_parts(narrow);
    std::vector<int> first_cell(ROOM_CELLS, -1), first_part(ROOM_CELLS, -1);
    std::vector<bool> joins(ROOM_CELLS, false);
    for (int n = 0; n < ROOM_CELLS; n++) {
        int w = way[(size_t)n];
        if (w < 0)
            continue;
        if (first_cell[(size_t)w] < 0)
            first_cell[(size_t)w] = n;
        for (const auto &s : STEPS) {
            int c = n % ROOM_COLS + s[0], r = n / ROOM_COLS + s[1];
            int part = inside(c, r) && passable(room, c, r) ? wide_part_at(room, wide, c, r) : -1;
            if (part < 0)
                continue;
            if (first_part[(size_t)w] < 0)
                first_part[(size_t)w] = part;
            else if (first_part[(size_t)w] != part)
                joins[(size_t)w] = true;
        }
    }
    std::vector<int> gaps;
    for (int n = 0; n < ROOM_CELLS; n++) {
        int c = n % ROOM_COLS, r = n / ROOM_COLS;
        int w = way[(size_t)n];
        bool border = c == 0 || r == 0 || c == ROOM_COLS - 1 || r == ROOM_ROWS - 1;
        if (w >= 0 && ((joins[(size_t)w] && first_cell[(size_t)w] == n) || border))
            gaps.push_back(n);
    }
    return gaps;
}

// A side of an opening as the line prints it: its clear cells, or why a
// side with fewer is no snag.
std::string beside_text(const door_approach::Beside &b)
{
    if (b.flush)
        return "flush";
    std::string out = std::to_string(b.clear);
    return b.corner ? out + " to the corner" : out;
}

// One line per way out; false when one of them has too little clear ground.
bool print_approaches(const Room &room)
{
    bool all_good = true;
    for (const door_approach::Approach &a : door_approach::approaches(room)) {
        printf("  %s %s at %d-%d: %d deep, clear width %d (%s before, %s after)%s\n",
               door_approach::side_name(a.side), a.door ? "door" : "way", a.first, a.last, a.deep, a.width(),
               beside_text(a.before).c_str(), beside_text(a.after).c_str(), a.good() ? "" : "  <- narrow approach");
        all_good = all_good && a.good();
    }
    return all_good;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: %s MAPS_DIR TILES_PNG [LEAST]\n", argv[0]);
        return 2;
    }
    float least = argc == 4 ? (float)atof(argv[3]) : DEFAULT_LEAST;
    Image atlas = read_atlas(argv[2]);
    bool all_good = true;
    for (const Room &room : read_rooms(argv[1])) {
        Weakest w = weakest_edge(room, draw_room(room, atlas));
        std::vector<int> gaps = one_cell_gaps(room);
        bool good = w.edges == 0 || w.contrast >= least;
        printf("room %3d %3d: wall/floor contrast %5.1f", room.x, room.y, w.edges ? w.contrast : 0.0f);
        if (w.edges)
            printf(" (weakest: wall %d at %d,%d by floor %d)", w.wall_tile, w.col, w.row, w.floor_tile);
        for (int g : gaps)
            printf(" one-cell gap at %d,%d", g % ROOM_COLS, g / ROOM_COLS);
        printf("%s\n", good && gaps.empty() ? "" : "  <- too weak");
        bool approaches_good = print_approaches(room);
        all_good = all_good && good && gaps.empty() && approaches_good;
    }
    return all_good ? 0 : 1;
}
