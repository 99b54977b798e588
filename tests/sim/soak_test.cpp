// A long run of the whole game on seeded random input: walking, every
// spell, rooms changing, the editor painting and saving, deaths and
// reloads, games left and resumed. After every frame every collection must
// be within its bounds and every stored index must name what it should.
//
// QUARNEL_SOAK_FRAMES sets the number of frames (the default keeps the test
// command short); QUARNEL_SOAK_SEED picks another random run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../fuzz/world_checks.h"
#include "game/build_world.h"
#include "game/play_update.h"
#include "objects/default_world.h"
#include "screens/fallen_screen.h"
#include "sim/sim_fixture.h"

namespace {

const long DEFAULT_FRAMES = 200000;

long env_number(const char *name, long fallback)
{
    const char *v = getenv(name);
    if (v == NULL || *v == '\0')
        return fallback;
    char *end = NULL;
    long n = strtol(v, &end, 10);
    return (end != NULL && *end == '\0' && n > 0) ? n : fallback;
}

// Rooms a save may put the player in: every room with a file, the three boss
// rooms, and one room no one has made.
const RoomCoord PLACES[] = {
    {0, 0},   {0, -1},  {1, -1}, {0, -3}, {0, -4}, {1, -2}, {1, -3}, {-1, -1},
    {-1, -4}, {-2, -4}, {-2, -5}, {5, 5},
};

struct Tally {
    long frames = 0;
    long games = 0;
    long new_games = 0;
    long reloads = 0;
    long resumes = 0;
    long deaths = 0;
    long forced_deaths = 0;
    long transitions = 0;
    long saves_on_f6 = 0;
    long paints = 0;
    long frames_with_editor = 0;
    long frames_casting_oil = 0;
    long frames_with_shield = 0;
    long enemies_killed = 0;
    size_t most_shots = 0;
    size_t most_oil = 0;
    size_t most_boss_shots = 0;
    size_t most_damage_numbers = 0;
    size_t most_pickups = 0;
    std::set<std::pair<int, int>> rooms;
};

class SoakTest : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        dir.copy_repo_folder("maps");
    }

    std::mt19937 rng;
    Tally tally;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int one_in) { return pick(one_in) == 0; }

    // The last save, with the player moved to another room and some books
    // owned: a save the player could have made there.
    void move_the_saved_player()
    {
        std::string save = read_file(SAVE_FILE_NAME);
        if (save.size() < 2 * (size_t)OBJECT_RECORD_SIZE) {
            // No save yet: the one a new game would make at once.
            std::vector<ObjectRecord> list;
            list.swap(objects);
            build_default_objects();
            save.assign((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE);
            list.swap(objects);
        }
        ObjectRecord *list = (ObjectRecord *)&save[0];
        size_t count = save.size() / OBJECT_RECORD_SIZE;
        const RoomCoord &to = PLACES[pick((int)(sizeof PLACES / sizeof PLACES[0]))];
        for (size_t i = 0; i < count; i++) {
            if (list[i].type == OBJECT_PLAYER) {
                list[i].x = to.x * ROOM_WIDTH + 96 + pick(448);
                list[i].y = to.y * ROOM_HEIGHT + 96 + pick(224);
                list[i].health = 1.0f;
            } else if (list[i].type == OBJECT_PROGRESS) {
                for (int k = 0; k < BOOK_SLOTS; k++)
                    list[i].extra[k] = (uint8_t)pick(2);
                list[i].extra[0] = 1;
            }
        }
        write_file(SAVE_FILE_NAME, save);
    }

    // From the title menu into play: new game, the last save (after a death
    // or at first), or the game left with Escape.
    void start_a_game()
    {
        // The title comes after the beat of a death.
        while (screen_mode == MODE_FALLEN)
            fallen_update();
        bool living = game_started && player.health != 0.0f;
        int how = pick(8);
        int result;
        if (how == 0) {
            result = choose_menu_entry(MENU_NEW_GAME);
            tally.new_games++;
        } else {
            if (!living && how <= 4)
                move_the_saved_player();
            result = choose_menu_entry(MENU_START_GAME);
            if (living)
                tally.resumes++;
            else
                tally.reloads++;
        }
        ASSERT_EQ(result, 0);
        ASSERT_EQ(screen_mode, MODE_PLAY);
        tally.games++;
    }

    // Arrow bits that walk from the player towards the nearest enemy or
    // living boss of its room; false when there is none.
    bool aim_at_nearest(uint8_t &ways)
    {
        RoomCoord here = room_of(player.x, player.y);
        float px = player.x + 16.0f, py = player.y + 16.0f;
        float best = 1e30f, tx = 0.0f, ty = 0.0f;
        auto consider = [&](float cx, float cy) {
            float d = (cx - px) * (cx - px) + (cy - py) * (cy - py);
            if (d < best) {
                best = d;
                tx = cx;
                ty = cy;
            }
        };
        for (const Enemy &e : enemies)
            if (room_of(e.x, e.y) == here)
                consider(e.x + 16.0f, e.y + 16.0f);
        for (const Boss *b : {&boss1, &boss2, &boss4})
            if (b->health > 0.0f && room_of(b->x, b->y) == here)
                consider(b->x + 64.0f, b->y + 64.0f);
        if (best == 1e30f)
            return false;
        ways = 0;
        if (tx < px - 16.0f)
            ways |= 0x1;
        else if (tx > px + 16.0f)
            ways |= 0x2;
        if (ty < py - 16.0f)
            ways |= 0x4;
        else if (ty > py + 16.0f)
            ways |= 0x8;
        return true;
    }

    // One intention of the player, held for a while: walk about, fight the
    // nearest foe with fire, pour oil, raise the shield; now and then F3 or
    // F6. Book slots are chosen with the number keys.
    uint8_t next_intention(int &hold)
    {
        static const uint8_t ways[] = {0x0, 0x1, 0x2, 0x4, 0x8, 0x5, 0x6, 0x9, 0xa};
        uint8_t b = 0;
        hold = 5 + pick(90);
        if (pick(10) < 4 && aim_at_nearest(b)) {
            key_pressed(SDLK_1);
            b |= 0x10;
            hold = 10 + pick(30);
        } else {
            b = ways[pick((int)sizeof ways)];
            if (chance(3)) {
                // Mostly a book that is owned, as a player would.
                int slot = pick(BOOK_SLOTS);
                for (int tries = 0; tries < 3 && !inventory.books[slot].owned; tries++)
                    slot = pick(BOOK_SLOTS);
                key_pressed((SDLKey)(SDLK_1 + slot));
                b |= 0x10;
            }
        }
        // A long pour of oil now and then fills the blobs to their cap.
        if (chance(60) && inventory.books[2].owned) {
            key_pressed(SDLK_3);
            b = (uint8_t)(0x10 | (b & 0x0f));
            hold = 350 + pick(200);
        }
        int action = pick(80);
        if (action == 0 || (editor_on && action < 8))
            b |= 0xa0;  // F3: the editor goes on now and then, and soon off again
        else if (action == 1)
            b |= 0xe0;  // F6
        return b;
    }

    void note_frame()
    {
        tally.frames++;
        tally.rooms.insert({current_room.x, current_room.y});
        tally.most_shots = std::max(tally.most_shots, shots.size());
        tally.most_oil = std::max(tally.most_oil, oil_blobs.size());
        tally.most_boss_shots = std::max(tally.most_boss_shots, boss_shots.size());
        tally.most_damage_numbers = std::max(tally.most_damage_numbers, damage_numbers.size());
        tally.most_pickups = std::max(tally.most_pickups, pickups.size());
        if (editor_on)
            tally.frames_with_editor++;
        if (input.key_cast && player.slot == 2)
            tally.frames_casting_oil++;
        if (player.shield)
            tally.frames_with_shield++;
    }
};

