#include "screen_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/books.h"

namespace {

// The marks as the instructions picture shows them (their tiles).
const uint8_t STAND_MARK = 62;  // gold stand mark: fight from here
const uint8_t SCORCHED = 22;    // scorched floor: a gunner's sparks die here
// Sparks whose end no mark shows are taken to fly on across the room.
const float UNKNOWN_REACH = 1000.0f;

float centre_x(const SeenBoss &b) { return b.x + BOSS_SIZE / 2.0f; }
float centre_y(const SeenBoss &b) { return b.y + BOSS_SIZE / 2.0f; }
// The cannon's mouth, where the picture shows it: the right edge, by the eye.
float muzzle_x(const SeenBoss &b) { return b.x + BOSS_SIZE; }
float muzzle_y(const SeenBoss &b) { return b.y + 60.0f; }

// World centres of the cells that show a mark.
std::vector<std::pair<float, float>> marked_cells(const Sight &s, const uint8_t *layer, uint8_t tile)
{
    std::vector<std::pair<float, float>> out;
    float left = (float)(s.room.x * ROOM_WIDTH), top = (float)(s.room.y * ROOM_HEIGHT);
    for (int i = 0; i < ROOM_CELLS; i++)
        if (layer[i] == tile)
            out.push_back({left + (float)(i % ROOM_COLS * TILE_SIZE) + 16.0f,
                           top + (float)(i / ROOM_COLS * TILE_SIZE) + 16.0f});
    return out;
}

std::vector<float> distances(const std::vector<std::pair<float, float>> &cells, float x, float y)
{
    std::vector<float> d;
    for (const auto &c : cells)
        d.push_back(std::hypot(c.first - x, c.second - y));
    std::sort(d.begin(), d.end());
    return d;
}

// How far the sparks fly: to the nearest cell of the scorched arc.
float spark_reach(const Sight &s, const SeenBoss &b)
{
    std::vector<float> d = distances(marked_cells(s, s.ground, SCORCHED), muzzle_x(b), muzzle_y(b));
    return d.empty() ? UNKNOWN_REACH : d.front();
}

bool owns(const Sight &s, int slot) { return s.owned[slot]; }

} // namespace

ScreenBot::ScreenBot(const std::vector<RoomCoord> &rooms_in_order) : order_(rooms_in_order) {}

std::string ScreenBot::doing() const { return what_ + ": " + moves_.doing(); }

HeldKeys ScreenBot::decide(const Sight &s)
{
    if (s.scrolling)
        return moves_.hold();
    moves_.look(s);
    if (step_ + 1 < order_.size() && s.room == order_[step_ + 1])
        step_++;
    if (!(s.room == order_[step_])) {
        // Carried through a door we did not mean: back the way we came.
        what_ = "going back";
        return s.enemies.empty() ? moves_.walk_into(s, order_[step_], false) : moves_.fight_pack(s);
    }
    HeldKeys keys;
    if (s.boss1.shown) {
        // The gunner's panel: burn it from the gold marks; its sparks die at
        // the scorched arc.
        what_ = "gunner";
        std::vector<float> d = distances(marked_cells(s, s.decor, STAND_MARK), centre_x(s.boss1), centre_y(s.boss1));
        float want = d.empty() ? std::hypot(s.x + 16.0f - centre_x(s.boss1), s.y + 16.0f - centre_y(s.boss1))
                               : d[d.size() / 2];
        return moves_.fight_gunner_from(s, want, spark_reach(s, s.boss1));
    }
    if (s.boss4.shown) {
        // The storm's panel: oil and fire from its gold mark.
        what_ = "storm";
        std::vector<std::pair<float, float>> marks = marked_cells(s, s.decor, STAND_MARK);
        float bx = centre_x(s.boss4), by = centre_y(s.boss4), best = 1e9f;
        float spot_dx = s.x + 16.0f - bx;  // no mark: where it stands
        for (const auto &c : marks) {
            float d = std::hypot(c.first - bx, c.second - by);
            if (d < best) {
                best = d;
                spot_dx = c.first - bx;
            }
        }
        return moves_.fight_storm_from(s, spot_dx, spark_reach(s, s.boss4));
    }
    if (s.boss2.shown) {
        // The wanderer's panel: it cannot enter the nooks with gold marks.
        what_ = "wanderer";
        std::vector<char> shelter(ROOM_CELLS, 0);
        for (int i = 0; i < ROOM_CELLS; i++)
            shelter[(size_t)i] = s.decor[i] == STAND_MARK;
        return moves_.fight_the_wanderer(s, shelter);
    }
    if (!s.enemies.empty()) {
        what_ = "clearing the room";
        return moves_.fight_pack(s);
    }
    if (moves_.take_pickup(s, keys)) {
        what_ = "picking up";
        return keys;
    }
    if (step_ + 1 >= order_.size()) {
        what_ = "done";
        return moves_.hold();
    }
    what_ = "on the way";
    // Under the fence only behind the shield.
    return moves_.walk_into(s, order_[step_ + 1], s.fence && owns(s, SLOT_SHIELD));
}

std::vector<RoomCoord> read_room_order(const std::string &path)
{
    std::vector<RoomCoord> rooms;
    FILE *f = fopen(path.c_str(), "r");
    if (f == nullptr)
        return rooms;
    char line[256];
    while (fgets(line, sizeof line, f) != nullptr) {
        int x, y;
        if (sscanf(line, "start %d %d", &x, &y) == 2 || sscanf(line, "room %d %d", &x, &y) == 2)
            rooms.push_back(RoomCoord{x, y});
    }
    fclose(f);
    return rooms;
}
