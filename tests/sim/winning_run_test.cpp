// A whole game won from start-up on the shipped maps/, frame by frame, by the
// script in winning_run.txt: the title menu's "new game", then only the keys
// a person would press, as SDL events through handle_events, one frame as
// the real game runs it (run_frame_unseen) at a time. The frames are
// recorded as a demo by the game's own recorder, and the run stops in the
// frame the fifth book is collected, which is the demo's last.
//
// The committed tests/winning_run.demo is made by this test:
//   bash scripts/record_winning_demo.sh
// (it runs it with QUARNEL_WRITE_DEMO set to that path). The simulation is
// deterministic, so the run takes the same frames every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/boss.h"
#include "actors/enemies.h"
#include "actors/pickups.h"
#include "app/demo.h"
#include "app/events.h"
#include "app/start_and_frame.h"
#include "core/safe_write.h"
#include "core/session.h"
#include "core/world.h"
#include "game/play_update.h"
#include "rooms/collision.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "sim_fixture.h"

namespace {

// The script's language (one action a line, '#' starts a comment):
//
//   room RX RY               later coordinates are local to room (RX, RY)
//   slot N                   select inventory slot N (the keys 1..5 give 0..4)
//   face DIR                 one step without casting, to face DIR
//                            (left, right, up, down, upleft, ...)
//   aim TARGET               one step toward TARGET (enemy: the nearest one
//                            in the room; boss1, boss2, boss4), to face it
//   walk X Y [max N]         steer the player's corner to local (X, Y)
//   walkcast X Y [max N]     the same with the cast key held
//   cast N | cast until COND [max N]
//   wait N | wait until COND [max N]
//   fight until COND [max N] [kite D] [hunt H]
//                            hold the cast key, turning toward the nearest
//                            enemy of the room whenever it stands in
//                            another of the eight directions, and backing
//                            away from any that comes within D pixels
//                            (72 unless told), walking up to the nearest
//                            when it is farther than H (160 unless told)
//   orbit X Y R N|until COND [max M] [cast] [aim BOSS]
//                            walk around the circle of radius R about local
//                            (X, Y), anticlockwise as seen on the screen
//                            (the player's centre on the circle); with aim,
//                            casting and turning toward the boss
//   potions BELOW            when health is below BELOW, walk over the
//                            potions lying in the room, nearest first
//   expect COND
//   say TEXT                 a progress line with the frame and the health
//   show                     where the room's enemies and the bosses stand
//
// With WINNING_RUN_VERBOSE set in the environment, every hurt frame is
// printed and show lists the enemies one by one: a help for writing scripts.
//
// Conditions: clear (no enemy left in the player's room), dead BOSS,
// book N (slot N owned), in RX RY (the player is in that room, no scroll),
// lightning, calm (no lightning), state BOSS S, timer BOSS T (its state
// timer is down to T seconds).

const float REACHED = 2.0f;  // a walk ends this close to its point, per axis
const int DEFAULT_MAX = 600;
// A fire shot flies about 155 pixels from 21 pixels ahead of the centre:
// farther enemies are walked up to.
const float HUNT_DISTANCE = 160.0f;

struct Keys {
    bool left = false, right = false, up = false, down = false, cast = false;
};

struct ScriptRun {
    int frame = 0;
    int origin_x = 0, origin_y = 0;  // room of the local coordinates
    std::string failure;             // set once, ends the run
    int line_no = 0;
    std::string line;

    void fail(const std::string &why)
    {
        if (!failure.empty())
            return;
        RoomCoord rc = room_of(player.x, player.y);
        char state[256];
        snprintf(state, sizeof state,
                 " (line %d: \"%s\"; frame %d, room (%d, %d), player at local (%.1f, %.1f), health %.3f)",
                 line_no, line.c_str(), frame, rc.x, rc.y, player.x - (float)(rc.x * ROOM_WIDTH),
                 player.y - (float)(rc.y * ROOM_HEIGHT), player.health);
        failure = why + state;
        // The last few enemies of the room, to see where a fight stalled.
        int listed = 0;
        for (const Enemy &e : enemies)
            if (room_of(e.x, e.y) == rc && listed++ < 5) {
                snprintf(state, sizeof state, "; enemy at local (%.1f, %.1f)", e.x - (float)(rc.x * ROOM_WIDTH),
                         e.y - (float)(rc.y * ROOM_HEIGHT));
                failure += state;
            }
    }

