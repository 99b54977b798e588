// The shipped world in maps/: what the game relies on its rooms to hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/world.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "sim_fixture.h"
#include "world/collision.h"
#include "world/doors.h"
#include "world/room.h"

namespace {

enum Side { NORTH, SOUTH, WEST, EAST };

// One way out of a room: the border cells along one side (columns for north
// and south, rows for west and east) that are open or hold a door.
struct Exit {
    Side side;
    std::vector<int> cells;
    bool door;  // shipped closed (ground 8, solid 1); the game opens it
};

struct RouteRoom {
    int x, y;
    std::vector<Exit> exits;
};

// Every room of the world: the route through the whole game, from the
// courtyard to the last boss, and the loading yard beside the storehouse,
// which lies open to it along its whole east side so that none of the pack
// standing by that side is pushed out of the storehouse.
const std::vector<RouteRoom> &route()
{
    static const std::vector<int> yard_side = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    static const std::vector<RouteRoom> rooms = {
        {0, 0, {{NORTH, {10, 11}, true}}},
        {0, -1, {{SOUTH, {10, 11}, false}, {WEST, {5, 6}, true}, {EAST, {5, 6}, true}}},
        {-1, -1, {{EAST, {5, 6}, false}}},
        {1, -1, {{WEST, {5, 6}, false}, {NORTH, {10, 11}, true}, {EAST, yard_side, false}}},
        {2, -1, {{WEST, yard_side, false}}},
        {1, -2, {{SOUTH, {10, 11}, false}, {NORTH, {8, 9, 10}, false}}},
        {1, -3, {{SOUTH, {8, 9, 10}, false}, {WEST, {9, 10}, false}}},
        {0, -3, {{EAST, {9, 10}, false}, {NORTH, {15, 16}, false}}},
        {0, -4, {{SOUTH, {15, 16}, false}, {WEST, {5, 6}, false}}},
        {-1, -4, {{EAST, {5, 6}, false}, {WEST, {5, 6}, false}}},
        {-2, -4, {{EAST, {5, 6}, false}, {NORTH, {10, 11}, false}}},
        {-2, -5, {{SOUTH, {10, 11}, false}}},
    };
    return rooms;
}

int cell(int col, int row) { return row * ROOM_COLS + col; }

// The border cell of `side` at position k along it.
void border_cell(Side side, int k, int &col, int &row)
{
    switch (side) {
    case NORTH: col = k; row = 0; break;
    case SOUTH: col = k; row = ROOM_ROWS - 1; break;
    case WEST: col = 0; row = k; break;
    case EAST: col = ROOM_COLS - 1; row = k; break;
    }
}

Side opposite(Side s)
{
    switch (s) {
    case NORTH: return SOUTH;
    case SOUTH: return NORTH;
    case WEST: return EAST;
    default: return WEST;
    }
}

void step_of(Side s, int &dx, int &dy)
{
    dx = s == EAST ? 1 : s == WEST ? -1 : 0;
    dy = s == SOUTH ? 1 : s == NORTH ? -1 : 0;
}

std::string map_path(int x, int y)
{
    return std::string(QUARNEL_SOURCE_DIR) + "/maps/room" + std::to_string(x) + "_" +
           std::to_string(y) + ".bin";
}

std::string room_name(int x, int y)
{
    return "room (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The committed file as raw bytes, as the game would copy them into a Room.
bool load_shipped(int x, int y, Room &room)
{
    std::string bytes = read_file(map_path(x, y));
    if (bytes.size() != (size_t)ROOM_FILE_SIZE)
        return false;
    memcpy(&room, bytes.data(), sizeof room);
    return true;
}

const RouteRoom *find_route_room(int x, int y)
{
    for (const RouteRoom &r : route())
        if (r.x == x && r.y == y)
            return &r;
    return nullptr;
}

class MapsTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        for (const RouteRoom &r : route()) {
            Room room;
            ASSERT_TRUE(load_shipped(r.x, r.y, room)) << map_path(r.x, r.y);
            rooms[{r.x, r.y}] = room;
        }
    }

    const Room &room(int x, int y) { return rooms.at({x, y}); }

    // Makes the shipped room the one the collision code consults.
    void enter(int x, int y)
    {
        current_room = room(x, y);
        current_room.x = x;
        current_room.y = y;
    }

