// Arbitrary bytes as the saved game, loaded from memory as load_objects
// loads the bytes of objects.bin: the world is built and the player's room
// read from a fixed maps/, as the title menu's "start game" does; one frame
// is played, so that every part of the world meets what was loaded, and the
// game is saved and loaded back, in memory. Any crash, sanitizer report,
// unsound index or save that will not load back is a finding.
//
// The first byte past the last whole record (which loading ignores) is the
// frame's input (see apply_input_byte). Long play is the soak test's: each
// frame of a full world costs about as much as loading it, so a frame more
// would halve the inputs tried. Rooms are not written here (room_fuzz covers
// that), so every input meets the same maps/.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../fuzz/scratch_dir.h"
#include "../fuzz/world_checks.h"
#include "game/build_world.h"
#include "core/world.h"
#include "game/play_update.h"
#include "game/start_game.h"

namespace {

const int FRAMES = 1;
// Used when the file ends on a whole record: walk about and cast.
const uint8_t DEFAULT_INPUT[] = {0x02, 0x12, 0x12, 0x18, 0x04, 0x81, 0x11, 0x98};

std::string slurp(const std::string &path)
{
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return out;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        out.append(chunk, n);
    fclose(f);
    return out;
}

void spit(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (f == NULL || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        perror(path.c_str());
        abort();
    }
    fclose(f);
}

[[noreturn]] void finding(const std::string &what)
{
    fprintf(stderr, "objects_fuzz: %s\n", what.c_str());
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The source tree's rooms, copied once into the scratch maps/.
    std::string source = std::string(QUARNEL_SOURCE_DIR) + "/maps";
    std::vector<std::string> names;
    DIR *d = opendir(source.c_str());
    if (d == NULL) {
        perror(source.c_str());
        abort();
    }
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] != '.')
            names.push_back(e->d_name);
    }
    closedir(d);
    std::vector<std::string> rooms;
    for (const std::string &n : names)
        rooms.push_back(slurp(source + "/" + n));

    enter_scratch_dir(argc, argv, "objects-fuzz");
    for (size_t i = 0; i < names.size(); i++)
        spit("maps/" + names[i], rooms[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reset_all_globals();

    const uint8_t *tail = data + size / OBJECT_RECORD_SIZE * OBJECT_RECORD_SIZE;
    size_t tail_size = size % OBJECT_RECORD_SIZE;
    if (tail_size == 0) {
        tail = DEFAULT_INPUT;
        tail_size = sizeof DEFAULT_INPUT;
    }

    // "start game" with these bytes as objects.bin.
    if (load_objects_from_memory(data, size) != 0)
        finding("loading " + std::to_string(size) + " bytes failed");
    start_loaded_game();
    screen_mode = MODE_PLAY;
    game_started = false;  // no room is written: the next input meets the same maps/
    size_t list_size = objects.size();
    std::vector<StaleShot> stale;
    std::string problem = world_problem(list_size, stale);
    if (!problem.empty())
        finding("after loading: " + problem);

    for (int frame = 0; frame < FRAMES && screen_mode == MODE_PLAY; frame++) {
        apply_input_byte(tail[(size_t)frame % tail_size], (uint32_t)frame);
        play_update();
        if (screen_mode != MODE_PLAY)
            break;  // a death or Escape: the world is cleared or paused
        problem = world_problem(list_size, stale);
        if (!problem.empty())
            finding("frame " + std::to_string(frame) + ": " + problem);
    }

    if (screen_mode == MODE_PLAY && player.health > 0.0f) {
        // What save_game writes loads back, whole and complete.
        std::vector<ObjectRecord> saved = records_to_save();
        if (saved.size() != list_size)
            finding("saving " + std::to_string(saved.size()) + " records for " +
                    std::to_string(list_size));
        clear_world();
        if (load_objects_from_memory((const uint8_t *)saved.data(),
                                     saved.size() * OBJECT_RECORD_SIZE) != 0 ||
            objects.size() != list_size)
            finding("the save did not load back");
    }
    return 0;
}