    bool won = false;   // the fifth book is owned: the run is over
    Keys held;          // the keys pressed so far, as the game saw them
    int pending_slot = -1;

    bool going() const { return failure.empty() && !won; }

    static void push_change(bool was, bool now, SDLKey sym)
    {
        if (was != now)
            SimEventTest::push_key(now ? SDL_KEYDOWN : SDL_KEYUP, sym);
    }

    // One frame as the game runs it, recorded, with the events queued.
    void frame_of_game(void)
    {
        demo_frame_begin();
        if (run_frame_unseen() < 0)
            fail("a frame failed");
        demo_frame_end();
        frame++;
    }

    // One frame of play with these keys held: the keys that changed are
    // pressed or released, and a slot chosen since the last frame is
    // selected with its number key.
    void step(const Keys &k)
    {
        if (!going())
            return;
        if (pending_slot >= 0) {
            SimEventTest::push_key(SDL_KEYDOWN, (SDLKey)(SDLK_1 + pending_slot));
            SimEventTest::push_key(SDL_KEYUP, (SDLKey)(SDLK_1 + pending_slot));
            pending_slot = -1;
        }
        push_change(held.left, k.left, SDLK_LEFT);
        push_change(held.right, k.right, SDLK_RIGHT);
        push_change(held.up, k.up, SDLK_UP);
        push_change(held.down, k.down, SDLK_DOWN);
        push_change(held.cast, k.cast, SDLK_z);
        held = k;
        float before = player.health;
        frame_of_game();
        if (getenv("WINNING_RUN_VERBOSE") && player.health < before)
            printf("  hurt in frame %d at line %d: health %.3f, %zu boss shots about\n", frame, line_no,
                   player.health, boss_shots.size());
        if (screen_mode != MODE_PLAY)
            fail("the player died");
        won = all_books_owned();
    }

    static bool all_books_owned(void)
    {
        for (int slot = 0; slot < BOOK_SLOTS; slot++)
            if (inventory.books[slot].owned == 0)
                return false;
        return true;
    }

