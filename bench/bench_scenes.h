// The scenes the benchmarks measure, built through the game's own functions
// so that they are states a player can actually reach, and a way to put the
// whole live world back to a saved copy between measurements.
//
// Every benchmark program is its own executable; this header is included by
// each of them, so everything here is inline.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/boss.h"
#include "actors/enemies.h"
#include "actors/player.h"
#include "actors/shots.h"
#include "app/demo.h"
#include "app/events.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "game/build_world.h"
#include "game/play_update.h"
#include "game/start_game.h"
#include "media/video.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "rooms/editor.h"
#include "rooms/room.h"
#include "rooms/transition.h"

namespace bench {

// The checkout this program was built from, as the build names it (a
// compiler cache may rewrite __FILE__ relative to another folder).
inline std::string repo_root(void)
{
    return QUARNEL_SOURCE_DIR;
}

// A scratch working directory holding a copy of the committed maps/, so that
// rooms written by a transition never touch the repository's world.
struct ScratchMaps {
    std::string path;
    std::string old_cwd;

    bool open(void)
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != NULL)
            old_cwd = cwd;
        char tmpl[] = "/tmp/quarnel-bench-XXXXXX";
        if (mkdtemp(tmpl) == NULL)
            return false;
        path = tmpl;
        std::error_code ec;
        std::filesystem::copy(repo_root() + "/maps", path + "/maps",
                              std::filesystem::copy_options::recursive, ec);
        if (ec) {
            fprintf(stderr, "cannot copy maps/ to %s: %s\n", path.c_str(), ec.message().c_str());
            return false;
        }
        return chdir(path.c_str()) == 0;
    }

    void close(void)
    {
        if (path.empty())
            return;
        if (!old_cwd.empty() && chdir(old_cwd.c_str()) != 0)
            fprintf(stderr, "cannot go back to %s\n", old_cwd.c_str());
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        path.clear();
    }
};

// Sends standard output to /dev/null while it lives: set-up throws and
// lights hundreds of blobs, and each ignition prints a line.
struct QuietStdout {
    int saved = -1;
    QuietStdout()
    {
        fflush(stdout);
        saved = dup(1);
        FILE *null = fopen("/dev/null", "w");
        if (null != NULL) {
            dup2(fileno(null), 1);
            fclose(null);
        }
    }
    ~QuietStdout()
    {
        fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            ::close(saved);
        }
    }
};

enum SceneId {
    SCENE_NEW_GAME,    // the default new game, player in room (0, 0)
    SCENE_ENEMIES,     // room (0, -3): 108 enemies chasing, fire cast every frame
    SCENE_OIL,         // 301 burning blobs under a live boss4, 26 boss shots
    SCENE_TRANSITION,  // walking east out of room (0, -3) into room (1, -3)
    SCENE_COUNT
};

struct SceneInfo {
    const char *name;
    const char *what;
    // Frames run from the saved copy in one measured window: short enough
    // that nothing the scene is about runs out (enemies dying, the player
    // dying, blobs burning out), long enough that the clock is cheap beside it.
    int window;
    // Frames of the window after which play_draw measures the picture.
    int draw_after;
};

inline const SceneInfo &scene_info(SceneId id)
{
    static const SceneInfo infos[SCENE_COUNT] = {
        {"new_game", "default new game, room (0, 0), 16 enemies chasing, no key held", 16, 8},
        {"enemies", "room (0, -3), its 108 enemies chasing, fire cast every frame (away from them)", 16, 8},
        {"oil_boss4",
         "301 landed blobs all burning (903 burning shots) under a live boss4, 26 boss shots "
         "in flight, fire cast every frame",
         16, 8},
        {"transition", "walking east from room (0, -3) to room (1, -3): 1 frame + 31 of scrolling",
         32, 16},
    };
    return infos[id];
}

// The scene of that name, or -1.
inline int find_scene(const char *name)
{
    for (int i = 0; i < SCENE_COUNT; i++)
        if (strcmp(scene_info((SceneId)i).name, name) == 0)
            return i;
    return -1;
}

// The --profile mode's usage line and the scene names, extra ones first.
inline void print_profile_usage(const char *program, const char *extra_scenes)
{
    fprintf(stderr, "usage: %s --profile SCENE FRAMES\nscenes:%s", program, extra_scenes);
    for (int i = 0; i < SCENE_COUNT; i++)
        fprintf(stderr, " %s", scene_info((SceneId)i).name);
    fprintf(stderr, "\n");
}

// Every benchmark starts from a fresh start-up: the world and the session.
inline void reset_game(void)
{
    world = World();
    session = Session();
    demo_stop();
}