    std::map<std::pair<int, int>, Room> rooms;
};

} // namespace

TEST_F(MapsTest, EveryRouteRoomIsAFullRoomFileFiledUnderItsOwnCoordinates)
{
    for (const RouteRoom &r : route()) {
        std::string bytes = read_file(map_path(r.x, r.y));
        ASSERT_EQ(bytes.size(), (size_t)ROOM_FILE_SIZE) << map_path(r.x, r.y);
        EXPECT_EQ(room(r.x, r.y).x, r.x) << room_name(r.x, r.y);
        EXPECT_EQ(room(r.x, r.y).y, r.y) << room_name(r.x, r.y);
    }
}

// The door rules find their cells closed in the file, on the border where
// the door table puts them, and no other room ships a closed door.
TEST_F(MapsTest, DoorCellsShipClosedWhereTheDoorTablePutsThem)
{
    struct DoorCell {
        int x, y, col, row;
    };
    const DoorCell doors[] = {
        {0, 0, 10, 0},  {0, 0, 11, 0},  {0, -1, 0, 5},   {0, -1, 0, 6},
        {0, -1, 19, 5}, {0, -1, 19, 6}, {1, -1, 10, 0},  {1, -1, 11, 0},
    };
    std::set<std::tuple<int, int, int, int>> expected;
    for (const DoorCell &d : doors) {
        const Room &r = room(d.x, d.y);
        EXPECT_EQ(r.ground[cell(d.col, d.row)], DOOR_CLOSED_TILE)
            << room_name(d.x, d.y) << " cell (" << d.col << ", " << d.row << ")";
        EXPECT_EQ(r.solid[cell(d.col, d.row)], 1)
            << room_name(d.x, d.y) << " cell (" << d.col << ", " << d.row << ")";
        expected.insert({d.x, d.y, d.col, d.row});
    }
    for (const RouteRoom &rr : route())
        for (int row = 0; row < ROOM_ROWS; row++)
            for (int col = 0; col < ROOM_COLS; col++)
                if (room(rr.x, rr.y).ground[cell(col, row)] == DOOR_CLOSED_TILE) {
                    EXPECT_TRUE(expected.count({rr.x, rr.y, col, row}))
                        << "stray door tile in " << room_name(rr.x, rr.y) << " at (" << col
                        << ", " << row << ")";
                }
}

// Nobody walks by accident into the empty rooms around the world: every
// border cell is solid except the route's exits, and each exit meets an
// exit of the neighbouring room cell for cell.
TEST_F(MapsTest, BordersAreClosedExceptTheRoutesExitsWhichMatchOnBothSides)
{
    for (const RouteRoom &rr : route()) {
        const Room &r = room(rr.x, rr.y);
        std::set<std::pair<int, int>> open_cells;
        for (const Exit &e : rr.exits) {
            EXPECT_GE(e.cells.size(), 2u) << room_name(rr.x, rr.y) << ": the player needs two cells";
            for (int k : e.cells) {
                int col = 0, row = 0;
                border_cell(e.side, k, col, row);
                open_cells.insert({col, row});
                if (!e.door) {
                    EXPECT_EQ(r.solid[cell(col, row)], 0)
                        << room_name(rr.x, rr.y) << " exit cell (" << col << ", " << row << ")";
                }
            }
            int dx, dy;
            step_of(e.side, dx, dy);
            const RouteRoom *next = find_route_room(rr.x + dx, rr.y + dy);
            ASSERT_NE(next, nullptr) << room_name(rr.x, rr.y) << " leads out of the world";
            bool matched = false;
            for (const Exit &back : next->exits)
                if (back.side == opposite(e.side) && back.cells == e.cells)
                    matched = true;
            EXPECT_TRUE(matched) << room_name(rr.x, rr.y) << " and " << room_name(next->x, next->y)
                                 << " disagree about their shared opening";
        }
        for (int row = 0; row < ROOM_ROWS; row++)
            for (int col = 0; col < ROOM_COLS; col++) {
                bool border = row == 0 || col == 0 || row == ROOM_ROWS - 1 || col == ROOM_COLS - 1;
                if (border && !open_cells.count({col, row})) {
                    EXPECT_NE(r.solid[cell(col, row)], 0)
                        << room_name(rr.x, rr.y) << " has a hole at (" << col << ", " << row << ")";
                }
            }
    }
}