    float world_x(float local) const { return local + (float)(origin_x * ROOM_WIDTH); }
    float world_y(float local) const { return local + (float)(origin_y * ROOM_HEIGHT); }
};

ScriptRun run;

RoomCoord player_room(void) { return room_of(player.x, player.y); }

const Boss *boss_named(const std::string &name)
{
    if (name == "boss1")
        return &boss1;
    if (name == "boss2")
        return &boss2;
    if (name == "boss4")
        return &boss4;
    return nullptr;
}

int dead_state(const Boss *b) { return b == &boss4 ? BOSS4_DEAD : BOSS1_DEAD; }

// Parses a condition from words[at..]; returns false and fails the run on
// nonsense.
bool condition(const std::vector<std::string> &w, size_t at, bool &holds)
{
    if (at >= w.size()) {
        run.fail("a condition is missing");
        return false;
    }
    const std::string &c = w[at];
    if (c == "clear") {
        holds = enemies_in_player_room() == 0;
    } else if (c == "dead" && at + 1 < w.size() && boss_named(w[at + 1])) {
        const Boss *b = boss_named(w[at + 1]);
        holds = b->health == 0.0f && b->state == dead_state(b);
    } else if (c == "book" && at + 1 < w.size()) {
        int n = atoi(w[at + 1].c_str());
        holds = n >= 0 && n < BOOK_SLOTS && inventory.books[n].owned != 0;
    } else if (c == "in" && at + 2 < w.size()) {
        RoomCoord want{atoi(w[at + 1].c_str()), atoi(w[at + 2].c_str())};
        holds = !transition_active && player_room() == want;
    } else if (c == "lightning") {
        holds = boss4.lightning;
    } else if (c == "calm") {
        holds = !boss4.lightning;
    } else if (c == "timer" && at + 2 < w.size() && boss_named(w[at + 1])) {
        holds = boss_named(w[at + 1])->state_timer <= (float)atof(w[at + 2].c_str());
    } else if (c == "state" && at + 2 < w.size() && boss_named(w[at + 1])) {
        holds = boss_named(w[at + 1])->state == atoi(w[at + 2].c_str());
    } else {
        run.fail("unknown condition '" + c + "'");
        return false;
    }
    return true;
}

// The words after a condition: "max N" or nothing.
int max_frames(const std::vector<std::string> &w, size_t from)
{
    for (size_t i = from; i + 1 < w.size(); i++)
        if (w[i] == "max")
            return atoi(w[i + 1].c_str());
    return DEFAULT_MAX;
}

size_t condition_length(const std::vector<std::string> &w, size_t at)
{
    const std::string &c = w[at];
    if (c == "dead" || c == "book")
        return 2;
    if (c == "in" || c == "state" || c == "timer")
        return 3;
    return 1;
}

// Holds `keys` until the condition starting at w[at] holds.
void hold_until(const std::vector<std::string> &w, size_t at, const Keys &keys)
{
    int limit = max_frames(w, at + condition_length(w, at));
    for (int i = 0; run.going(); i++) {
        bool holds = false;
        if (!condition(w, at, holds) || holds)
            return;
        if (i >= limit) {
            run.fail("the condition did not come within " + std::to_string(limit) + " frames");
            return;
        }
        run.step(keys);
    }
}

Keys keys_toward(float dx, float dy, float dead_zone)
{
    Keys k;
    k.left = dx < -dead_zone;
    k.right = dx > dead_zone;
    k.up = dy < -dead_zone;
    k.down = dy > dead_zone;
    return k;
}

// Would steering from corner (x, y) toward (tx, ty), as walk_to steers,
// get there without the box meeting a wall of the current room?
bool steer_clear(float x, float y, float tx, float ty)
{
    for (int i = 0; i < 400; i++) {
        float dx = tx - x, dy = ty - y;
        if (std::fabs(dx) <= REACHED && std::fabs(dy) <= REACHED)
            return true;
        Keys k = keys_toward(dx, dy, REACHED);
        float mx = (float)((k.right ? 1 : 0) - (k.left ? 1 : 0));
        float my = (float)((k.down ? 1 : 0) - (k.up ? 1 : 0));
        float len = std::sqrt(mx * mx + my * my);
        x += player.speed * mx / len;
        y += player.speed * my / len;
        if (box_hits_solid(x, y, player.w, player.h))
            return false;
    }
    return false;
}

// The next point to steer to on the way to world (tx, ty): the target
// itself when the way there is clear, else the farthest clear cell of a
// shortest 4-neighbour path of free cells through the current room (to the
// target's cell, or, for a target in another room, to the free border cell
// nearest to it).
void next_waypoint(float tx, float ty, float &wx, float &wy)
{
    wx = tx;
    wy = ty;
    if (steer_clear(player.x, player.y, tx, ty))
        return;
    float left = (float)(current_room.x * ROOM_WIDTH), top = (float)(current_room.y * ROOM_HEIGHT);
    auto cell_at = [&](float x, float y, int &c, int &r) {
        c = std::min(std::max((int)std::floor((x - left) / 32.0f), 0), ROOM_COLS - 1);
        r = std::min(std::max((int)std::floor((y - top) / 32.0f), 0), ROOM_ROWS - 1);
    };
    int sc, sr, gc, gr;
    cell_at(player.x + player.w * 0.5f, player.y + player.h * 0.5f, sc, sr);
    if (room_of(tx, ty) == RoomCoord{current_room.x, current_room.y}) {
        cell_at(tx + player.w * 0.5f, ty + player.h * 0.5f, gc, gr);
    } else {
        float best = 1e30f;
        gc = sc;
        gr = sr;
        for (int r = 0; r < ROOM_ROWS; r++)
            for (int c = 0; c < ROOM_COLS; c++) {
                bool border = r == 0 || c == 0 || r == ROOM_ROWS - 1 || c == ROOM_COLS - 1;
                if (!border || current_room.solid[r * ROOM_COLS + c] != 0)
                    continue;
                float dx = left + (float)(c * 32) - tx, dy = top + (float)(r * 32) - ty;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    gc = c;
                    gr = r;
                }
            }
    }
    std::vector<int> from(ROOM_CELLS, -1);
    std::vector<int> todo{sr * ROOM_COLS + sc};
    from[(size_t)todo[0]] = todo[0];
    for (size_t i = 0; i < todo.size(); i++) {
        int c = todo[i] % ROOM_COLS, r = todo[i] / ROOM_COLS;
        const int dc[] = {1, -1, 0, 0}, dr[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; k++) {
            int nc = c + dc[k], nr = r + dr[k];
            if (nc < 0 || nr < 0 || nc >= ROOM_COLS || nr >= ROOM_ROWS)
                continue;
            int n = nr * ROOM_COLS + nc;
            if (from[(size_t)n] >= 0 || current_room.solid[n] != 0)
                continue;
            from[(size_t)n] = todo[i];
            todo.push_back(n);
        }
    }
    int goal = gr * ROOM_COLS + gc;
    if (from[(size_t)goal] < 0)
        return;  // no way: steer straight and let the frame budget tell
    std::vector<int> path;
    for (int n = goal; n != from[(size_t)n]; n = from[(size_t)n])
        path.push_back(n);
    // path runs from the goal back to the cell after the start.
    for (size_t i = 0; i < path.size(); i++) {
        float cx = left + (float)(path[i] % ROOM_COLS * 32), cy = top + (float)(path[i] / ROOM_COLS * 32);
        if (i + 1 == path.size() || steer_clear(player.x, player.y, cx, cy)) {
            wx = cx;
            wy = cy;
            return;
        }
    }
}