TEST_F(SoakTest, RandomPlayOverTheWholeWorldKeepsEveryIndexSound)
{
    const long frames = env_number("QUARNEL_SOAK_FRAMES", DEFAULT_FRAMES);
    rng.seed((unsigned)env_number("QUARNEL_SOAK_SEED", 1));

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string problem;
    while (tally.frames < frames && problem.empty() && !HasFatalFailure()) {
        start_a_game();
        if (HasFatalFailure())
            break;
        size_t list_size = objects.size();
        std::vector<StaleShot> stale;
        long length = 300 + pick(3000);
        int hold = 0;
        uint8_t intention = 0;
        for (long f = 0; f < length && tally.frames < frames; f++) {
            if (hold-- <= 0) {
                intention = next_intention(hold);
                apply_input_byte(intention, (uint32_t)tally.frames);
                if ((intention >> 5) == 7)
                    tally.saves_on_f6++;
                // Actions happen once; the keys stay held.
                intention &= 0x1f;
            } else {
                apply_input_byte(intention, (uint32_t)tally.frames);
                if (editor_on && chance(8)) {
                    static const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE,
                                                    SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP,
                                                    SDL_BUTTON_WHEELDOWN};
                    SDL_MouseButtonEvent m = SDL_MouseButtonEvent();
                    m.x = (Uint16)pick(640);
                    m.y = (Uint16)pick(480);
                    m.button = buttons[pick(5)];
                    mouse_pressed(m);
                    tally.paints++;
                }
            }
            bool was_moving = transition_active;
            size_t enemies_before = enemies.size();
            play_update();
            if (screen_mode == MODE_PLAY)
                tally.enemies_killed += (long)(enemies_before - enemies.size());
            note_frame();
            if (transition_active && !was_moving)
                tally.transitions++;
            if (screen_mode != MODE_PLAY) {
                if (player.health == 0.0f) {
                    tally.deaths++;
                    if (!objects.empty() || !enemies.empty() || !shots.empty() ||
                        !oil_blobs.empty() || !pickups.empty() || !boss_shots.empty() ||
                        !damage_numbers.empty())
                        problem = "a game over left the world standing";
                }
                break;
            }
            problem = world_problem(list_size, stale);
            if (!problem.empty()) {
                problem = "frame " + std::to_string(tally.frames) + ": " + problem;
                break;
            }
        }
        if (screen_mode == MODE_PLAY && problem.empty()) {
            // The game ends: a death or Escape to the menu.
            bool die = chance(2);
            clear_key_flags();
            if (die) {
                player.health = 0.0f;
                tally.forced_deaths++;
                tally.deaths++;
            } else {
                input.key_escape = true;
            }
            play_update();
            note_frame();
            EXPECT_EQ(screen_mode, die ? MODE_FALLEN : MODE_MENU);
        }
    }
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(problem, "");

    printf("soak: %ld frames, %ld games (%ld new, %ld reloads, %ld resumed), %ld deaths "
           "(%ld forced), %ld transitions, %zu rooms, %ld F6 saves, %ld painted frames, %ld "
           "frames with the editor on, %ld casting oil, %ld shielded; most at once: %zu shots, "
           "%zu oil blobs, %zu boss shots, %zu damage numbers, %zu pickups; %ld enemies killed\n",
           tally.frames, tally.games, tally.new_games, tally.reloads, tally.resumes, tally.deaths,
           tally.forced_deaths, tally.transitions, tally.rooms.size(), tally.saves_on_f6,
           tally.paints, tally.frames_with_editor, tally.frames_casting_oil,
           tally.frames_with_shield, tally.most_shots, tally.most_oil, tally.most_boss_shots,
           tally.most_damage_numbers, tally.most_pickups, tally.enemies_killed);
    RecordProperty("frames", (int)tally.frames);
    RecordProperty("deaths", (int)tally.deaths);
    RecordProperty("rooms", (int)tally.rooms.size());
    // The run must have gone where it was meant to.
    if (frames >= DEFAULT_FRAMES) {
        EXPECT_GT(tally.deaths, 0);
        EXPECT_GT(tally.reloads, 1);
        EXPECT_GT(tally.transitions, 10);
        EXPECT_GT(tally.paints, 0);
        EXPECT_GT(tally.frames_casting_oil, 0);
        EXPECT_GT(tally.frames_with_shield, 0);
        EXPECT_EQ(tally.most_oil, (size_t)OIL_BLOB_CAP);
        EXPECT_GT(tally.most_boss_shots, 0u);
        EXPECT_GT(tally.enemies_killed, 0);
    }
}

}  // namespace
