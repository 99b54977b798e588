// Arbitrary bytes as the saved game: objects.bin is written with them, the
// title menu's "start game" loads it, builds the world and reads the
// player's room from a fixed maps/, a few hundred frames are played, and
// the game is saved. Any crash, sanitizer report, unsound index or file
// that will not load back is a finding.
//
// The bytes past the last whole record (which loading ignores) are the
// input: one byte per frame, repeated (see apply_input_byte).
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
#include "game/live_world.h"
#include "game/play_update.h"

namespace {

const int FRAMES = 240;
// Used when the file ends on a whole record: walk about and cast.
const uint8_t DEFAULT_INPUT[] = {0x02, 0x12, 0x12, 0x18, 0x04, 0x81, 0x11, 0x98};

struct RoomFile {
    std::string name;
    std::string bytes;
};
std::vector<RoomFile> fixed_maps;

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

void spit(const std::string &path, const void *data, size_t size)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (f == NULL) {
        perror(path.c_str());
        abort();
    }
    if (size > 0 && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

// The game writes rooms it leaves; every run starts from the same maps/.
void restore_maps(void)
{
    DIR *d = opendir("maps");
    if (d != NULL) {
        std::vector<std::string> names;
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        }
        closedir(d);
        for (const std::string &n : names)
            unlink(("maps/" + n).c_str());
    }
    for (const RoomFile &r : fixed_maps)
        spit("maps/" + r.name, r.bytes.data(), r.bytes.size());
}

[[noreturn]] void finding(const std::string &what)
{
    fprintf(stderr, "objects_fuzz: %s\n", what.c_str());
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The source tree's rooms, kept in memory.
    std::string source = std::string(QUARNEL_SOURCE_DIR) + "/maps";
    DIR *d = opendir(source.c_str());
    if (d == NULL) {
        perror(source.c_str());
        abort();
    }
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        fixed_maps.push_back(RoomFile{e->d_name, slurp(source + "/" + e->d_name)});
    }
    closedir(d);

    enter_scratch_dir(argc, argv, "objects-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reset_all_globals();
    restore_maps();
    spit("objects.bin", data, size);

    const uint8_t *tail = data + size / OBJECT_RECORD_SIZE * OBJECT_RECORD_SIZE;
    size_t tail_size = size % OBJECT_RECORD_SIZE;
    if (tail_size == 0) {
        tail = DEFAULT_INPUT;
        tail_size = sizeof DEFAULT_INPUT;
    }

    if (choose_menu_entry(MENU_START_GAME) != 0)
        finding("start game failed on a plain file of " + std::to_string(size) + " bytes");
    if (screen_mode != MODE_PLAY)
        finding("start game did not start play");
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
        if (save_game() != 0)
            finding("save_game failed");
        std::string saved = slurp("objects.bin");
        if (saved.size() != list_size * OBJECT_RECORD_SIZE)
            finding("saved " + std::to_string(saved.size()) + " bytes for " +
                    std::to_string(list_size) + " records");
        // What was saved loads back, whole and complete.
        clear_world();
        if (load_objects() != 0 || objects.size() != list_size)
            finding("the save did not load back");
    }
    return 0;
}