// One frame of steering toward (wx, wy). A step that did not move the
// player (a wall corner pushed it back) is followed by a step along the
// less misaligned axis alone, which lines the player up with the gap.
void steer_step(float wx, float wy, bool cast)
{
    static float last_x = 1e30f, last_y = 1e30f;
    float dx = wx - player.x, dy = wy - player.y;
    Keys k = keys_toward(dx, dy, REACHED);
    bool stuck = !transition_active && player.x == last_x && player.y == last_y;
    if (stuck) {
        bool fix_y = std::fabs(dy) < std::fabs(dx) ? std::fabs(dy) > 0.0f : std::fabs(dx) == 0.0f;
        k = Keys();
        if (fix_y) {
            k.up = dy < 0.0f;
            k.down = dy >= 0.0f;
        } else {
            k.left = dx < 0.0f;
            k.right = dx >= 0.0f;
        }
    }
    last_x = player.x;
    last_y = player.y;
    k.cast = cast;
    run.step(k);
}

// Steers the player's corner to world (tx, ty), around the walls of each
// room on the way.
bool walk_to(float tx, float ty, bool cast, int limit)
{
    for (int i = 0; run.going(); i++) {
        float dx = tx - player.x, dy = ty - player.y;
        if (!transition_active && std::fabs(dx) <= REACHED && std::fabs(dy) <= REACHED)
            return true;
        if (i >= limit) {
            char why[160];
            snprintf(why, sizeof why, "could not walk to (%.0f, %.0f) within %d frames",
                     tx - (float)(run.origin_x * ROOM_WIDTH), ty - (float)(run.origin_y * ROOM_HEIGHT), limit);
            run.fail(why);
            return false;
        }
        float wx = tx, wy = ty;
        if (!transition_active)
            next_waypoint(tx, ty, wx, wy);
        steer_step(wx, wy, cast);
    }
    return false;
}

// One step toward a point, without the cast key: the player then faces it
// (one of eight directions, the nearest to the point's bearing).
void face_toward(float dx, float dy)
{
    float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f)
        return;
    // Eight directions: a component counts when it is at least sin(22.5°)
    // of the bearing.
    run.step(keys_toward(dx / len, dy / len, 0.38268343f));
}

void aim(const std::string &target)
{
    float cx = player.x + player.w * 0.5f, cy = player.y + player.h * 0.5f;
    if (target == "enemy") {
        float best = 1e30f, bx = 0.0f, by = 0.0f;
        for (const Enemy &e : enemies) {
            if (room_of(e.x, e.y) != player_room())
                continue;
            float ex = e.x + e.w * 0.5f - cx, ey = e.y + e.h * 0.5f - cy;
            float d = ex * ex + ey * ey;
            if (d < best) {
                best = d;
                bx = ex;
                by = ey;
            }
        }
        if (best < 1e30f)
            face_toward(bx, by);
        return;
    }
    const Boss *b = boss_named(target);
    if (b == nullptr) {
        run.fail("unknown target '" + target + "'");
        return;
    }
    face_toward(b->x + b->w * 0.5f - cx, b->y + b->h * 0.5f - cy);
}

