// The shipped world is won by a player with human reactions (human_bot.h):
// from a new game, with only the keys and one play_update per frame, three
// times, its first decision coming 0, 4 and 8 frames after the start. Each
// run prints, room by room, the health it lost and the time it took. The
// number keys set the player's slot, as the key handler does.
// HUMAN_BOT_VERBOSE=1 in the environment prints every decision too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/session.h"
#include "core/world.h"
#include "game/play_update.h"
#include "human_bot.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "screen_bot.h"
#include "sim_fixture.h"

namespace {

// Burning oil prints a line each time it catches; the runs keep standard
// output for their tables.
class QuietStdout {
public:
    QuietStdout()
    {
        fflush(stdout);
        saved_ = dup(1);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietStdout()
    {
        fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, 1);
            close(saved_);
        }
    }

private:
    int saved_;
};

struct RoomStats {
    int order = 0;       // when the room was first entered
    int frames = 0;      // frames spent in it
    float lost = 0.0f;   // health lost in it
    float gained = 0.0f; // health from potions in it
};

// The wanderer, watched from outside the bot: how often it came within a
// short step of touching the player and missed, and how often it touched.
struct WandererWatch {
    int exposed_frames = 0;  // the player stood where it could be touched
    int near_misses = 0;
    int touches = 0;
    bool close = false;
    bool touched_this_pass = false;
};

struct BotRun {
    WandererWatch wanderer;
    bool won = false;
    bool died = false;
    int frames = 0;
    std::string last_doing;
    std::map<std::pair<int, int>, RoomStats> rooms;
    std::vector<std::string> notes;
};

bool all_books_owned(void)
{
    for (int k = 0; k < BOOK_SLOTS; k++)
        if (inventory.books[k].owned == 0)
            return false;
    return true;
}

// A bot as the runs see it: its decision for a look, and what it is doing.
struct Player {
    std::function<HeldKeys(const Sight &)> decide;
    std::function<std::string()> doing;
};

// One line per decision: where the bot stands, what it holds, what it is
// doing, and the nearest enemy of its room.
std::string decision_line(int frame, const HeldKeys &keys, const Player &bot)
{
    RoomCoord here = room_of(player.x, player.y);
    float left = (float)(here.x * ROOM_WIDTH), top = (float)(here.y * ROOM_HEIGHT);
    int n = 0;
    float nx = 0.0f, ny = 0.0f, nd = 1e9f;
    for (const Enemy &e : enemies)
        if (room_of(e.x, e.y) == here) {
            n++;
            float d = std::hypot(e.x - player.x, e.y - player.y);
            if (d < nd) {
                nd = d;
                nx = e.x - left;
                ny = e.y - top;
            }
        }
    char line[320];
    snprintf(line, sizeof line,
             "f%6d room (%d,%d) at (%.0f,%.0f) h %.2f face (%d,%d) %s%s%s%s%s slot %d  %s  [%d foes, nearest (%.0f,%.0f)]",
             frame, here.x, here.y, player.x - left, player.y - top, player.health, player.face_x, player.face_y,
             keys.left ? "L" : "", keys.right ? "R" : "", keys.up ? "U" : "", keys.down ? "D" : "",
             keys.cast ? "z" : "", keys.slot, bot.doing().c_str(), n, nx, ny);
    return line;
}

// After a frame: was the player where the wanderer can reach, did it come
// within a step of touching and miss, did it touch?
void watch_wanderer(WandererWatch &w)
{
    if (!(boss2.health > 0.0f && room_of(boss2.x, boss2.y) == room_of(player.x, player.y)))
        return;
    float d = std::hypot(boss2.x + BOSS_SIZE / 2.0f - (player.x + PLAYER_SIZE / 2.0f),
                         boss2.y + BOSS_SIZE / 2.0f - (player.y + PLAYER_SIZE / 2.0f));
    const float touch = 64.0f;                  // its radius 48 and the player's 16
    bool touched = player.hurt_timer == 1.0f;  // its touch, and only its touch, sets a second
    bool exposed = wanderer_can_reach(player.x, player.y);
    if (exposed)
        w.exposed_frames++;
    if (touched) {
        w.touches++;
        w.touched_this_pass = true;
    }
    if (!w.close && d < touch + 40.0f && exposed) {
        w.close = true;
        w.touched_this_pass = touched;
    } else if (w.close && d > touch + 72.0f) {
        if (!w.touched_this_pass)
            w.near_misses++;
        w.close = false;
    }
}