// A player walks 45 pixels into a room at the end of a scroll: the two
// cells inside every exit cell are floor, or the walls would push the
// player straight back out (a stalagmite once did so under the fence).
TEST_F(MapsTest, EveryExitOpensOntoFloor)
{
    for (const RouteRoom &rr : route()) {
        const Room &r = room(rr.x, rr.y);
        for (const Exit &e : rr.exits) {
            int dx, dy;
            step_of(opposite(e.side), dx, dy);
            for (int k : e.cells) {
                int col = 0, row = 0;
                border_cell(e.side, k, col, row);
                for (int depth = 1; depth <= 2; depth++)
                    EXPECT_EQ(r.solid[cell(col + dx * depth, row + dy * depth)], 0)
                        << room_name(rr.x, rr.y) << " behind exit cell (" << col << ", " << row << ")";
            }
        }
    }
}

// Everything a new game places must stand free: the player and the bosses
// on open floor, the enemies too, or overlapping nothing but border walls,
// which the first frame's push-out moves them off (the columns along the
// west and east walls, and the rows just above a south wall), and that
// push-out keeps every one of them in its own room, where it takes part.
TEST_F(MapsTest, DefaultWorldStandsOnOpenFloor)
{
    objects.clear();
    build_default_objects();
    ASSERT_EQ(objects.size(), DEFAULT_WORLD_RECORDS);
    int enemies_checked = 0;
    for (size_t i = 0; i < objects.size(); i++) {
        const ObjectRecord &o = objects[i];
        if (o.type == OBJECT_PROGRESS || o.type == OBJECT_FENCE)
            continue;
        float x = (float)o.x, y = (float)o.y;
        RoomCoord rc = room_of(x, y);
        ASSERT_NE(find_route_room(rc.x, rc.y), nullptr) << "record " << i << " stands outside the world";
        enter(rc.x, rc.y);
        float size = (o.type == OBJECT_ENEMY || o.type == OBJECT_PLAYER) ? 32.0f : 128.0f;
        if (o.type != OBJECT_ENEMY) {
            EXPECT_FALSE(box_hits_solid(x, y, size, size)) << "record " << i << " in " << room_name(rc.x, rc.y);
            continue;
        }
        enemies_checked++;
        float lx = x - (float)(rc.x * ROOM_WIDTH), ly = y - (float)(rc.y * ROOM_HEIGHT);
        for (int row = 0; row < ROOM_ROWS; row++)
            for (int col = 0; col < ROOM_COLS; col++) {
                bool overlaps = lx < (float)(col * TILE_SIZE + TILE_SIZE) && lx + size > (float)(col * TILE_SIZE) &&
                                ly < (float)(row * TILE_SIZE + TILE_SIZE) && ly + size > (float)(row * TILE_SIZE);
                bool border = row == 0 || col == 0 || row == ROOM_ROWS - 1 || col == ROOM_COLS - 1;
                if (overlaps && !border) {
                    EXPECT_EQ(current_room.solid[cell(col, row)], 0)
                        << "enemy record " << i << " stands in an inner wall of " << room_name(rc.x, rc.y);
                }
            }
        float px = x, py = y;
        for (int frame = 0; frame < 2 && box_hits_solid(px, py, size, size); frame++)
            resolve_walls(px, py, size, size);
        EXPECT_FALSE(box_hits_solid(px, py, size, size))
            << "enemy record " << i << " at (" << o.x << ", " << o.y << ") stays in a wall";
        // A border wall whose middle the box's centre has passed would push it
        // out of the room (the storehouse's column at local x 625 reaches past
        // the east edge); there the border must be open.
        EXPECT_TRUE(room_of(px, py) == rc) << "enemy record " << i << " is pushed out of its room";
    }
    EXPECT_EQ(enemies_checked, (int)(DEFAULT_WORLD_RECORDS - DEFAULT_SINGLE_RECORDS));
}