// The eight-way facing nearest to the bearing of the nearest enemy of the
// room, as face_toward would take it; false when the room is empty.
bool facing_of_nearest_enemy(int &fx, int &fy)
{
    float cx = player.x + player.w * 0.5f, cy = player.y + player.h * 0.5f;
    float best = 1e30f, bx = 0.0f, by = 0.0f;
    for (const Enemy &e : enemies) {
        if (room_of(e.x, e.y) != player_room())
            continue;
        float ex = e.x + e.w * 0.5f - cx, ey = e.y + e.h * 0.5f - cy;
        if (ex * ex + ey * ey < best) {
            best = ex * ex + ey * ey;
            bx = ex;
            by = ey;
        }
    }
    if (best >= 1e30f)
        return false;
    float len = std::sqrt(best);
    Keys k = keys_toward(bx / len, by / len, 0.38268343f);
    fx = k.left ? -1 : k.right ? 1 : 0;
    fy = k.up ? -1 : k.down ? 1 : 0;
    return true;
}

const Enemy *nearest_enemy(void)
{
    const Enemy *best = nullptr;
    float cx = player.x + player.w * 0.5f, cy = player.y + player.h * 0.5f, best_d = 1e30f;
    for (const Enemy &e : enemies) {
        if (room_of(e.x, e.y) != player_room())
            continue;
        float ex = e.x + e.w * 0.5f - cx, ey = e.y + e.h * 0.5f - cy;
        if (ex * ex + ey * ey < best_d) {
            best_d = ex * ex + ey * ey;
            best = &e;
        }
    }
    return best;
}

// Distance from the player's centre, were its corner at (x, y), to the
// nearest enemy of the room.
float nearest_enemy_distance(float x, float y)
{
    float cx = x + player.w * 0.5f, cy = y + player.h * 0.5f, best = 1e30f;
    for (const Enemy &e : enemies) {
        if (room_of(e.x, e.y) != player_room())
            continue;
        float ex = e.x + e.w * 0.5f - cx, ey = e.y + e.h * 0.5f - cy;
        best = std::min(best, ex * ex + ey * ey);
    }
    return std::sqrt(best);
}

// The step away from the pack: of the eight directions whose point eight
// steps ahead is free floor of this room, the one that ends farthest from
// the nearest enemy.
Keys escape_keys(void)
{
    Keys best_keys;
    float best = -1.0f;
    RoomCoord home = player_room();
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0)
                continue;
            float len = (dx != 0 && dy != 0) ? 0.70710677f : 1.0f;
            float nx = player.x + (float)dx * len * 24.0f, ny = player.y + (float)dy * len * 24.0f;
            if (box_hits_solid(nx, ny, player.w, player.h) || room_of(nx, ny) != home ||
                room_of(nx + player.w, ny + player.h) != home)
                continue;
            float d = nearest_enemy_distance(nx, ny);
            if (d > best) {
                best = d;
                best_keys = keys_toward((float)dx, (float)dy, 0.5f);
            }
        }
    return best_keys;
}