// What "new game" in the menu does, with the player then put at world
// position (x, y) and the room holding it read from maps/.
inline bool new_game_at(float x, float y)
{
    reset_game();
    if (start_new_game() < 0)
        return false;
    player.x = x;
    player.y = y;
    RoomCoord room = room_of(player.x, player.y);
    if (read_room(current_room, room.x, room.y) < 0)
        return false;
    screen_mode = MODE_PLAY;
    return true;
}

// World position of a point given relative to room (rx, ry).
inline float world_x(int rx, float local) { return (float)(rx * ROOM_WIDTH) + local; }
inline float world_y(int ry, float local) { return (float)(ry * ROOM_HEIGHT) + local; }

// The player's own passes of the frame, without the bosses and enemies: used
// to lay out the oil while the boss looks away.
inline void player_passes(int frames)
{
    for (int i = 0; i < frames; i++) {
        update_player();
        update_shots();
        update_damage_numbers();
        update_oil_blobs();
    }
}

inline size_t count_burning_blobs(void)
{
    size_t n = 0;
    for (size_t i = 0; i < oil_blobs.size(); i++)
        n += oil_blobs[i].ignited ? 1 : 0;
    return n;
}

// Builds scene id from nothing. False (with a line on stderr) when the
// committed maps/ lacks a room the scene needs or the scene did not come out
// as intended.
inline bool build_scene(SceneId id)
{
    QuietStdout quiet;
    switch (id) {
    case SCENE_NEW_GAME:
        // Exactly the menu's new game: the player at its default place.
        reset_game();
        build_default_objects();
        build_world();
        if (read_room(current_room, 0, 0) < 0)
            return false;
        game_started = true;
        screen_mode = MODE_PLAY;
        return true;

    case SCENE_ENEMIES: {
        // Standing in the east half, beyond the shelf wall that parts it
        // from the pack, the fire key held:
        // every enemy chases and every flame is tested against every enemy.
        // The flames go east, away from the pack, so that none of the 108
        // dies and the scene stays the same from window to window.
        if (!new_game_at(world_x(0, 480.0f), world_y(-3, 288.0f)))
            return false;
        player.face_x = 1;
        player.face_y = 0;
        player.slot = 0;
        input.key_cast = true;
        for (int i = 0; i < 30; i++)
            play_update();
        if (enemies_in_player_room() != 108) {
            fprintf(stderr, "enemies scene: %zu enemies in the room, expected 108\n",
                    enemies_in_player_room());
            return false;
        }
        return true;
    }

    case SCENE_OIL: {
        // boss4 stands at local (64, 144) of room (-2, -5), its centre at
        // (128, 208). From 155 pixels east of that centre the player throws
        // oil westward until the cap of 301 blobs, so they land in a heap
        // under the boss; the boss is not updated meanwhile (the throws take
        // 5 seconds it would spend shooting the player).
        if (!new_game_at(world_x(-2, 288.0f), world_y(-5, 192.0f)))
            return false;
        inventory.books[2].owned = 1;
        player.face_x = -1;
        player.face_y = 0;
        player.slot = 2;
        input.key_cast = true;
        player_passes(OIL_BLOB_CAP);
        input.key_cast = false;
        player_passes(32);  // the last blob lands
        // One flame into the heap lights it; the fire spreads blob to blob.
        player.slot = 0;
        input.key_cast = true;
        for (int i = 0; i < 120 && count_burning_blobs() < oil_blobs.size(); i++)
            player_passes(1);
        // 26 boss shots fanned out westward from the muzzle, away from the
        // player, one frame apart as in a salvo.
        Player keep = player;
        float mx = boss4.x + 128.0f, my = boss4.y + 60.0f;
        for (int k = 0; k < 26; k++) {
            float a = (100.0f + 160.0f * (float)k / 25.0f) * 3.14159265f / 180.0f;
            player.x = mx + 300.0f * std::cos(a);
            player.y = my - 300.0f * std::sin(a);
            fire_boss_shot(boss4);
            update_boss_shots();
        }
        player = keep;
        damage_numbers.clear();
        if (oil_blobs.size() != (size_t)OIL_BLOB_CAP || count_burning_blobs() != oil_blobs.size() ||
            burning_shots() != 3 * oil_blobs.size() || boss_shots.size() != 26 ||
            boss4.health != 1.0f) {
            fprintf(stderr,
                    "oil scene: %zu blobs, %zu burning, %zu burning shots, %zu boss shots, "
                    "boss4 health %g\n",
                    oil_blobs.size(), count_burning_blobs(), burning_shots(), boss_shots.size(),
                    (double)boss4.health);
            return false;
        }
        return true;
    }

    case SCENE_TRANSITION:
        // One pixel short of the east edge on the open rows 9 and 10,
        // walking east: the first frame starts the transition.
        if (!new_game_at(world_x(0, 607.0f), world_y(-3, 300.0f)))
            return false;
        input.key_right = true;
        return true;

    default:
        return false;
    }
}

}  // namespace bench
