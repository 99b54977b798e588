#include "human_bot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>

#include "core/books.h"
#include "core/session.h"
#include "world/collision.h"
#include "world/transition.h"

namespace {

// An enemy's chase: a pixel a frame, and half as much again after crowding.
// (From a corner to the centre of a player or an enemy is 16 pixels.)
const float ENEMY_SPEED = 1.5f;
// Centre distance below which an enemy touches the player (16 + 18).
const float CONTACT = 34.0f;

float len2(float x, float y) { return std::sqrt(x * x + y * y); }

float seen_boss2_x[2], seen_boss2_y[2];

} // namespace

void press(const HeldKeys &keys)
{
    input.key_left = keys.left;
    input.key_right = keys.right;
    input.key_up = keys.up;
    input.key_down = keys.down;
    input.key_cast = keys.cast;
    player.slot = keys.slot;
}

void note_motion(void)
{
    seen_boss2_x[0] = seen_boss2_x[1];
    seen_boss2_y[0] = seen_boss2_y[1];
    seen_boss2_x[1] = boss2.x;
    seen_boss2_y[1] = boss2.y;
}

Sight look_at_screen(int frame)
{
    Sight s;
    s.frame = frame;
    s.scrolling = transition_active;
    s.room = RoomCoord{current_room.x, current_room.y};
    memcpy(s.solid, current_room.solid, sizeof s.solid);
    memcpy(s.ground, current_room.ground, sizeof s.ground);
    memcpy(s.decor, current_room.decor, sizeof s.decor);
    s.x = player.x;
    s.y = player.y;
    s.health = player.health;
    s.face_x = player.face_x;
    s.face_y = player.face_y;
    s.slot = player.slot;
    for (int k = 0; k < BOOK_SLOTS; k++)
        s.owned[k] = inventory.books[k].owned != 0;
    auto shown = [&](float x, float y) { return room_of(x, y) == s.room; };
    for (const Enemy &e : enemies)
        if (shown(e.x, e.y))
            s.enemies.push_back(SeenThing{e.x, e.y, 0});
    for (const BossShot &b : boss_shots)
        if (shown(b.x, b.y))
            s.sparks.push_back(SeenThing{b.x, b.y, 0});
    for (const Pickup &p : pickups)
        if (shown(p.x, p.y))
            s.pickups.push_back(SeenThing{p.x, p.y, p.kind});
    for (const OilBlob &o : oil_blobs)
        if (o.flight <= 0.0f && shown(o.x, o.y))
            s.oil.push_back(SeenThing{o.x, o.y, o.ignited ? 1 : 0});
    for (const Shot &f : shots)
        if (f.burning && shown(f.x, f.y))
            s.flames.push_back(SeenThing{f.x, f.y, 1});
    auto boss_seen = [&](const Boss &b, SeenBoss &out) {
        out.shown = b.health > 0.0f && shown(b.x, b.y);
        out.x = b.x;
        out.y = b.y;
        out.health = b.health;
    };
    boss_seen(boss1, s.boss1);
    boss_seen(boss2, s.boss2);
    boss_seen(boss4, s.boss4);
    s.lightning = s.boss4.shown && boss4.lightning;
    s.fence = shown(fence.x, fence.y);
    if (s.boss2.shown) {
        s.boss2_vx = seen_boss2_x[1] - seen_boss2_x[0];
        s.boss2_vy = seen_boss2_y[1] - seen_boss2_y[0];
    }
    return s;
}

namespace {

// ---------------------------------------------------------------------------
// Where the player can stand: the top-left corner on a grid of 8 pixels.

const int STEP = 8;
const int GX = (ROOM_WIDTH - 32) / STEP + 1;   // 77
const int GY = (ROOM_HEIGHT - 32) / STEP + 1;  // 49
const int NODES = GX * GY;
const int INF = 1 << 29;

enum Side { NORTH, SOUTH, WEST, EAST };

struct WalkMap {
    RoomCoord room{0, 0};
    uint8_t solid[ROOM_CELLS] = {};
    float left = 0.0f, top = 0.0f;
    std::vector<char> free;

    void build(RoomCoord r)
    {
        room = r;
        memcpy(solid, current_room.solid, sizeof solid);
        left = (float)(r.x * ROOM_WIDTH);
        top = (float)(r.y * ROOM_HEIGHT);
        free.assign(NODES, 0);
        for (int j = 0; j < GY; j++)
            for (int i = 0; i < GX; i++)
                free[(size_t)(j * GX + i)] =
                    !box_hits_solid(left + (float)(i * STEP), top + (float)(j * STEP), PLAYER_SIZE, PLAYER_SIZE);
    }
    int node_near(float x, float y) const
    {
        int i = std::min(std::max((int)std::lround((x - left) / STEP), 0), GX - 1);
        int j = std::min(std::max((int)std::lround((y - top) / STEP), 0), GY - 1);
        return j * GX + i;
    }
    float node_x(int n) const { return left + (float)(n % GX * STEP); }
    float node_y(int n) const { return top + (float)(n / GX * STEP); }
};

// Path lengths over the free grid (10 a straight step of 8 pixels, 14 a
// diagonal one that cuts no wall corner), from every source at once.
void spread_field(const WalkMap &map, const std::vector<std::pair<int, int>> &sources, std::vector<int> &dist)
{
    dist.assign(NODES, INF);
    typedef std::pair<int, int> Item;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> todo;
    for (const auto &s : sources)
        if (map.free[(size_t)s.first] && s.second < dist[(size_t)s.first]) {
            dist[(size_t)s.first] = s.second;
            todo.push({s.second, s.first});
        }
    while (!todo.empty()) {
        Item it = todo.top();
        todo.pop();
        int n = it.second;
        if (it.first != dist[(size_t)n])
            continue;
        int i = n % GX, j = n / GX;
        for (int dj = -1; dj <= 1; dj++)
            for (int di = -1; di <= 1; di++) {
                if (di == 0 && dj == 0)
                    continue;
                int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= GX || nj >= GY)
                    continue;
                int nn = nj * GX + ni;
                if (!map.free[(size_t)nn])
                    continue;
                if (di != 0 && dj != 0 && (!map.free[(size_t)(j * GX + ni)] || !map.free[(size_t)(nj * GX + i)]))
                    continue;
                int nd = it.first + ((di != 0 && dj != 0) ? 14 : 10);
                if (nd < dist[(size_t)nn]) {
                    dist[(size_t)nn] = nd;
                    todo.push({nd, nn});
                }
            }
    }
}

// The field at any corner position: the best of the free grid points
// around it, plus the way to that point.
float field_at(const WalkMap &map, const std::vector<int> &dist, float x, float y)
{
    float lx = (x - map.left) / STEP, ly = (y - map.top) / STEP;
    int i0 = (int)std::floor(lx), j0 = (int)std::floor(ly);
    float best = (float)INF;
    for (int j = j0 - 1; j <= j0 + 2; j++)
        for (int i = i0 - 1; i <= i0 + 2; i++) {
            if (i < 0 || j < 0 || i >= GX || j >= GY)
                continue;
            int n = j * GX + i;
            if (!map.free[(size_t)n] || dist[(size_t)n] >= INF)
                continue;
            float v = (float)dist[(size_t)n] + 10.0f * len2(lx - (float)i, ly - (float)j);
            best = std::min(best, v);
        }
    return best;
}