// Fire at the room's enemies until the condition holds: hold the cast key;
// back away from an enemy that comes closer than `kite` pixels (the facing
// stays while the key is held); otherwise turn toward the nearest enemy (one
// step) whenever it stands in another of the eight directions, at most
// every eighth frame.
void fight_until(const std::vector<std::string> &w, size_t at)
{
    size_t rest = at + condition_length(w, at);
    int limit = max_frames(w, rest);
    float kite = 72.0f, hunt = HUNT_DISTANCE;
    for (size_t i = rest; i + 1 < w.size(); i++) {
        if (w[i] == "kite")
            kite = (float)atof(w[i + 1].c_str());
        if (w[i] == "hunt")
            hunt = (float)atof(w[i + 1].c_str());
    }
    int since_turn = 8;
    for (int i = 0; run.going(); i++) {
        bool holds = false;
        if (!condition(w, at, holds) || holds)
            return;
        if (i >= limit) {
            run.fail("the fight did not end within " + std::to_string(limit) + " frames, " +
                     std::to_string(enemies_in_player_room()) + " enemies left");
            return;
        }
        if (nearest_enemy_distance(player.x, player.y) < kite) {
            Keys k = escape_keys();
            k.cast = true;
            run.step(k);
            since_turn++;
            continue;
        }
        int fx = 0, fy = 0;
        bool any = facing_of_nearest_enemy(fx, fy);
        if (any && nearest_enemy_distance(player.x, player.y) > hunt) {
            // Out of the fire's reach: walk up to it, around the walls.
            const Enemy *near = nearest_enemy();
            float wx, wy;
            next_waypoint(near->x, near->y, wx, wy);
            steer_step(wx, wy, false);
            since_turn = 0;
            continue;
        }
        if (since_turn >= 8 && any && (fx != player.face_x || fy != player.face_y)) {
            aim("enemy");
            since_turn = 0;
            continue;
        }
        Keys k;
        k.cast = true;
        run.step(k);
        since_turn++;
    }
}

// The eight-way facing nearest to the bearing from the player's centre to
// (x, y).
void facing_toward(float x, float y, int &fx, int &fy)
{
    float dx = x - (player.x + player.w * 0.5f), dy = y - (player.y + player.h * 0.5f);
    float len = std::sqrt(dx * dx + dy * dy);
    fx = fy = 0;
    if (len == 0.0f)
        return;
    Keys k = keys_toward(dx / len, dy / len, 0.38268343f);
    fx = k.left ? -1 : k.right ? 1 : 0;
    fy = k.up ? -1 : k.down ? 1 : 0;
}

// Walks around a circle, every frame toward the point a little ahead on it,
// for a number of frames or until a condition holds. With a boss to aim at,
// the cast key is held and the player turns toward the boss (one step off
// the circle, without casting) whenever it stands in another of the eight
// directions, at most every sixth frame.
void orbit(const std::vector<std::string> &w)
{
    float cx = run.world_x((float)atof(w[1].c_str())), cy = run.world_y((float)atof(w[2].c_str()));
    float radius = (float)atof(w[3].c_str());
    size_t opt = 5;
    int frames = 0;
    bool until = w[4] == "until";
    if (until)
        opt = 5 + condition_length(w, 5);
    else
        frames = atoi(w[4].c_str());
    int limit = until ? max_frames(w, opt) : frames;
    bool cast = false;
    const Boss *target = nullptr;
    for (size_t i = opt; i < w.size(); i++) {
        if (w[i] == "cast")
            cast = true;
        if (w[i] == "aim" && i + 1 < w.size())
            target = boss_named(w[i + 1]);
    }
    if (target != nullptr)
        cast = true;
    int since_turn = 6;
    for (int i = 0; run.going(); i++) {
        if (until) {
            bool holds = false;
            if (!condition(w, 5, holds) || holds)
                return;
            if (i >= limit) {
                run.fail("the orbit did not end within " + std::to_string(limit) + " frames");
                return;
            }
        } else if (i >= frames) {
            return;
        }
        if (target != nullptr && since_turn >= 6 && target->health > 0.0f) {
            int fx, fy;
            facing_toward(target->x + target->w * 0.5f, target->y + target->h * 0.5f, fx, fy);
            if (fx != player.face_x || fy != player.face_y) {
                run.step(keys_toward((float)fx, (float)fy, 0.5f));
                since_turn = 0;
                continue;
            }
        }
        float px = player.x + player.w * 0.5f - cx, py = player.y + player.h * 0.5f - cy;
        // Screen y grows downward: anticlockwise on screen is decreasing
        // angle. Eight-way steps cut inside the circle: aim a little outside.
        float a = std::atan2(py, px) - 0.35f;
        float r = radius + 10.0f;
        float tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
        Keys k = keys_toward(tx - (player.x + player.w * 0.5f), ty - (player.y + player.h * 0.5f), 1.0f);
        k.cast = cast;
        run.step(k);
        since_turn++;
    }
}

