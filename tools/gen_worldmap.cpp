// gen_worldmap: one picture of every room of a maps/ folder, drawn with the
// real tile atlas, each room at its place in the world grid: a level
// author's view of how each pack meets its room.
//
//   gen_worldmap MAPS_DIR TILES_PNG OUT_PNG [PIXELS_PER_CELL] [ROUTE_TXT]
//
// PIXELS_PER_CELL is 4, 8 (the default), 16 or 32. Each room is drawn like
// the game draws it (ground, then the decoration over it) and scaled down by
// averaging; solid cells are shaded darker and door cells (ground 8, the
// barred door) are framed in yellow. The room's coordinates stand in its
// top-left corner. Over the rooms go what a new game places (each enemy's
// start a red dot, the bosses' boxes, the fence, the player's start) and
// the way through the world as a white line from door to door, read from
// ROUTE_TXT or, when that is not given, from the route beside the room
// descriptions of a checkout (MAPS_DIR/../tools/rooms/route.txt), if there
// is one. We ship docs/worldmap.png made from the committed maps/ and route.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "font8x8.h"
#include "png_write.h"
#include "room_picture.h"
#include "rooms/room.h"

// The game's own table of a new game, so the map shows exactly where it
// puts every enemy, boss and the fence; it appends to the list below.
#include "objects/default_world.cpp"
World world;  // the list above fills world.objects

using namespace room_picture;