// One game played by the bot, whose first decision comes `delay` frames in.
BotRun play_bot_game(const Player &bot, int delay, int max_frames)
{
    BotRun run;
    HeldKeys keys;
    QuietStdout quiet;
    bool verbose = getenv("HUMAN_BOT_VERBOSE") != nullptr;
    for (int frame = 0; frame < max_frames; frame++) {
        if (frame >= delay && (frame - delay) % BOT_HOLD_FRAMES == 0) {
            keys = bot.decide(look_at_screen(frame));
            if (verbose)
                run.notes.push_back(decision_line(frame, keys, bot));
        }
        press(keys);
        RoomCoord rc = room_of(player.x, player.y);
        float before = player.health;
        play_update();
        note_motion();
        run.frames = frame + 1;
        auto key = std::make_pair((int)rc.x, (int)rc.y);
        if (!run.rooms.count(key))
            run.rooms[key].order = (int)run.rooms.size();
        RoomStats &st = run.rooms[key];
        st.frames++;
        if (screen_mode != MODE_PLAY) {
            st.lost += before;
            run.died = true;
            break;
        }
        watch_wanderer(run.wanderer);
        if (player.health < before)
            st.lost += before - player.health;
        else if (player.health > before)
            st.gained += player.health - before;
        if (all_books_owned()) {
            run.won = true;
            break;
        }
    }
    run.last_doing = bot.doing();
    return run;
}

void print_run(const char *title, const BotRun &run)
{
    std::vector<std::pair<int, std::pair<int, int>>> order;
    for (const auto &r : run.rooms)
        order.push_back({r.second.order, r.first});
    std::sort(order.begin(), order.end());
    printf("[human bot] %s: %s after %.1f s (%d frames)\n", title,
           run.won ? "won" : run.died ? "died" : "ran out of time", (float)run.frames / 60.0f, run.frames);
    printf("[human bot]   room       health lost  potions  seconds\n");
    for (const auto &o : order) {
        const RoomStats &st = run.rooms.at(o.second);
        printf("[human bot]   (%2d, %2d)   %8.2f   %+7.2f  %7.1f\n", o.second.first, o.second.second, st.lost,
               st.gained, (float)st.frames / 60.0f);
    }
    printf("[human bot]   the wanderer could reach the player for %.1f s, came within a step and missed %d "
           "times, touched %d times\n",
           (float)run.wanderer.exposed_frames / 60.0f, run.wanderer.near_misses, run.wanderer.touches);
    if (!run.won)
        printf("[human bot]   last doing: %s\n", run.last_doing.c_str());
}

using HumanBotTest = SimNewGameTest;

const int GAME_FRAMES = 60 * 60 * 15;

} // namespace

TEST_F(HumanBotTest, WinsANewGameWhateverTheFirstReaction)
{
    for (int delay : {0, 4, 8}) {
        ASSERT_NO_FATAL_FAILURE(start_new_game_in_play());
        HumanBot bot;
        BotRun run = play_bot_game({[&](const Sight &s) { return bot.decide(s); }, [&] { return bot.doing(); }},
                                   delay, GAME_FRAMES);
        char title[64];
        snprintf(title, sizeof title, "first decision at frame %d", delay);
        print_run(title, run);
        for (const std::string &n : run.notes)
            printf("%s\n", n.c_str());
        EXPECT_TRUE(run.won) << title;
        // The wanderer is fought out on its floor: it came at the player
        // and had to be dodged.
        EXPECT_GE(run.wanderer.near_misses + run.wanderer.touches, 1) << title;
    }
}

// The rooms carry what a player needs: a bot that knows only the order of
// the rooms, the rules the instructions teach and what each room shows
// wins too, from the same three first reactions.
TEST_F(HumanBotTest, AScreenOnlyPlayerWinsANewGameWhateverTheFirstReaction)
{
    std::vector<RoomCoord> order = read_room_order(std::string(QUARNEL_SOURCE_DIR) + "/tools/rooms/route.txt");
    ASSERT_GE(order.size(), 2u);
    for (int delay : {0, 4, 8}) {
        ASSERT_NO_FATAL_FAILURE(start_new_game_in_play());
        ScreenBot bot(order);
        BotRun run = play_bot_game({[&](const Sight &s) { return bot.decide(s); }, [&] { return bot.doing(); }},
                                   delay, GAME_FRAMES);
        char title[80];
        snprintf(title, sizeof title, "screen only, first decision at frame %d", delay);
        print_run(title, run);
        for (const std::string &n : run.notes)
            printf("%s\n", n.c_str());
        EXPECT_TRUE(run.won) << title;
    }
}