void drink_potions(float below)
{
    while (run.going() && player.health < below) {
        float cx = player.x + player.w * 0.5f, cy = player.y + player.h * 0.5f;
        int best = -1;
        float best_d = 1e30f;
        for (size_t i = 0; i < pickups.size(); i++) {
            const Pickup &p = pickups[i];
            if (p.kind != PICKUP_POTION || room_of(p.x, p.y) != player_room())
                continue;
            float dx = p.x + p.w * 0.5f - cx, dy = p.y + p.h * 0.5f - cy;
            if (dx * dx + dy * dy < best_d) {
                best_d = dx * dx + dy * dy;
                best = (int)i;
            }
        }
        if (best < 0)
            return;
        size_t before = pickups.size();
        walk_to(pickups[(size_t)best].x, pickups[(size_t)best].y, false, 400);
        if (pickups.size() == before && run.going()) {
            run.fail("walked onto a potion that was not collected");
            return;
        }
    }
}

std::vector<std::string> split(const std::string &line)
{
    std::vector<std::string> w;
    std::istringstream in(line.substr(0, line.find('#')));
    std::string s;
    while (in >> s)
        w.push_back(s);
    return w;
}

void perform(const std::vector<std::string> &w)
{
    const std::string &a = w[0];
    auto num = [&](size_t i) { return i < w.size() ? (float)atof(w[i].c_str()) : 0.0f; };
    if (a == "room" && w.size() == 3) {
        run.origin_x = atoi(w[1].c_str());
        run.origin_y = atoi(w[2].c_str());
    } else if (a == "slot" && w.size() == 2) {
        run.pending_slot = atoi(w[1].c_str());
        if (run.pending_slot < 0 || run.pending_slot >= BOOK_SLOTS)
            run.fail("no such slot");
    } else if (a == "face" && w.size() == 2) {
        const std::string &d = w[1];
        float dx = (d.find("left") != std::string::npos) ? -1.0f : (d.find("right") != std::string::npos) ? 1.0f : 0.0f;
        float dy = (d.find("up") != std::string::npos) ? -1.0f : (d.find("down") != std::string::npos) ? 1.0f : 0.0f;
        if (dx == 0.0f && dy == 0.0f)
            run.fail("unknown direction");
        else
            run.step(keys_toward(dx, dy, 0.5f));
    } else if (a == "aim" && w.size() == 2) {
        aim(w[1]);
    } else if ((a == "walk" || a == "walkcast") && w.size() >= 3) {
        float tx = run.world_x(num(1)), ty = run.world_y(num(2));
        int limit = max_frames(w, 3);
        if (limit == DEFAULT_MAX) {
            float dist = std::sqrt((tx - player.x) * (tx - player.x) + (ty - player.y) * (ty - player.y));
            limit = 120 + (int)dist;  // three times the straight walk, and a transition
        }
        walk_to(tx, ty, a == "walkcast", limit);
    } else if ((a == "cast" || a == "wait") && w.size() >= 2) {
        Keys k;
        k.cast = a == "cast";
        if (w[1] == "until") {
            hold_until(w, 2, k);
        } else {
            int n = atoi(w[1].c_str());
            for (int i = 0; i < n && run.going(); i++)
                run.step(k);
        }
    } else if (a == "fight" && w.size() >= 3 && w[1] == "until") {
        fight_until(w, 2);
    } else if (a == "orbit" && w.size() >= 5) {
        orbit(w);
    } else if (a == "potions" && w.size() == 2) {
        drink_potions(num(1));
    } else if (a == "expect" && w.size() >= 2) {
        bool holds = false;
        if (condition(w, 1, holds) && !holds)
            run.fail("expected " + w[1] + (w.size() > 2 ? " " + w[2] : std::string()));
    } else if (a == "say") {
        RoomCoord rc = player_room();
        printf("[winning run] frame %6d (%5.1f s)  room (%2d, %2d)  health %.3f  %s\n", run.frame,
               (float)run.frame / 60.0f, rc.x, rc.y, player.health, run.line.substr(run.line.find("say") + 4).c_str());
    } else if (a == "show") {
        // For writing scripts: where the room's enemies and the bosses stand.
        RoomCoord rc = player_room();
        printf("  frame %d: %zu enemies in the room\n", run.frame, enemies_in_player_room());
        for (const Enemy &e : enemies)
            if (room_of(e.x, e.y) == rc && getenv("WINNING_RUN_VERBOSE"))
                printf("  enemy at local (%.1f, %.1f) health %.2f\n", e.x - (float)(rc.x * ROOM_WIDTH),
                       e.y - (float)(rc.y * ROOM_HEIGHT), e.health);
        const Boss *bosses[] = {&boss1, &boss2, &boss4};
        for (const Boss *b : bosses)
            printf("  boss at (%.1f, %.1f) health %.5f state %d\n", b->x, b->y, b->health, b->state);
        printf("  player at (%.1f, %.1f) health %.3f, %zu pickups, %zu shots, %zu oil\n", player.x, player.y,
               player.health, pickups.size(), shots.size(), oil_blobs.size());
    } else {
        run.fail("cannot read this action");
    }
}