// The wanderer must stay in its arena: every way out is narrower than its
// 128 pixels, and the north gap lies wholly under the fence, so crossing it
// means touching the fence.
TEST_F(MapsTest, WandererArenaHoldsTheBossAndItsOnlyWayOnLiesUnderTheFence)
{
    objects.clear();
    build_default_objects();
    const ObjectRecord &fence_record = objects[5];
    ASSERT_EQ(fence_record.type, OBJECT_FENCE);
    RoomCoord arena = room_of((float)fence_record.x, (float)fence_record.y);
    ASSERT_TRUE(arena == room_of((float)objects[4].x, (float)objects[4].y)) << "fence and wanderer share a room";
    const Room &r = room(arena.x, arena.y);
    float fence_left = (float)(fence_record.x - arena.x * ROOM_WIDTH);
    const float fence_w = 128.0f;

    const Side sides[] = {NORTH, SOUTH, WEST, EAST};
    for (Side s : sides) {
        int n = (s == NORTH || s == SOUTH) ? ROOM_COLS : ROOM_ROWS;
        int run = 0;
        for (int k = 0; k <= n; k++) {
            int col = 0, row = 0;
            bool open = false;
            if (k < n) {
                border_cell(s, k, col, row);
                open = r.solid[cell(col, row)] == 0;
            }
            if (open) {
                run++;
                if (s == NORTH) {
                    EXPECT_GE((float)(col * TILE_SIZE), fence_left) << "north gap cell " << col;
                    EXPECT_LE((float)(col * TILE_SIZE + TILE_SIZE), fence_left + fence_w)
                        << "north gap cell " << col;
                }
            } else {
                EXPECT_LT(run * TILE_SIZE, 128) << "an opening the wanderer fits through";
                run = 0;
            }
        }
    }
    // Every place the wanderer's box can reach from its start, moving in
    // 4-pixel steps without meeting a wall, lies wholly inside the room.
    enter(arena.x, arena.y);
    float left = (float)(arena.x * ROOM_WIDTH), top = (float)(arena.y * ROOM_HEIGHT);
    const int step = 4, span_x = (ROOM_WIDTH + 256) / step, span_y = (ROOM_HEIGHT + 256) / step;
    auto pos_x = [&](int i) { return left - 128.0f + (float)(i * step); };
    auto pos_y = [&](int j) { return top - 128.0f + (float)(j * step); };
    std::vector<char> seen((size_t)(span_x * span_y), 0);
    int sx = (int)((float)objects[4].x - pos_x(0)) / step, sy = (int)((float)objects[4].y - pos_y(0)) / step;
    ASSERT_FALSE(box_hits_solid(pos_x(sx), pos_y(sy), 128.0f, 128.0f));
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    seen[(size_t)(sy * span_x + sx)] = 1;
    int reached = 0;
    while (!todo.empty()) {
        auto [i, j] = todo.front();
        todo.pop_front();
        reached++;
        float bx = pos_x(i) - left, by = pos_y(j) - top;
        ASSERT_TRUE(bx >= 0.0f && by >= 0.0f && bx + 128.0f <= 640.0f && by + 128.0f <= 416.0f)
            << "the wanderer gets out at local (" << bx << ", " << by << ")";
        const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; k++) {
            int ni = i + di[k], nj = j + dj[k];
            if (ni < 0 || nj < 0 || ni >= span_x || nj >= span_y || seen[(size_t)(nj * span_x + ni)])
                continue;
            seen[(size_t)(nj * span_x + ni)] = 1;
            if (!box_hits_solid(pos_x(ni), pos_y(nj), 128.0f, 128.0f))
                todo.push_back({ni, nj});
        }
    }
    EXPECT_GT(reached, 100) << "the wanderer has room to wander";
}

namespace {

// Free cells of the shipped world with the doors open, searched 4-neighbour
// from the player's start; the fence stands on open floor and costs only the
// shield, so it does not block here.
struct WorldSearch {
    std::map<std::pair<int, int>, Room> *rooms;
    std::set<std::tuple<int, int, int, int>> seen;  // room x, room y, col, row

    bool free_cell(int rx, int ry, int col, int row)
    {
        auto it = rooms->find({rx, ry});
        if (it == rooms->end())
            return false;
        int i = cell(col, row);
        return it->second.solid[i] == 0 || it->second.ground[i] == DOOR_CLOSED_TILE;
    }