// ---------------------------------------------------------------------------
// The player's own walk, as a person knows it: three pixels a frame, walls
// stop it.

struct Walk {
    float x[BOT_HOLD_FRAMES + 1];
    float y[BOT_HOLD_FRAMES + 1];
    int frames = 0;      // frames simulated (fewer when the walk leaves the room)
    bool leaves = false;  // the walk crosses the room's edge
};

Walk simulate_walk(const WalkMap &map, float x, float y, int mx, int my)
{
    Walk w;
    w.x[0] = x;
    w.y[0] = y;
    float dx = (float)mx, dy = (float)my;
    float l = len2(dx, dy);
    if (l != 0.0f) {
        dx /= l;
        dy /= l;
    }
    for (int t = 1; t <= BOT_HOLD_FRAMES; t++) {
        x += PLAYER_SPEED * dx;
        y += PLAYER_SPEED * dy;
        resolve_walls(x, y, PLAYER_SIZE, PLAYER_SIZE);
        w.x[t] = x;
        w.y[t] = y;
        w.frames = t;
        if (x < map.left || x + PLAYER_SIZE >= map.left + ROOM_WIDTH || y < map.top ||
            y + PLAYER_SIZE >= map.top + ROOM_HEIGHT) {
            w.leaves = true;
            for (int k = t + 1; k <= BOT_HOLD_FRAMES; k++) {
                w.x[k] = x;
                w.y[k] = y;
            }
            break;
        }
    }
    return w;
}

// An enemy's chase for one frame toward the player's corner (px, py), as it
// looks on the screen: straight for a point short of the player, stopped by
// walls. Crowding is left out.
void enemy_step(float &ex, float &ey, float px, float py)
{
    float d0x = px - ex, d0y = py - ey;
    float l0 = len2(d0x, d0y);
    if (l0 == 0.0f)
        return;
    // The stand-off point: 32 pixels short of the player's corner.
    float tx = px - 32.0f * d0x / l0, ty = py - 32.0f * d0y / l0;
    float dx = tx - ex, dy = ty - ey;
    float l = len2(dx, dy);
    if (l < 1.0f)
        return;
    ex += ENEMY_SPEED * dx / l;
    ey += ENEMY_SPEED * dy / l;
    resolve_walls(ex, ey, ENEMY_SIZE, ENEMY_SIZE);
}

// Is the point (tx, ty) in the stream of fire cast from a player whose
// centre is (cx, cy) and who faces (fx, fy)? The flames leave 21 pixels ahead
// and fly about 155 pixels, spreading by a third to each side.
bool in_fire(float cx, float cy, int fx, int fy, float tx, float ty, float reach_extra)
{
    float fl = len2((float)fx, (float)fy);
    if (fl == 0.0f)
        return false;
    float ux = (float)fx / fl, uy = (float)fy / fl;
    float dx = tx - cx, dy = ty - cy;
    float along = dx * ux + dy * uy;
    float side = std::fabs(dx * uy - dy * ux);
    return along > 0.0f && along < 185.0f + reach_extra && side < reach_extra + 0.3f * along;
}

} // namespace

// A choice of keys: which way to walk (each -1, 0 or 1) and whether to cast.
struct Option {
    int mx, my;
    bool cast;
};

namespace {

std::vector<Option> all_options(bool can_cast)
{
    std::vector<Option> out;
    for (int c = 0; c <= (can_cast ? 1 : 0); c++)
        for (int my = -1; my <= 1; my++)
            for (int mx = -1; mx <= 1; mx++)
                out.push_back(Option{mx, my, c == 1});
    return out;
}

void facing_after(const Option &o, int fx, int fy, int &ofx, int &ofy)
{
    ofx = fx;
    ofy = fy;
    if (o.cast)
        return;
    if (o.mx != 0)
        ofx = o.mx;
    if (o.my != 0)
        ofy = o.my;
    if (o.mx != 0 && o.my == 0)
        ofy = 0;
    if (o.mx == 0 && o.my != 0)
        ofx = 0;
}

HeldKeys keys_of(const Option &o, int slot)
{
    HeldKeys k;
    k.left = o.mx < 0;
    k.right = o.mx > 0;
    k.up = o.my < 0;
    k.down = o.my > 0;
    k.cast = o.cast;
    k.slot = slot;
    return k;
}

// ---------------------------------------------------------------------------
// The way through the world.

enum class Job { CLEAR, LEAVE, BOSS1, BOSS2, BOSS4 };

struct RouteStep {
    RoomCoord room;
    Job job;
    Side exit;
    bool shield;  // hold the shield while leaving
    const char *what;
};

const RouteStep ROUTE[] = {
    {{0, 0}, Job::CLEAR, NORTH, false, "courtyard"},
    {{0, 0}, Job::LEAVE, NORTH, false, "to the hall"},
    {{0, -1}, Job::CLEAR, WEST, false, "hall"},
    {{0, -1}, Job::LEAVE, WEST, false, "to the lava cave"},
    {{-1, -1}, Job::BOSS1, EAST, false, "gunner"},
    {{-1, -1}, Job::LEAVE, EAST, false, "back to the hall"},
    {{0, -1}, Job::LEAVE, EAST, false, "to the storehouse"},
    {{1, -1}, Job::CLEAR, NORTH, false, "storehouse"},
    {{1, -1}, Job::LEAVE, NORTH, false, "to the pen"},
    {{1, -2}, Job::BOSS2, NORTH, false, "wanderer"},
    {{1, -2}, Job::LEAVE, NORTH, true, "under the fence"},
    {{1, -3}, Job::CLEAR, WEST, false, "grotto"},
    {{1, -3}, Job::LEAVE, WEST, false, "to the library"},
    {{0, -3}, Job::CLEAR, NORTH, false, "library"},
    {{0, -3}, Job::LEAVE, NORTH, false, "to the cloister"},
    {{0, -4}, Job::LEAVE, WEST, false, "to the bridge"},
    {{-1, -4}, Job::LEAVE, WEST, false, "to the crypt"},
    {{-2, -4}, Job::LEAVE, NORTH, false, "to the throne"},
    {{-2, -5}, Job::BOSS4, NORTH, false, "last boss"},
};
const int ROUTE_STEPS = (int)(sizeof ROUTE / sizeof ROUTE[0]);

RoomCoord beyond(RoomCoord r, Side s)
{
    switch (s) {
    case NORTH: return RoomCoord{r.x, r.y - 1};
    case SOUTH: return RoomCoord{r.x, r.y + 1};
    case WEST: return RoomCoord{r.x - 1, r.y};
    default: return RoomCoord{r.x + 1, r.y};
    }
}

} // namespace