// From start-up to play as a person does it: the left arrow turns "new
// game" to the top of the ring, Return chooses it once the ring rests.
void choose_new_game(void)
{
    SimEventTest::push_key(SDL_KEYDOWN, SDLK_LEFT);
    run.frame_of_game();
    SimEventTest::push_key(SDL_KEYUP, SDLK_LEFT);
    for (int i = 0; i < 24; i++)
        run.frame_of_game();
    SimEventTest::push_key(SDL_KEYDOWN, SDLK_RETURN);
    run.frame_of_game();
    SimEventTest::push_key(SDL_KEYUP, SDLK_RETURN);
    run.frame_of_game();
}

class WinningRunTest : public SimEventTest {
protected:
    void TearDown() override
    {
        demo_stop();
        running = true;
    }

    ScratchDir dir{false};
};

} // namespace

TEST_F(WinningRunTest, ScriptWinsTheGameFromStartUp)
{
    dir.copy_repo_folder("maps");
    std::ifstream script(std::string(QUARNEL_SOURCE_DIR) + "/tests/sim/winning_run.txt");
    ASSERT_TRUE(script.good()) << "tests/sim/winning_run.txt is missing";
    run = ScriptRun();
    std::string demo_path = dir.path() + "/winning_run.demo";
    const char *args[] = {"quarnel", "--record", demo_path.c_str()};
    ASSERT_EQ(demo_options(3, (char **)args), 0);
    ASSERT_EQ(demo_begin(), 0);

    choose_new_game();
    ASSERT_EQ(screen_mode, MODE_PLAY);
    ASSERT_EQ(player_room(), (RoomCoord{0, 0}));

    std::string line;
    while (run.going() && std::getline(script, line)) {
        run.line_no++;
        run.line = line;
        std::vector<std::string> w = split(line);
        if (!w.empty())
            perform(w);
    }
    ASSERT_EQ(run.failure, "");
    ASSERT_TRUE(run.won) << "the script ended before the fifth book";

    for (int slot = 0; slot < BOOK_SLOTS; slot++)
        EXPECT_NE(inventory.books[slot].owned, 0) << "book of slot " << slot;
    EXPECT_EQ(boss1.health, 0.0f);
    EXPECT_EQ(boss2.health, 0.0f);
    EXPECT_EQ(boss4.health, 0.0f);
    EXPECT_EQ(boss1.state, BOSS1_DEAD);
    EXPECT_EQ(boss2.state, BOSS2_DEAD);
    EXPECT_EQ(boss4.state, BOSS4_DEAD);
    ASSERT_EQ(demo_end(), 0);
    demo_stop();
    Demo recorded;
    ASSERT_EQ(read_demo(demo_path.c_str(), recorded), 0);
    EXPECT_EQ(recorded.frames(), (uint32_t)run.frame);
    printf("[winning run] won in frame %d (%.1f minutes of play)\n", run.frame, (float)run.frame / 3600.0f);

    if (const char *keep = getenv("QUARNEL_WRITE_DEMO")) {
        std::string bytes = read_file(demo_path);
        ASSERT_EQ(write_file_safely(keep, bytes.data(), bytes.size()), 0) << keep;
        printf("[winning run] demo written to %s (%zu bytes)\n", keep, bytes.size());
    }
}