namespace {

const uint8_t DOOR_TILE = 8;
const int GAP = 2;          // pixels between neighbouring rooms
const int MARGIN = 8;
const int FOOTER = 20;

void shade(uint8_t *px, int num, int den)
{
    for (int k = 0; k < 3; k++)
        px[k] = (uint8_t)(px[k] * num / den);
}

void put(Image &img, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    if (x < 0 || y < 0 || x >= img.w || y >= img.h)
        return;
    uint8_t *p = img.at(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

void text(Image &img, int x, int y, const std::string &s, uint8_t r, uint8_t g, uint8_t b)
{
    for (size_t i = 0; i < s.size(); i++)
        for (int gy = 0; gy < 8; gy++)
            for (int gx = 0; gx < 8; gx++)
                if (font8x8::lit(s[i], gx, gy)) {
                    put(img, x + (int)i * 7 + gx + 1, y + gy + 1, 0, 0, 0);
                    put(img, x + (int)i * 7 + gx, y + gy, r, g, b);
                }
}

// The room as the game shows it, then scaled to `cell` pixels per cell.
Image render_room(const Room &room, const Image &atlas, int cell)
{
    Image full = draw_room(room, atlas);

    int k = TILE_SIZE / cell;
    Image small;
    small.w = ROOM_COLS * cell;
    small.h = ROOM_ROWS * cell;
    small.rgba.assign((size_t)small.w * (size_t)small.h * 4, 255);
    for (int y = 0; y < small.h; y++)
        for (int x = 0; x < small.w; x++) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; j++)
                for (int i = 0; i < k; i++) {
                    const uint8_t *p = full.at(x * k + i, y * k + j);
                    for (int ch = 0; ch < 3; ch++)
                        sum[ch] += p[ch];
                }
            uint8_t *q = small.at(x, y);
            for (int ch = 0; ch < 3; ch++)
                q[ch] = (uint8_t)((sum[ch] + k * k / 2) / (k * k));
        }

    for (int r = 0; r < ROOM_ROWS; r++)
        for (int c = 0; c < ROOM_COLS; c++) {
            int i = r * ROOM_COLS + c;
            bool door = room.ground[i] == DOOR_TILE;
            for (int y = 0; y < cell; y++)
                for (int x = 0; x < cell; x++) {
                    uint8_t *q = small.at(c * cell + x, r * cell + y);
                    bool edge = x == 0 || y == 0 || x == cell - 1 || y == cell - 1;
                    if (door && edge) {
                        q[0] = 255;
                        q[1] = 220;
                        q[2] = 40;
                    } else if (room.solid[i] != 0) {
                        shade(q, 11, 20);
                    }
                }
        }
    return small;
}

// ---------------------------------------------------------------------------
// What a new game places, and the way through the world, drawn over the
// rooms.

struct Placer {
    int min_x, min_y, cell, room_w, room_h;
    // Image position of a world point.
    void at(float wx, float wy, int &ix, int &iy) const
    {
        int rx = (int)std::floor(wx / (float)ROOM_WIDTH), ry = (int)std::floor(wy / (float)ROOM_HEIGHT);
        float lx = wx - (float)(rx * ROOM_WIDTH), ly = wy - (float)(ry * ROOM_HEIGHT);
        ix = MARGIN + (rx - min_x) * (room_w + GAP) + (int)std::floor(lx * (float)cell / (float)TILE_SIZE);
        iy = MARGIN + (ry - min_y) * (room_h + GAP) + (int)std::floor(ly * (float)cell / (float)TILE_SIZE);
    }
};

void fill(Image &img, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            put(img, x, y, r, g, b);
}

void frame(Image &img, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b)
{
    for (int x = x0; x <= x1; x++) {
        put(img, x, y0, r, g, b);
        put(img, x, y1, r, g, b);
    }
    for (int y = y0; y <= y1; y++) {
        put(img, x0, y, r, g, b);
        put(img, x1, y, r, g, b);
    }
}

void line(Image &img, int x0, int y0, int x1, int y1, int half, uint8_t r, uint8_t g, uint8_t b)
{
    int dx = abs(x1 - x0), dy = -abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        fill(img, x0 - half, y0 - half, x0 + half, y0 + half, r, g, b);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Red dots where enemies start, orange frames round the bosses, the fence
// in magenta and the player's start in green.
void draw_new_game(Image &img, const Placer &pl)
{
    objects.clear();
    build_default_objects();
    int dot = std::max(1, pl.cell / 4);
    for (const ObjectRecord &o : objects) {
        int x0, y0, x1, y1;
        switch (o.type) {
        case OBJECT_ENEMY:
            pl.at((float)o.x + 16.0f, (float)o.y + 16.0f, x0, y0);
            fill(img, x0 - dot, y0 - dot, x0 + dot, y0 + dot, 120, 0, 0);
            fill(img, x0 - dot + 1, y0 - dot + 1, x0 + dot - 1, y0 + dot - 1, 255, 40, 40);
            break;
        default:
            if (boss_kind_of_type(o.type) < 0)
                break;
            pl.at((float)o.x, (float)o.y, x0, y0);
            pl.at((float)o.x + 127.0f, (float)o.y + 127.0f, x1, y1);
            frame(img, x0, y0, x1, y1, 255, 150, 0);
            frame(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 255, 150, 0);
            break;
        case OBJECT_FENCE:
            pl.at((float)o.x, (float)o.y, x0, y0);
            pl.at((float)o.x + 127.0f, (float)o.y + 31.0f, x1, y1);
            frame(img, x0, y0, x1, y1, 255, 0, 255);
            break;
        case OBJECT_PLAYER:
            pl.at((float)o.x + 16.0f, (float)o.y + 16.0f, x0, y0);
            fill(img, x0 - dot - 1, y0 - dot - 1, x0 + dot + 1, y0 + dot + 1, 0, 90, 0);
            fill(img, x0 - dot, y0 - dot, x0 + dot, y0 + dot, 60, 255, 60);
            break;
        }
    }
}

struct Leg {
    int rx, ry;
    bool via = false;
    float vx = 0.0f, vy = 0.0f;  // local pixels
};

struct Route {
    int start_rx = 0, start_ry = 0;
    float start_x = 0.0f, start_y = 0.0f;
    std::vector<Leg> legs;  // the start room first
};

Route read_route(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        fail("cannot read " + path);
    Route route;
    char buf[256];
    int line_no = 0;
    while (fgets(buf, sizeof buf, f) != NULL) {
        line_no++;
        std::string l = buf;
        l = l.substr(0, l.find('#'));
        char word[16];
        Leg leg;
        float a = 0.0f, b = 0.0f;
        char via[8];
        int n = sscanf(l.c_str(), "%15s", word);
        if (n != 1)
            continue;
        std::string w = word;
        if (w == "start" && sscanf(l.c_str(), "%*s %d %d %f %f", &route.start_rx, &route.start_ry, &route.start_x,
                                   &route.start_y) == 4 && route.legs.empty()) {
            Leg first;
            first.rx = route.start_rx;
            first.ry = route.start_ry;
            route.legs.push_back(first);
        } else if (w == "room" && !route.legs.empty() &&
                   (n = sscanf(l.c_str(), "%*s %d %d %7s %f %f", &leg.rx, &leg.ry, via, &a, &b)) >= 2) {
            if (n == 5 && strcmp(via, "via") == 0) {
                leg.via = true;
                leg.vx = a;
                leg.vy = b;
            } else if (n != 2) {
                fail(path + ":" + std::to_string(line_no) + ": expected 'room X Y [via X Y]'");
            }
            const Leg &prev = route.legs.back();
            if (abs(leg.rx - prev.rx) + abs(leg.ry - prev.ry) != 1)
                fail(path + ":" + std::to_string(line_no) + ": not a neighbour of the room before");
            route.legs.push_back(leg);
        } else {
            fail(path + ":" + std::to_string(line_no) + ": expected 'start RX RY X Y' first, then 'room X Y [via X Y]'");
        }
    }
    fclose(f);
    if (route.legs.empty())
        fail(path + ": no start");
    return route;
}

const Room *room_at(const std::vector<Room> &rooms, int x, int y)
{
    for (const Room &r : rooms)
        if (r.x == x && r.y == y)
            return &r;
    return nullptr;
}

bool walkable(const Room &r, int c, int row)
{
    int i = row * ROOM_COLS + c;
    return r.solid[i] == 0 || r.ground[i] == DOOR_TILE;
}

// Cells of a shortest way (eight neighbours, no corner cut) from any of the
// sources to any of the goals; empty when there is none.
std::vector<int> find_way(const Room &r, const std::vector<int> &sources, const std::vector<int> &goals)
{
    std::vector<int> from(ROOM_CELLS, -1);
    std::vector<int> todo;
    for (int s : sources)
        if (from[(size_t)s] < 0) {
            from[(size_t)s] = s;
            todo.push_back(s);
        }
    std::vector<char> goal(ROOM_CELLS, 0);
    for (int g : goals)
        goal[(size_t)g] = 1;
    for (size_t k = 0; k < todo.size(); k++) {
        int n = todo[k];
        if (goal[(size_t)n]) {
            std::vector<int> way;
            for (int m = n; ; m = from[(size_t)m]) {
                way.push_back(m);
                if (from[(size_t)m] == m)
                    break;
            }
            std::reverse(way.begin(), way.end());
            return way;
        }
        int c = n % ROOM_COLS, row = n / ROOM_COLS;
        for (int dr = -1; dr <= 1; dr++)
            for (int dc = -1; dc <= 1; dc++) {
                int nc = c + dc, nr = row + dr;
                if ((dc == 0 && dr == 0) || nc < 0 || nr < 0 || nc >= ROOM_COLS || nr >= ROOM_ROWS)
                    continue;
                if (!walkable(r, nc, nr))
                    continue;
                if (dc != 0 && dr != 0 && (!walkable(r, c + dc, row) || !walkable(r, c, row + dr)))
                    continue;
                int m = nr * ROOM_COLS + nc;
                if (from[(size_t)m] >= 0)
                    continue;
                from[(size_t)m] = n;
                todo.push_back(m);
            }
    }
    return {};
}

// The walkable border cells of a room on the side facing (dx, dy).
std::vector<int> opening(const Room &r, int dx, int dy)
{
    std::vector<int> out;
    for (int k = 0; k < (dx != 0 ? ROOM_ROWS : ROOM_COLS); k++) {
        int c = dx < 0 ? 0 : dx > 0 ? ROOM_COLS - 1 : k;
        int row = dy < 0 ? 0 : dy > 0 ? ROOM_ROWS - 1 : k;
        if (walkable(r, c, row))
            out.push_back(row * ROOM_COLS + c);
    }
    return out;
}

// The middle cells of an opening, where the way is drawn through it.
std::vector<int> middle(const std::vector<int> &cells)
{
    if (cells.size() <= 2)
        return cells;
    size_t m = cells.size() / 2;
    return {cells[m - 1], cells[m]};
}

void draw_route(Image &img, const Placer &pl, const std::vector<Room> &rooms, const Route &route)
{
    std::vector<std::pair<int, int>> points;  // image positions along the way
    std::vector<std::pair<int, int>> legs_start;
    auto cell_point = [&](const Room &r, int n) {
        int ix, iy;
        pl.at((float)(r.x * ROOM_WIDTH + n % ROOM_COLS * TILE_SIZE + 16),
              (float)(r.y * ROOM_HEIGHT + n / ROOM_COLS * TILE_SIZE + 16), ix, iy);
        return std::make_pair(ix, iy);
    };
    std::vector<int> here;  // where the way stands in the current room
    for (size_t i = 0; i < route.legs.size(); i++) {
        const Leg &leg = route.legs[i];
        const Room *r = room_at(rooms, leg.rx, leg.ry);
        if (r == nullptr)
            fail("the route goes through room (" + std::to_string(leg.rx) + ", " + std::to_string(leg.ry) +
                 "), which has no file");
        if (i == 0) {
            int c = (int)route.start_x / TILE_SIZE, row = (int)route.start_y / TILE_SIZE;
            here = {row * ROOM_COLS + c};
        }
        legs_start.push_back(cell_point(*r, here[0]));
        std::vector<std::vector<int>> stops;
        if (leg.via)
            stops.push_back({(int)leg.vy / TILE_SIZE * ROOM_COLS + (int)leg.vx / TILE_SIZE});
        int dx = 0, dy = 0;
        if (i + 1 < route.legs.size()) {
            dx = route.legs[i + 1].rx - leg.rx;
            dy = route.legs[i + 1].ry - leg.ry;
            stops.push_back(middle(opening(*r, dx, dy)));
        }
        for (const std::vector<int> &goal : stops) {
            std::vector<int> way = find_way(*r, here, goal);
            if (way.empty())
                fail("the route finds no way through room (" + std::to_string(leg.rx) + ", " +
                     std::to_string(leg.ry) + ")");
            for (int n : way)
                points.push_back(cell_point(*r, n));
            here = {way.back()};
        }
        if (i + 1 < route.legs.size()) {
            // Across the edge into the same row or column of the next room.
            int n = here[0], c = n % ROOM_COLS, row = n / ROOM_COLS;
            if (dx != 0)
                c = dx > 0 ? 0 : ROOM_COLS - 1;
            else
                row = dy > 0 ? 0 : ROOM_ROWS - 1;
            here = {row * ROOM_COLS + c};
        }
    }
    // A white line with a dark rim, so it reads over any floor.
    int half = pl.cell / 16;
    for (int pass = 0; pass < 2; pass++)
        for (size_t k = 1; k < points.size(); k++)
            line(img, points[k - 1].first, points[k - 1].second, points[k].first, points[k].second,
                 pass == 0 ? half + 1 : half, pass == 0 ? 20 : 255, pass == 0 ? 20 : 255, pass == 0 ? 30 : 255);
    // Each leg's number where it begins, so a room walked twice reads right.
    for (size_t k = 0; k < legs_start.size(); k++)
        text(img, legs_start[k].first + 3, legs_start[k].second - 10, std::to_string(k + 1), 255, 255, 120);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 6) {
        fprintf(stderr, "usage: %s MAPS_DIR TILES_PNG OUT_PNG [PIXELS_PER_CELL] [ROUTE_TXT]\n", argv[0]);
        return 2;
    }
    int cell = argc >= 5 ? atoi(argv[4]) : 8;
    if (cell != 4 && cell != 8 && cell != 16 && cell != 32)
        fail("PIXELS_PER_CELL must be 4, 8, 16 or 32");
    Image atlas = read_atlas(argv[2]);
    std::vector<Room> rooms = read_rooms(argv[1]);

    int min_x = rooms[0].x, max_x = rooms[0].x, min_y = rooms[0].y, max_y = rooms[0].y;
    for (const Room &r : rooms) {
        min_x = std::min(min_x, (int)r.x);
        max_x = std::max(max_x, (int)r.x);
        min_y = std::min(min_y, (int)r.y);
        max_y = std::max(max_y, (int)r.y);
    }
    if (max_x - min_x > 63 || max_y - min_y > 63)
        fail("the rooms spread over more than 64 x 64 places");
    const int room_w = ROOM_COLS * cell, room_h = ROOM_ROWS * cell;
    Image out;
    out.w = 2 * MARGIN + (max_x - min_x + 1) * (room_w + GAP) - GAP;
    out.h = 2 * MARGIN + (max_y - min_y + 1) * (room_h + GAP) - GAP + FOOTER;
    out.rgba.resize((size_t)out.w * (size_t)out.h * 4);
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 24;
        out.rgba[i + 1] = 24;
        out.rgba[i + 2] = 32;
        out.rgba[i + 3] = 255;
    }
    for (const Room &room : rooms) {
        Image small = render_room(room, atlas, cell);
        int ox = MARGIN + (room.x - min_x) * (room_w + GAP);
        int oy = MARGIN + (room.y - min_y) * (room_h + GAP);
        for (int y = 0; y < small.h; y++)
            memcpy(out.at(ox, oy + y), small.at(0, y), (size_t)small.w * 4);
        text(out, ox + 3, oy + 3, std::to_string(room.x) + " " + std::to_string(room.y), 255, 255, 255);
    }
    Placer placer{min_x, min_y, cell, room_w, room_h};
    draw_new_game(out, placer);
    std::string route_path = argc == 6 ? argv[5] : std::string(argv[1]) + "/../tools/rooms/route.txt";
    FILE *route_file = fopen(route_path.c_str(), "rb");
    if (route_file != NULL) {
        fclose(route_file);
        draw_route(out, placer, rooms, read_route(route_path));
    } else if (argc == 6) {
        fail("cannot read " + route_path);
    }
    text(out, MARGIN, out.h - FOOTER + 4,
         "darker: solid  yellow: door  red: enemy starts  orange: bosses  magenta: fence  green: start"
         "  white: the way",
         230, 230, 230);

    if (!png_write::write_rgba(argv[3], out.w, out.h, out.rgba.data()))
        fail(std::string("cannot write ") + argv[3]);
    printf("gen_worldmap: %zu rooms, %d x %d pixels, written to %s\n", rooms.size(), out.w, out.h,
           argv[3]);
    return 0;
}