struct BotMemory {
    int step = 0;
    WalkMap map;
    bool have_map = false;
    std::vector<int> goal_field;  // way to the current goal
    int goal_key = -1;
    std::string doing = "starting";
    Option last{0, 0, false};
    int last_slot = 0;
    // Boss watching.
    // The wanderer's room as a person comes to know it: where its centre
    // can go, how much of its roaming passes near each point, and where
    // the player is out of its reach.
    RoomCoord arena_room{0, 0};
    bool have_arena = false;
    std::vector<char> safe;       // player grid: no place of the boss reaches it
    std::vector<float> traffic;   // player grid: share of the boss's places within burning reach
    std::vector<std::pair<float, float>> boss_places;  // local centres the wanderer can take
    int last_spark_frame = -100000;   // the last look that showed a spark by the muzzle
    int salvo_end_frame = -100000;
    int oil_frames = 0;               // frames of oil thrown in the current round
    float spark_reach = 306.0f;       // how far from the muzzle a spark still flies
    int boss_gone_looks = 0;          // looks in a row without the boss or what it dropped
    // Cells the room marks as out of the wanderer's reach; when empty, the
    // places it cannot reach are worked out from the walls.
    std::vector<char> shelter_cells;
};

namespace {

// ---------------------------------------------------------------------------
// Helpers on the look.


void ensure_map(BotMemory &m, const Sight &s)
{
    // A door that opened changes the way.
    if (!m.have_map || !(m.map.room == s.room) || memcmp(m.map.solid, s.solid, sizeof s.solid) != 0) {
        m.map.build(s.room);
        m.have_map = true;
        m.goal_key = -1;
    }
}

// The free grid points on a side of the room: where the walk out begins.
std::vector<std::pair<int, int>> exit_nodes(const WalkMap &map, Side side)
{
    std::vector<std::pair<int, int>> out;
    for (int n = 0; n < NODES; n++) {
        int i = n % GX, j = n / GX;
        bool on = (side == WEST && i == 0) || (side == EAST && i == GX - 1) || (side == NORTH && j == 0) ||
                  (side == SOUTH && j == GY - 1);
        if (on && map.free[(size_t)n])
            out.push_back({n, 0});
    }
    return out;
}

// Which side a walk that leaves the room crosses.
int left_by(const WalkMap &map, const Walk &w)
{
    float x = w.x[BOT_HOLD_FRAMES], y = w.y[BOT_HOLD_FRAMES];
    if (x < map.left)
        return WEST;
    if (x + PLAYER_SIZE >= map.left + ROOM_WIDTH)
        return EAST;
    if (y < map.top)
        return NORTH;
    return SOUTH;
}

// The key choice that brings the corner nearest, along the field, to its
// goal; walking out of the room counts as arriving.
Option steer_by_field(const BotMemory &m, const Sight &s, const std::vector<int> &field, bool cast,
                      int leaving_side)
{
    Option best{0, 0, cast};
    float best_v = field_at(m.map, field, s.x, s.y) - 0.5f;
    for (int my = -1; my <= 1; my++)
        for (int mx = -1; mx <= 1; mx++) {
            if (mx == 0 && my == 0)
                continue;
            Walk w = simulate_walk(m.map, s.x, s.y, mx, my);
            float v = w.leaves ? (leaving_side >= 0 && left_by(m.map, w) == leaving_side ? -1000.0f : (float)INF)
                               : field_at(m.map, field, w.x[BOT_HOLD_FRAMES], w.y[BOT_HOLD_FRAMES]);
            if (v < best_v) {
                best_v = v;
                best = Option{mx, my, cast};
            }
        }
    return best;
}

// Walk out of the room by `side`.
Option leave_by(BotMemory &m, const Sight &s, Side side, bool cast)
{
    int key = 1000 + (int)side;
    if (m.goal_key != key) {
        spread_field(m.map, exit_nodes(m.map, side), m.goal_field);
        m.goal_key = key;
    }
    Option o = steer_by_field(m, s, m.goal_field, cast, (int)side);
    if (o.mx == 0 && o.my == 0) {
        // On the edge already: step across it.
        o.mx = side == WEST ? -1 : side == EAST ? 1 : 0;
        o.my = side == NORTH ? -1 : side == SOUTH ? 1 : 0;
    }
    return o;
}

// Walk to a point of the room (corner position).
Option walk_to(BotMemory &m, const Sight &s, float tx, float ty, bool cast)
{
    int key = 2000 + m.map.node_near(tx, ty);
    if (m.goal_key != key) {
        spread_field(m.map, {{m.map.node_near(tx, ty), 0}}, m.goal_field);
        m.goal_key = key;
    }
    return steer_by_field(m, s, m.goal_field, cast, -1);
}

bool spell_owned(const Sight &s, int slot) { return slot >= 0 && slot < BOOK_SLOTS && s.owned[slot]; }

// ---------------------------------------------------------------------------
// Fighting a pack.

float nearest_enemy(const Sight &s, float x, float y)
{
    float best = 1e9f;
    for (const SeenThing &e : s.enemies)
        best = std::min(best, len2(e.x + 16.0f - (x + 16.0f), e.y + 16.0f - (y + 16.0f)));
    return best;
}

// Enemies where thrown oil lands (a little short of and beyond 176 pixels
// ahead, a quarter to each side), and the oil already lying there.
struct OilZone {
    int enemies = 0;
    int unlit = 0;
    int burning = 0;
};

bool in_oil_zone(float cx, float cy, int fx, int fy, float tx, float ty)
{
    float fl = len2((float)fx, (float)fy);
    if (fl == 0.0f)
        return false;
    float ux = (float)fx / fl, uy = (float)fy / fl;
    float dx = tx - cx, dy = ty - cy;
    float along = dx * ux + dy * uy;
    float side = std::fabs(dx * uy - dy * ux);
    return along > 125.0f && along < 230.0f && side < 64.0f;
}

OilZone oil_zone(const Sight &s, float cx, float cy, int fx, int fy)
{
    OilZone z;
    for (const SeenThing &e : s.enemies)
        if (in_oil_zone(cx, cy, fx, fy, e.x + 16.0f, e.y + 16.0f))
            z.enemies++;
    for (const SeenThing &o : s.oil)
        if (in_oil_zone(cx, cy, fx, fy, o.x, o.y)) {
            if (o.kind)
                z.burning++;
            else
                z.unlit++;
        }
    return z;
}

// Unlit oil the fire would reach.
int unlit_in_fire(const Sight &s, float cx, float cy, int fx, int fy)
{
    int n = 0;
    for (const SeenThing &o : s.oil)
        if (!o.kind && in_fire(cx, cy, fx, fy, o.x, o.y, 20.0f))
            n++;
    return n;
}

float fight_score(BotMemory &m, const Sight &s, const Option &o, int spell, const std::vector<int> &enemy_field)
{
    Walk w = simulate_walk(m.map, s.x, s.y, o.mx, o.my);
    if (w.leaves)
        return -1e6f;
    int fx, fy;
    facing_after(o, s.face_x, s.face_y, fx, fy);
    float ex_end = w.x[BOT_HOLD_FRAMES], ey_end = w.y[BOT_HOLD_FRAMES];
    float cx_end = ex_end + 16.0f, cy_end = ey_end + 16.0f;
    float score = 0.0f;
    int contact_frames = 0;
    float crowd = 0.0f;
    int aim_now = 0, aim_end = 0;
    float nearest_now = 1e9f;
    float mid_x = w.x[BOT_HOLD_FRAMES / 2] + 16.0f, mid_y = w.y[BOT_HOLD_FRAMES / 2] + 16.0f;
    std::vector<char> touching(BOT_HOLD_FRAMES + 1, 0);
    for (const SeenThing &e : s.enemies) {
        float d_now = len2(e.x - s.x, e.y - s.y);
        nearest_now = std::min(nearest_now, d_now);
        float ex = e.x, ey = e.y;
        if (d_now < 130.0f) {
            for (int t = 1; t <= BOT_HOLD_FRAMES; t++) {
                // The game tests contact before the enemy moves, against the
                // player's new place.
                if (len2(ex + 16.0f - (w.x[t] + 16.0f), ey + 16.0f - (w.y[t] + 16.0f)) < CONTACT + 3.0f)
                    touching[(size_t)t] = 1;
                enemy_step(ex, ey, w.x[t], w.y[t]);
            }
        } else {
            float dx = ex_end - ex, dy = ey_end - ey, l = len2(dx, dy);
            if (l > 0.0f) {
                ex += dx / l * ENEMY_SPEED * BOT_HOLD_FRAMES;
                ey += dy / l * ENEMY_SPEED * BOT_HOLD_FRAMES;
            }
        }
        float d_end = len2(ex + 16.0f - cx_end, ey + 16.0f - cy_end);
        if (d_end < 80.0f)
            crowd += (80.0f - d_end) * (80.0f - d_end) / 80.0f;
        if (o.cast && spell == SLOT_FIRE && in_fire(mid_x, mid_y, s.face_x, s.face_y, e.x + 16.0f, e.y + 16.0f, 30.0f))
            aim_now++;
        if (in_fire(cx_end, cy_end, fx, fy, ex + 16.0f, ey + 16.0f, 24.0f))
            aim_end++;
    }
    for (int t = 1; t <= BOT_HOLD_FRAMES; t++)
        if (touching[(size_t)t])
            contact_frames++;
    if (contact_frames > 0)
        score -= 80.0f + 4.0f * (float)contact_frames;
    score -= crowd;
    score += 7.0f * (float)std::min(aim_now, 6);
    score += 3.0f * (float)std::min(aim_end, 6) + (aim_end > 0 ? 6.0f : 0.0f);
    if (o.cast && spell == SLOT_FIRE && aim_now == 0)
        score -= 4.0f;  // fire at nothing
    if (o.cast && spell == SLOT_FIRE) {
        // Setting oil alight that lies in the way of the fire.
        int unlit = unlit_in_fire(s, mid_x, mid_y, s.face_x, s.face_y);
        if (unlit >= 8)
            score += 30.0f;
    }
    if (o.cast && spell == SLOT_OIL) {
        // Oil pays where the pack is held and has not come close yet.
        OilZone z = oil_zone(s, mid_x, mid_y, s.face_x, s.face_y);
        if (nearest_now > 120.0f && z.unlit < 45 && z.burning < 20)
            score += 6.0f * (float)std::min(z.enemies, 8);
        else
            score -= 50.0f;
    }
    float de = field_at(m.map, enemy_field, ex_end, ey_end);
    score += 0.12f * std::min(de, 1600.0f) / 10.0f;
    // Burning oil hurts us as it hurts them.
    for (const SeenThing &f : s.flames)
        for (int t = 2; t <= BOT_HOLD_FRAMES; t += 2)
            if (len2(f.x - (w.x[t] + 16.0f), f.y - (w.y[t] + 16.0f)) < 40.0f) {
                score -= 15.0f;
                break;
            }
    // Walls close by leave no way back.
    int open = 0;
    for (int dj = -4; dj <= 4; dj += 2)
        for (int di = -4; di <= 4; di += 2) {
            float nx = ex_end + (float)(di * STEP), ny = ey_end + (float)(dj * STEP);
            if (!box_hits_solid(nx, ny, PLAYER_SIZE, PLAYER_SIZE))
                open++;
        }
    score -= 0.8f * (float)(25 - open);
    // A potion on the way when we need one.
    if (s.health < 0.9f)
        for (const SeenThing &p : s.pickups)
            if (p.kind == PICKUP_POTION && len2(p.x - ex_end, p.y - ey_end) < 30.0f)
                score += 20.0f;
    // Keep on with what we did, other things equal: a person is not jumpy.
    if (o.mx == m.last.mx && o.my == m.last.my && o.cast == m.last.cast && spell == m.last_slot)
        score += 1.0f;
    return score;
}

Option fight(BotMemory &m, const Sight &s, int &slot)
{
    slot = SLOT_FIRE;
    std::vector<std::pair<int, int>> sources;
    for (const SeenThing &e : s.enemies)
        sources.push_back({m.map.node_near(e.x, e.y), 0});
    std::vector<int> enemy_field;
    spread_field(m.map, sources, enemy_field);

    float nearest = nearest_enemy(s, s.x, s.y);
    if (nearest > 230.0f) {
        // Out of reach of the fire: walk up to the nearest one.
        const SeenThing *t = nullptr;
        float best = 1e9f;
        for (const SeenThing &e : s.enemies) {
            float d = len2(e.x - s.x, e.y - s.y);
            if (d < best) {
                best = d;
                t = &e;
            }
        }
        m.doing = "hunting";
        return walk_to(m, s, t->x, t->y, false);
    }
    // Every way to walk, without casting or casting each spell we own.
    std::vector<int> spells;
    for (int spell : {(int)SLOT_FIRE, (int)SLOT_OIL})
        if (spell_owned(s, spell))
            spells.push_back(spell);
    Option best{0, 0, false};
    int best_slot = s.slot;
    float best_score = -1e9f;
    for (const Option &o : all_options(!spells.empty())) {
        std::vector<int> choices = o.cast ? spells : std::vector<int>{s.slot};
        for (int spell : choices) {
            float sc = fight_score(m, s, o, spell, enemy_field);
            if (sc > best_score) {
                best_score = sc;
                best = o;
                best_slot = spell;
            }
        }
    }
    slot = best_slot;
    m.doing = !best.cast ? "moving" : slot == SLOT_OIL ? "throwing oil" : "fighting";
    return best;
}

// Walk to where a pickup lying at (px, py) is collected: any free place
// whose centre comes within its reach.
Option walk_to_pickup(BotMemory &m, const Sight &s, float px, float py)
{
    int key = 4000 + m.map.node_near(px, py);
    if (m.goal_key != key) {
        std::vector<std::pair<int, int>> goals;
        for (int n = 0; n < NODES; n++)
            if (m.map.free[(size_t)n] && len2(m.map.node_x(n) - px, m.map.node_y(n) - py) < 26.0f)
                goals.push_back({n, 0});
        spread_field(m.map, goals, m.goal_field);
        m.goal_key = key;
    }
    return steer_by_field(m, s, m.goal_field, false, -1);
}

// Potions lying in the room, while hurt and nothing threatens.
bool fetch_potion(BotMemory &m, const Sight &s, Option &o)
{
    if (s.health >= 0.95f)
        return false;
    const SeenThing *best = nullptr;
    float best_d = 1e9f;
    for (const SeenThing &p : s.pickups)
        if (p.kind == PICKUP_POTION) {
            float d = len2(p.x - s.x, p.y - s.y);
            if (d < best_d) {
                best_d = d;
                best = &p;
            }
        }
    if (best == nullptr)
        return false;
    m.doing = "drinking";
    o = walk_to_pickup(m, s, best->x, best->y);
    return true;
}

bool fetch_book(BotMemory &m, const Sight &s, Option &o)
{
    for (const SeenThing &p : s.pickups)
        if (p.kind >= book_kind(0) && p.kind <= book_kind(BOOK_SLOTS - 1)) {
            m.doing = "taking a book";
            o = walk_to_pickup(m, s, p.x, p.y);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------
// The two gunners: sparks leave the right edge of the sprite, 60 pixels
// below its top, aimed at the player's corner, and fly 305 pixels.

float muzzle_x(const SeenBoss &b) { return b.x + BOSS_SIZE; }
float muzzle_y(const SeenBoss &b) { return b.y + 60.0f; }

// Remembers when the last fresh spark was seen by the muzzle: a salvo is on
// while they keep coming.
void watch_gunner(BotMemory &m, const Sight &s, const SeenBoss &b)
{
    bool fresh = false;
    for (const SeenThing &sp : s.sparks)
        if (len2(sp.x - muzzle_x(b), sp.y - muzzle_y(b)) < 5.0f * (float)BOT_HOLD_FRAMES + 6.0f)
            fresh = true;
    bool was_on = s.frame - m.last_spark_frame <= BOT_HOLD_FRAMES + 2;
    if (fresh)
        m.last_spark_frame = s.frame;
    else if (was_on)
        m.salvo_end_frame = m.last_spark_frame;
}

bool salvo_on(const BotMemory &m, const Sight &s) { return s.frame - m.last_spark_frame <= BOT_HOLD_FRAMES + 2; }

// A spark's flight: straight from the muzzle through where it is now; one
// still at the muzzle is on its way to the player's corner.
void spark_velocity(const SeenBoss &b, const SeenThing &sp, float px, float py, float &vx, float &vy)
{
    float dx = sp.x - muzzle_x(b), dy = sp.y - muzzle_y(b);
    float l = len2(dx, dy);
    if (l < 1.0f) {
        dx = px - muzzle_x(b);
        dy = py - muzzle_y(b);
        l = len2(dx, dy);
    }
    vx = l > 0.0f ? 5.0f * dx / l : 0.0f;
    vy = l > 0.0f ? 5.0f * dy / l : 0.0f;
}

bool spark_alive(const BotMemory &m, const SeenBoss &b, float x, float y)
{
    return len2(x - muzzle_x(b), y - muzzle_y(b)) < m.spark_reach;
}

// Sparks in the air that meet the walk, and those that would meet its end
// place if the player stopped there.
void spark_hits(const BotMemory &m, const Sight &s, const SeenBoss &b, const Walk &w, int &now, int &later)
{
    now = later = 0;
    float ex = w.x[BOT_HOLD_FRAMES] + 16.0f, ey = w.y[BOT_HOLD_FRAMES] + 16.0f;
    for (const SeenThing &sp : s.sparks) {
        float vx, vy;
        spark_velocity(b, sp, s.x, s.y, vx, vy);
        bool hit = false;
        for (int t = 0; t <= BOT_HOLD_FRAMES && !hit; t++) {
            float x = sp.x + vx * (float)t, y = sp.y + vy * (float)t;
            if (spark_alive(m, b, x, y) && len2(x - (w.x[t] + 16.0f), y - (w.y[t] + 16.0f)) < 38.0f)
                hit = true;
        }
        if (hit) {
            now++;
            continue;
        }
        for (int t = BOT_HOLD_FRAMES + 1; t <= 60; t++) {
            float x = sp.x + vx * (float)t, y = sp.y + vy * (float)t;
            if (!spark_alive(m, b, x, y))
                break;
            if (len2(x - ex, y - ey) < 38.0f) {
                later++;
                break;
            }
        }
    }
}

// Sparks the gunner will fire while the salvo goes on (one every 7 frames,
// each at the corner of the player at that moment): how many would find the
// player, who is taken to stand at the end of the walk afterwards.
int coming_spark_hits(const SeenBoss &b, const Walk &w)
{
    int hits = 0;
    for (int t0 = 2; t0 <= BOT_HOLD_FRAMES + 8; t0 += 7) {
        int k0 = std::min(t0, BOT_HOLD_FRAMES);
        float dx = w.x[k0] - muzzle_x(b), dy = w.y[k0] - muzzle_y(b);
        float l = len2(dx, dy);
        if (l == 0.0f)
            continue;
        for (int t = t0 + 1; t <= t0 + 61; t++) {
            float x = muzzle_x(b) + 5.0f * dx / l * (float)(t - t0), y = muzzle_y(b) + 5.0f * dy / l * (float)(t - t0);
            int k = std::min(t, BOT_HOLD_FRAMES);
            if (len2(x - (w.x[k] + 16.0f), y - (w.y[k] + 16.0f)) < 36.0f) {
                hits++;
                break;
            }
        }
    }
    return hits;
}

int open_around(float x, float y)
{
    int open = 0;
    for (int dj = -4; dj <= 4; dj += 2)
        for (int di = -4; di <= 4; di += 2)
            if (!box_hits_solid(x + (float)(di * STEP), y + (float)(dj * STEP), PLAYER_SIZE, PLAYER_SIZE))
                open++;
    return open;
}

// Keys for a gunner fight: keep moving across its aim at about `want`
// pixels from its centre, burning it whenever it lies in the fire.
float gunner_score(BotMemory &m, const Sight &s, const SeenBoss &b, const Option &o, float want, float touch)
{
    Walk w = simulate_walk(m.map, s.x, s.y, o.mx, o.my);
    if (w.leaves)
        return -1e6f;
    int fx, fy;
    facing_after(o, s.face_x, s.face_y, fx, fy);
    float bx = b.x + BOSS_SIZE / 2.0f, by = b.y + BOSS_SIZE / 2.0f;
    float ex = w.x[BOT_HOLD_FRAMES] + 16.0f, ey = w.y[BOT_HOLD_FRAMES] + 16.0f;
    float mx = w.x[BOT_HOLD_FRAMES / 2] + 16.0f, my = w.y[BOT_HOLD_FRAMES / 2] + 16.0f;
    float score = 0.0f;
    int now = 0, later = 0;
    spark_hits(m, s, b, w, now, later);
    score -= 100.0f * (float)now + 30.0f * (float)later;
    if (salvo_on(m, s))
        score -= 25.0f * (float)coming_spark_hits(b, w);
    for (int t = 1; t <= BOT_HOLD_FRAMES; t++)
        if (len2(w.x[t] + 16.0f - bx, w.y[t] + 16.0f - by) < touch + 6.0f) {
            score -= 400.0f;
            break;
        }
    float d = len2(ex - bx, ey - by);
    score -= 0.3f * std::fabs(d - want);
    if (o.cast && in_fire(mx, my, s.face_x, s.face_y, bx, by, 70.0f))
        score += 40.0f;
    if (in_fire(ex, ey, fx, fy, bx, by, 70.0f))
        score += 15.0f;
    score -= 1.5f * (float)(25 - open_around(w.x[BOT_HOLD_FRAMES], w.y[BOT_HOLD_FRAMES]));
    for (const SeenThing &f : s.flames)
        if (len2(f.x - ex, f.y - ey) < 40.0f)
            score -= 30.0f;
    if (o.mx == m.last.mx && o.my == m.last.my && o.cast == m.last.cast)
        score += 1.0f;
    return score;
}

Option best_gunner_option(BotMemory &m, const Sight &s, const SeenBoss &b, float want, float touch, bool can_cast)
{
    Option best{0, 0, false};
    float best_score = -1e9f;
    for (const Option &o : all_options(can_cast)) {
        float sc = gunner_score(m, s, b, o, want, touch);
        if (sc > best_score) {
            best_score = sc;
            best = o;
        }
    }
    return best;
}

Option fight_gunner(BotMemory &m, const Sight &s, int &slot, float want)
{
    watch_gunner(m, s, s.boss1);
    slot = SLOT_FIRE;
    m.doing = salvo_on(m, s) ? "dodging sparks" : "burning the gunner";
    return best_gunner_option(m, s, s.boss1, want, 56.0f, true);
}

// The last boss: its fire does it little harm, burning oil under it much.
// Shield up while sparks fly or lightning strikes; in the rest after a
// salvo, throw oil at it from 176 pixels east of its centre and light it.
Option fight_storm(BotMemory &m, const Sight &s, int &slot, float spot_dx)
{
    const SeenBoss &b = s.boss4;
    watch_gunner(m, s, b);
    float bx = b.x + BOSS_SIZE / 2.0f, by = b.y + BOSS_SIZE / 2.0f;
    float spot_x = bx + spot_dx - 16.0f, spot_y = by - 16.0f;
    int since = s.frame - m.salvo_end_frame;
    bool rest = !salvo_on(m, s) && !s.lightning && since >= 0 && since < 190;
    bool threatened = s.lightning || salvo_on(m, s);
    Walk stay = simulate_walk(m.map, s.x, s.y, 0, 0);
    int now = 0, later = 0;
    spark_hits(m, s, b, stay, now, later);
    if (now + later > 0)
        threatened = true;
    if (threatened || !rest) {
        m.oil_frames = 0;
        if (spell_owned(s, SLOT_SHIELD)) {
            slot = SLOT_SHIELD;
            m.doing = "shielded";
            return walk_to(m, s, spot_x + 36.0f, spot_y, true);
        }
        slot = SLOT_FIRE;
        m.doing = "dodging";
        return best_gunner_option(m, s, b, spot_dx, 0.0f, false);
    }
    // The rest: stand level with it to the east, facing it, then oil, then
    // fire.
    float cx = s.x + 16.0f, cy = s.y + 16.0f;
    float d = cx - bx;
    bool level = std::fabs(cy - by) < 24.0f;
    if (!(level && d > 140.0f && d < 250.0f)) {
        slot = SLOT_FIRE;
        m.doing = "taking the spot";
        return walk_to(m, s, spot_x + 36.0f, spot_y, false);
    }
    if (s.face_x != -1 || s.face_y != 0) {
        slot = SLOT_FIRE;
        m.doing = "turning to it";
        return Option{-1, 0, false};
    }
    if (d > 215.0f) {
        slot = SLOT_FIRE;
        m.doing = "closing in";
        return Option{-1, 0, true};
    }
    if (m.oil_frames < 108 && spell_owned(s, SLOT_OIL)) {
        m.oil_frames += BOT_HOLD_FRAMES;
        slot = SLOT_OIL;
        m.doing = "throwing oil";
        return Option{0, 0, true};
    }
    slot = SLOT_FIRE;
    m.doing = "lighting the oil";
    return Option{0, 0, true};
}

// ---------------------------------------------------------------------------
// The wanderer: 128 pixels, 8 pixels a frame, bouncing off walls. Burning
// oil is what hurts it; its touch hurts us.

const float WANDERER_SPEED = 8.0f;
const float WANDERER_TOUCH = 64.0f;  // 48 + 16, centre to centre
const float BURN_REACH = 80.0f;

// Does a player box with its corner at the local (x, y) lie wholly in
// cells the room marks as shelter?
bool in_marked_shelter(const BotMemory &m, float x, float y)
{
    int c0 = (int)std::floor(x / TILE_SIZE), c1 = (int)std::floor((x + PLAYER_SIZE - 1.0f) / TILE_SIZE);
    int r0 = (int)std::floor(y / TILE_SIZE), r1 = (int)std::floor((y + PLAYER_SIZE - 1.0f) / TILE_SIZE);
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++)
            if (c < 0 || r < 0 || c >= ROOM_COLS || r >= ROOM_ROWS || !m.shelter_cells[(size_t)(r * ROOM_COLS + c)])
                return false;
    return true;
}

void learn_arena(BotMemory &m, const Sight &s)
{
    if (m.have_arena && m.arena_room == s.room)
        return;
    m.have_arena = true;
    m.arena_room = s.room;
    const int BX = (ROOM_WIDTH - 128) / STEP + 1, BY = (ROOM_HEIGHT - 128) / STEP + 1;
    std::vector<char> free((size_t)(BX * BY), 0), reach((size_t)(BX * BY), 0);
    for (int j = 0; j < BY; j++)
        for (int i = 0; i < BX; i++)
            free[(size_t)(j * BX + i)] =
                !box_hits_solid(m.map.left + (float)(i * STEP), m.map.top + (float)(j * STEP), BOSS_SIZE, BOSS_SIZE);
    int si = std::min(std::max((int)std::lround((s.boss2.x - m.map.left) / STEP), 0), BX - 1);
    int sj = std::min(std::max((int)std::lround((s.boss2.y - m.map.top) / STEP), 0), BY - 1);
    std::vector<int> todo{sj * BX + si};
    reach[(size_t)todo[0]] = 1;
    for (size_t k = 0; k < todo.size(); k++) {
        int i = todo[k] % BX, j = todo[k] / BX;
        const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
        for (int d = 0; d < 4; d++) {
            int ni = i + di[d], nj = j + dj[d];
            if (ni < 0 || nj < 0 || ni >= BX || nj >= BY)
                continue;
            size_t n = (size_t)(nj * BX + ni);
            if (reach[n] || !free[n])
                continue;
            reach[n] = 1;
            todo.push_back((int)n);
        }
    }
    std::vector<std::pair<float, float>> centres;
    for (int n = 0; n < BX * BY; n++)
        if (reach[(size_t)n])
            centres.push_back({(float)(n % BX * STEP) + BOSS_SIZE / 2.0f, (float)(n / BX * STEP) + BOSS_SIZE / 2.0f});
    m.boss_places = centres;
    m.safe.assign(NODES, 0);
    m.traffic.assign(NODES, 0.0f);
    for (int n = 0; n < NODES; n++) {
        float cx = (float)(n % GX * STEP) + 16.0f, cy = (float)(n / GX * STEP) + 16.0f;
        float nearest = 1e9f;
        int near = 0;
        for (const auto &c : centres) {
            float d = len2(c.first - cx, c.second - cy);
            nearest = std::min(nearest, d);
            if (d < BURN_REACH)
                near++;
        }
        bool sheltered = m.shelter_cells.empty() ? nearest >= WANDERER_TOUCH + 1.0f
                                                 : in_marked_shelter(m, cx - 16.0f, cy - 16.0f);
        m.safe[(size_t)n] = m.map.free[(size_t)n] && sheltered;
        m.traffic[(size_t)n] = centres.empty() ? 0.0f : (float)near / (float)centres.size();
    }
}

bool safe_at(const BotMemory &m, float x, float y)
{
    if (!m.shelter_cells.empty())
        return in_marked_shelter(m, x - m.map.left, y - m.map.top);
    float cx = x - m.map.left + 16.0f, cy = y - m.map.top + 16.0f;
    for (const auto &c : m.boss_places)
        if (len2(c.first - cx, c.second - cy) < WANDERER_TOUCH + 1.0f)
            return false;
    return true;
}

// At a world point.
float traffic_at(const BotMemory &m, float wx, float wy)
{
    float lx = wx - m.map.left, ly = wy - m.map.top;
    int i = (int)std::lround((lx - 16.0f) / STEP), j = (int)std::lround((ly - 16.0f) / STEP);
    if (i < 0 || j < 0 || i >= GX || j >= GY)
        return 0.0f;
    return m.traffic[(size_t)(j * GX + i)];
}

// The wanderer's next frames as they look from here: straight on at its
// speed, bouncing where a wall is in the way. Its wobble cannot be seen
// coming, so it is left out.
void predict_wanderer(const Sight &s, int frames, std::vector<float> &cx, std::vector<float> &cy)
{
    float x = s.boss2.x, y = s.boss2.y;
    float l = len2(s.boss2_vx, s.boss2_vy);
    float dx = l > 0.0f ? s.boss2_vx / l : 0.0f, dy = l > 0.0f ? s.boss2_vy / l : 0.0f;
    cx.assign(1, x + BOSS_SIZE / 2.0f);
    cy.assign(1, y + BOSS_SIZE / 2.0f);
    for (int t = 1; t <= frames; t++) {
        if (box_hits_solid(x + WANDERER_SPEED * dx, y, BOSS_SIZE, BOSS_SIZE))
            dx = -dx;
        if (box_hits_solid(x, y + WANDERER_SPEED * dy, BOSS_SIZE, BOSS_SIZE))
            dy = -dy;
        x += WANDERER_SPEED * dx;
        y += WANDERER_SPEED * dy;
        cx.push_back(x + BOSS_SIZE / 2.0f);
        cy.push_back(y + BOSS_SIZE / 2.0f);
    }
}

// Oil lying within burning reach of a point.
int oil_near(const Sight &s, float x, float y, float r)
{
    int n = 0;
    for (const SeenThing &o : s.oil)
        if (len2(o.x - x, o.y - y) < r)
            n++;
    return n;
}

// How much burning oil would pay at the place thrown oil lands from a
// player whose centre is (cx, cy) facing (fx, fy): the share of the
// wanderer's places within reach of it, less the oil lying there already.
float landing_value(const BotMemory &m, const Sight &s, float cx, float cy, int fx, int fy)
{
    float fl = len2((float)fx, (float)fy);
    if (fl == 0.0f)
        return 0.0f;
    float lx = cx + 176.0f * (float)fx / fl, ly = cy + 176.0f * (float)fy / fl;
    int lying = oil_near(s, lx, ly, 56.0f);
    return traffic_at(m, lx, ly) * std::max(0.0f, 1.0f - (float)lying / 45.0f);
}

// The closest the wanderer comes, over its predicted frames, to a player
// who walks this way for a hold and then stands.
float wanderer_gap(const Walk &w, const std::vector<float> &bx, const std::vector<float> &by)
{
    float closest = 1e9f;
    for (int t = 1; t < (int)bx.size(); t++) {
        int k = std::min(t, BOT_HOLD_FRAMES);
        closest = std::min(closest, len2(bx[(size_t)t] - (w.x[k] + 16.0f), by[(size_t)t] - (w.y[k] + 16.0f)));
    }
    return closest;
}

// The wanderer is fought from the places it cannot reach: from there, face
// open floor where it often passes, throw oil there and set it alight; to
// face a new way or reach another such place, step out when its course
// keeps clear of us.
Option fight_wanderer(BotMemory &m, const Sight &s, int &slot)
{
    learn_arena(m, s);
    std::vector<float> bx, by;
    predict_wanderer(s, 3 * BOT_HOLD_FRAMES, bx, by);
    float cx = s.x + 16.0f, cy = s.y + 16.0f;
    bool here_safe = safe_at(m, s.x, s.y);
    slot = SLOT_FIRE;

    // The way back to shelter.
    if (m.goal_key != 3000) {
        std::vector<std::pair<int, int>> shelters;
        for (int n = 0; n < NODES; n++)
            if (m.safe[(size_t)n])
                shelters.push_back({n, 0});
        spread_field(m.map, shelters, m.goal_field);
        m.goal_key = 3000;
    }
    std::vector<int> shelter_field = m.goal_field;

    // Out in the open: back to shelter, throwing oil on the way when the
    // facing pays, and out of its way first of all.
    if (!here_safe) {
        Option best{0, 0, false};
        float best_score = -1e9f;
        for (const Option &o : all_options(true)) {
            Walk w = simulate_walk(m.map, s.x, s.y, o.mx, o.my);
            if (w.leaves)
                continue;
            float gap = wanderer_gap(w, bx, by);
            float sc = -0.5f * field_at(m.map, shelter_field, w.x[BOT_HOLD_FRAMES], w.y[BOT_HOLD_FRAMES]);
            if (gap < WANDERER_TOUCH + 12.0f)
                sc -= 1000.0f + 10.0f * (WANDERER_TOUCH + 12.0f - gap);
            if (safe_at(m, w.x[BOT_HOLD_FRAMES], w.y[BOT_HOLD_FRAMES]))
                sc += 40.0f;
            if (o.cast) {
                float v = landing_value(m, s, w.x[BOT_HOLD_FRAMES / 2] + 16.0f, w.y[BOT_HOLD_FRAMES / 2] + 16.0f,
                                        s.face_x, s.face_y);
                sc += v > 0.05f ? 10.0f : -5.0f;
            }
            if (sc > best_score) {
                best_score = sc;
                best = o;
            }
        }
        if (best.cast)
            slot = SLOT_OIL;
        m.doing = best.cast ? "back, throwing oil" : "back to shelter";
        return best;
    }

    // In shelter: light what lies in the fire's way.
    int unlit = 0;
    for (const SeenThing &b : s.oil)
        if (!b.kind && in_fire(cx, cy, s.face_x, s.face_y, b.x, b.y, 20.0f))
            unlit++;
    if (unlit >= 6) {
        m.doing = "lighting the oil";
        return Option{0, 0, true};
    }
    // Oil where we face, while it pays.
    float here_value = landing_value(m, s, cx, cy, s.face_x, s.face_y);
    if (here_value > 0.08f && spell_owned(s, SLOT_OIL)) {
        slot = SLOT_OIL;
        m.doing = "throwing oil";
        return Option{0, 0, true};
    }
    // Step out to face a better way, or walk toward a better shelter, when
    // its course keeps clear of the step.
    Option best{0, 0, false};
    float best_score = 0.0f;
    for (int my = -1; my <= 1; my++)
        for (int mx = -1; mx <= 1; mx++) {
            if (mx == 0 && my == 0)
                continue;
            Walk w = simulate_walk(m.map, s.x, s.y, mx, my);
            if (w.leaves)
                continue;
            float gap = wanderer_gap(w, bx, by);
            if (gap < WANDERER_TOUCH + 24.0f)
                continue;
            float ex = w.x[BOT_HOLD_FRAMES] + 16.0f, ey = w.y[BOT_HOLD_FRAMES] + 16.0f;
            float v = landing_value(m, s, ex, ey, mx, my);
            float sc = v - 0.0004f * field_at(m.map, shelter_field, w.x[BOT_HOLD_FRAMES], w.y[BOT_HOLD_FRAMES]);
            if (sc > best_score) {
                best_score = sc;
                best = Option{mx, my, false};
            }
        }
    m.doing = best.mx == 0 && best.my == 0 ? "in shelter, waiting" : "stepping out";
    return best;
}
} // namespace

bool wanderer_can_reach(float x, float y)
{
    static BotMemory seen;
    Sight s = look_at_screen(0);
    ensure_map(seen, s);
    learn_arena(seen, s);
    return !safe_at(seen, x, y);
}

HumanBot::HumanBot(const std::string &from_step) : m(new BotMemory)
{
    for (int i = 0; i < ROUTE_STEPS && !from_step.empty(); i++)
        if (from_step == ROUTE[i].what)
            m->step = i;
}
HumanBot::~HumanBot() { delete m; }

std::string HumanBot::doing() const
{
    if (m->step >= ROUTE_STEPS)
        return "done";
    return std::string(ROUTE[m->step].what) + ": " + m->doing;
}

HeldKeys HumanBot::decide(const Sight &s)
{
    if (s.scrolling) {
        // Keys do nothing while the view scrolls.
        m->last = Option{0, 0, false};
        return keys_of(m->last, m->last_slot);
    }
    ensure_map(*m, s);
    // Arriving in the next room of the way moves the plan on.
    while (m->step < ROUTE_STEPS && ROUTE[m->step].job == Job::LEAVE &&
           s.room == beyond(ROUTE[m->step].room, ROUTE[m->step].exit))
        m->step++;
    int slot = s.slot;
    Option o{0, 0, false};
    if (m->step >= ROUTE_STEPS) {
        m->last = o;
        return keys_of(o, slot);
    }
    const RouteStep &step = ROUTE[m->step];
    if (!(s.room == step.room)) {
        // Off the way (carried through a door we did not mean): walk back.
        m->doing = "going back";
        Side back = NORTH;
        for (Side sd : {NORTH, SOUTH, WEST, EAST})
            if (beyond(s.room, sd) == step.room)
                back = sd;
        if (!s.enemies.empty() && nearest_enemy(s, s.x, s.y) < 150.0f)
            o = fight(*m, s, slot);
        else
            o = leave_by(*m, s, back, false);
    } else {
        switch (step.job) {
        case Job::CLEAR:
            if (!s.enemies.empty()) {
                o = fight(*m, s, slot);
            } else if (!fetch_potion(*m, s, o)) {
                m->step++;
                m->doing = "cleared";
            }
            break;
        case Job::LEAVE:
            if (step.shield && spell_owned(s, SLOT_SHIELD)) {
                slot = SLOT_SHIELD;
                m->doing = "shielded";
                o = leave_by(*m, s, step.exit, true);
            } else if (!s.enemies.empty() && nearest_enemy(s, s.x, s.y) < 170.0f) {
                o = fight(*m, s, slot);
            } else if (s.enemies.empty() && fetch_potion(*m, s, o)) {
            } else {
                m->doing = "walking";
                o = leave_by(*m, s, step.exit, false);
            }
            break;
        case Job::BOSS1:
        case Job::BOSS2:
        case Job::BOSS4: {
            const SeenBoss &b = step.job == Job::BOSS1 ? s.boss1 : step.job == Job::BOSS2 ? s.boss2 : s.boss4;
            if (b.shown) {
                if (step.job == Job::BOSS1)
                    o = fight_gunner(*m, s, slot, 150.0f);
                else if (step.job == Job::BOSS4)
                    o = fight_storm(*m, s, slot, 176.0f);
                else
                    o = fight_wanderer(*m, s, slot);
            } else if (fetch_book(*m, s, o) || fetch_potion(*m, s, o)) {
                m->boss_gone_looks = 0;
            } else if (++m->boss_gone_looks < 2) {
                // It drops its book a frame after it falls: a person sees it
                // go and looks again before walking on.
                m->doing = "watching it fall";
            } else {
                m->step++;
                m->boss_gone_looks = 0;
                m->doing = "boss beaten";
            }
            break;
        }
        }
    }
    m->last = o;
    m->last_slot = slot;
    return keys_of(o, slot);
}

// ---------------------------------------------------------------------------
// The moves, for a bot that decides for itself which to make.

BotMoves::BotMoves() : m(new BotMemory) {}
BotMoves::~BotMoves() { delete m; }

std::string BotMoves::doing() const { return m->doing; }

HeldKeys BotMoves::finish(const Option &o, int slot)
{
    m->last = o;
    m->last_slot = slot;
    return keys_of(o, slot);
}

HeldKeys BotMoves::hold(void)
{
    m->doing = "waiting";
    return finish(Option{0, 0, false}, m->last_slot);
}

void BotMoves::look(const Sight &s) { ensure_map(*m, s); }

HeldKeys BotMoves::fight_pack(const Sight &s)
{
    int slot = s.slot;
    Option o = fight(*m, s, slot);
    return finish(o, slot);
}

bool BotMoves::take_pickup(const Sight &s, HeldKeys &keys)
{
    Option o{0, 0, false};
    if (!fetch_book(*m, s, o) && !fetch_potion(*m, s, o))
        return false;
    keys = finish(o, s.slot);
    return true;
}

HeldKeys BotMoves::walk_into(const Sight &s, RoomCoord next, bool shielded)
{
    Side side = NORTH;
    for (Side sd : {NORTH, SOUTH, WEST, EAST})
        if (beyond(s.room, sd) == next)
            side = sd;
    int slot = s.slot;
    if (shielded && spell_owned(s, SLOT_SHIELD)) {
        slot = SLOT_SHIELD;
        m->doing = "shielded";
        return finish(leave_by(*m, s, side, true), slot);
    }
    m->doing = "walking";
    return finish(leave_by(*m, s, side, false), slot);
}

HeldKeys BotMoves::fight_gunner_from(const Sight &s, float want, float spark_reach)
{
    int slot = s.slot;
    m->spark_reach = spark_reach;
    Option o = fight_gunner(*m, s, slot, want);
    return finish(o, slot);
}

HeldKeys BotMoves::fight_storm_from(const Sight &s, float spot_dx, float spark_reach)
{
    int slot = s.slot;
    m->spark_reach = spark_reach;
    Option o = fight_storm(*m, s, slot, spot_dx);
    return finish(o, slot);
}

HeldKeys BotMoves::fight_the_wanderer(const Sight &s, const std::vector<char> &shelter_cells)
{
    m->shelter_cells = shelter_cells;
    int slot = s.slot;
    Option o = fight_wanderer(*m, s, slot);
    return finish(o, slot);
}