    void run(int rx, int ry, int col, int row)
    {
        std::deque<std::tuple<int, int, int, int>> todo;
        todo.push_back({rx, ry, col, row});
        seen.insert(todo.front());
        const int dc[] = {1, -1, 0, 0}, dr[] = {0, 0, 1, -1};
        while (!todo.empty()) {
            auto [x, y, c, r] = todo.front();
            todo.pop_front();
            for (int k = 0; k < 4; k++) {
                int nx = x, ny = y, nc = c + dc[k], nr = r + dr[k];
                if (nc < 0) { nc += ROOM_COLS; nx--; }
                if (nc >= ROOM_COLS) { nc -= ROOM_COLS; nx++; }
                if (nr < 0) { nr += ROOM_ROWS; ny--; }
                if (nr >= ROOM_ROWS) { nr -= ROOM_ROWS; ny++; }
                std::tuple<int, int, int, int> next{nx, ny, nc, nr};
                if (seen.count(next) || !free_cell(nx, ny, nc, nr))
                    continue;
                seen.insert(next);
                todo.push_back(next);
            }
        }
    }

    // True when a player standing on reachable cells only would pick up a
    // 32 x 32 pickup at world (x, y): its centre comes within 32 pixels of
    // the pickup's centre.
    bool collects(float x, float y)
    {
        for (float py = y - 32.0f; py <= y + 32.0f; py += 4.0f)
            for (float px = x - 32.0f; px <= x + 32.0f; px += 4.0f)
                if (std::hypot(px - x, py - y) < 32.0f && reaches_box(px, py))
                    return true;
        return false;
    }

    // True when the 32 x 32 box at world (x, y) lies on reachable cells only.
    bool reaches_box(float x, float y)
    {
        int wx = float_to_int(x), wy = float_to_int(y);
        for (int py : {wy, wy + 31})
            for (int px : {wx, wx + 31}) {
                RoomCoord rc = room_of((float)px, (float)py);
                int col = (px - rc.x * ROOM_WIDTH) / TILE_SIZE, row = (py - rc.y * ROOM_HEIGHT) / TILE_SIZE;
                if (!seen.count({rc.x, rc.y, col, row}))
                    return false;
            }
        return true;
    }
};

} // namespace

// From the start, with the doors open, every book a boss drops can be picked
// up from reachable floor: the way leads through every boss room in turn.
TEST_F(MapsTest, EveryBookDropIsReachableFromTheStart)
{
    objects.clear();
    build_default_objects();
    const ObjectRecord &start = objects[0];
    enter(0, 0);
    EXPECT_FALSE(box_hits_solid((float)start.x, (float)start.y, 32.0f, 32.0f));

    WorldSearch search;
    search.rooms = &rooms;
    RoomCoord rc = room_of((float)start.x, (float)start.y);
    search.run(rc.x, rc.y, (start.x - rc.x * ROOM_WIDTH) / TILE_SIZE, (start.y - rc.y * ROOM_HEIGHT) / TILE_SIZE);

    // Where the books fall: 200 px east of the centre of the two gunners,
    // the second of the last boss's 30 px lower, and the middle of the
    // wanderer's room for its book.
    struct Drop {
        const char *what;
        float x, y;
    };
    const ObjectRecord &b1 = objects[2], &b4 = objects[3], &b2 = objects[4];
    RoomCoord arena = room_of((float)b2.x, (float)b2.y);
    const Drop drops[] = {
        {"oil book", (float)(b1.x + 64 + 200), (float)(b1.y + 64)},
        {"shield book", (float)(arena.x * ROOM_WIDTH + 320), (float)(arena.y * ROOM_HEIGHT + 240)},
        {"book of slot 1", (float)(b4.x + 64 + 200), (float)(b4.y + 64)},
        {"book of slot 4", (float)(b4.x + 64 + 200), (float)(b4.y + 64 + 30)},
    };
    for (const Drop &d : drops)
        EXPECT_TRUE(search.collects(d.x, d.y)) << d.what << " at (" << d.x << ", " << d.y << ")";

    // Every room of the route is walked through.
    for (const RouteRoom &r : route()) {
        bool any = false;
        for (const auto &s : search.seen)
            if (std::get<0>(s) == r.x && std::get<1>(s) == r.y)
                any = true;
        EXPECT_TRUE(any) << room_name(r.x, r.y) << " is never reached";
    }
}
