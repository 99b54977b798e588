// Damaged and unusual files, as a user's disk may hold them: each must give
// a clear line and then either a game that plays or a clean end, and no file
// may be destroyed. Cases the object and room tests already cover (empty,
// 100 and 255 byte saves, 1000 bytes, a directory or a file over 1 MiB as
// the save at load time, room files shorter than a room or with coordinates
// unlike their name) are not repeated here; these go through the title
// menu and play on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../../fuzz/world_checks.h"
#include "game/build_world.h"
#include "core/world.h"
#include "game/play_update.h"
#include "objects/default_world.h"
#include "sim/sim_fixture.h"

namespace {

const size_t REC = OBJECT_RECORD_SIZE;
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INFINITE = std::numeric_limits<float>::infinity();

std::string one_line_each(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &l : lines)
        out += l + "\n";
    return out;
}

const char *const LOADING_SAVE = "Loading objects from savegame objects.bin";
const char *const LOADING_DEFAULTS = "Loading default objects (no save game found)";

// Walking every way, casting each spell in turn, and F6 now and then.
std::vector<uint8_t> walk_script(void)
{
    struct Step {
        uint8_t input;
        int frames;
    } steps[] = {
        {0x02, 40}, {0x12, 30}, {0x82, 1}, {0x14, 30}, {0x01, 40}, {0x83, 1}, {0x11, 20},
        {0x08, 40}, {0x80, 1},  {0x18, 30}, {0xe0, 1}, {0x04, 30}, {0x12, 30}, {0x00, 6},
    };
    std::vector<uint8_t> script;
    for (const Step &s : steps)
        script.insert(script.end(), (size_t)s.frames, s.input);
    return script;
}

struct Played {
    int frames = 0;
    bool ended = false;      // a game over or Escape brought the menu back
    std::string problem;     // the first unsound collection or index
};

// Plays up to `frames` frames of the script (repeated), checking the world
// after each one.
Played play(int frames, const std::vector<uint8_t> &script = walk_script())
{
    Played p;
    size_t list_size = objects.size();
    std::vector<StaleShot> stale;
    for (; p.frames < frames; p.frames++) {
        apply_input_byte(script[(size_t)p.frames % script.size()], (uint32_t)p.frames);
        play_update();
        if (screen_mode != MODE_PLAY) {
            p.ended = true;
            break;
        }
        p.problem = world_problem(list_size, stale);
        if (!p.problem.empty())
            break;
    }
    clear_key_flags();
    return p;
}

struct Said {
    int result;
    std::string out, err;
};

Said start_game(int entry = MENU_START_GAME)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Said s;
    s.result = choose_menu_entry(entry);
    s.out = testing::internal::GetCapturedStdout();
    s.err = testing::internal::GetCapturedStderr();
    return s;
}

// Plays with the game's own lines kept off the test's output.
Played play_quietly(int frames, const std::vector<uint8_t> &script = walk_script())
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Played p = play(frames, script);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return p;
}

// Saves as F6 does and checks that the file holds the whole list.
void save_and_check(size_t records)
{
    testing::internal::CaptureStderr();
    key_pressed(SDLK_F6);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(message_text, "game saved");
    EXPECT_EQ(read_file(SAVE_FILE_NAME).size(), records * REC);
}

struct SaveCase {
    const char *what;
    std::function<std::string(void)> bytes;
    std::vector<std::string> lines;  // on standard output while loading
    size_t records;
    std::function<void(const std::string &file)> check;  // after play and F6
    // Positions past the clamp come back clamped, so a player who walked
    // on out there does not reload exactly where it was saved.
    bool reloads_exactly = true;
};

class BadSaveTest : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        dir.copy_repo_folder("maps");
    }
};

// Saves that load, whatever state they are in: the game starts, plays a few
// hundred frames with every collection sound, and saves a list that loads.
TEST_F(BadSaveTest, DamagedSavesStillGiveAGameThatPlaysAndSaves)
{
    std::vector<std::string> all_added = single_records_added_lines();
    all_added.insert(all_added.begin(), LOADING_SAVE);
    const SaveCase cases[] = {
        {"one byte", [] { return std::string(1, '\x01'); }, {LOADING_DEFAULTS},
         DEFAULT_WORLD_RECORDS, nullptr},
        {"every record 0xFF", [] { return std::string(DEFAULT_WORLD_RECORDS * REC, '\xff'); },
         all_added, DEFAULT_WORLD_RECORDS + DEFAULT_SINGLE_RECORDS,
         [](const std::string &file) {
             // Unknown records travel unchanged, their health made a number.
             std::string expected(REC, '\xff');
             put_f32(expected, 20, 1.0f);
             for (size_t i = 0; i < DEFAULT_WORLD_RECORDS; i++)
                 ASSERT_EQ(file.substr(i * REC, REC), expected) << "record " << i;
             EXPECT_EQ(get_i32(file, DEFAULT_WORLD_RECORDS * REC), OBJECT_PLAYER);
         }},
        {"records of unknown types",
         [] {
             std::string b = default_world_bytes();
             const int32_t types[] = {3, 8, -1, INT32_MIN, INT32_MAX};
             for (int k = 0; k < 5; k++)
                 put_i32(b, (size_t)(6 + k) * REC, types[k]);
             return b;
         },
         {LOADING_SAVE}, DEFAULT_WORLD_RECORDS,
         [](const std::string &file) {
             const int32_t types[] = {3, 8, -1, INT32_MIN, INT32_MAX};
             for (int k = 0; k < 5; k++)
                 EXPECT_EQ(get_i32(file, (size_t)(6 + k) * REC), types[k]);
         }},
        {"every single record twice",
         [] {
             std::string b = default_world_bytes();
             std::vector<ObjectRecord> singles = single_records();
             std::string again((const char *)singles.data(), singles.size() * REC);
             put_i32(again, 4, 100);  // the later player stands elsewhere
             put_i32(again, 8, 200);
             return b + again;
         },
         {LOADING_SAVE}, DEFAULT_WORLD_RECORDS + DEFAULT_SINGLE_RECORDS,
         [](const std::string &file) {
             // The later copies are the ones played and saved; the earlier
             // ones stay as they were.
             EXPECT_EQ(player.object_index, (int32_t)DEFAULT_WORLD_RECORDS);
             EXPECT_EQ(progress_index, (int32_t)DEFAULT_WORLD_RECORDS + 1);
             EXPECT_EQ(fence.object_index, (int32_t)DEFAULT_WORLD_RECORDS + 5);
             EXPECT_EQ(get_i32(file, 4), 320);
             EXPECT_EQ(get_i32(file, 8), 320);
             EXPECT_EQ(get_i32(file, DEFAULT_WORLD_RECORDS * REC + 4), float_to_int(player.x));
             EXPECT_EQ(get_i32(file, DEFAULT_WORLD_RECORDS * REC + 8), float_to_int(player.y));
         }},
        {"no single record at all",
         [] {
             std::string enemies_only;
             for (const ObjectRecord &r : default_world_list())
                 if (r.type == OBJECT_ENEMY)
                     enemies_only.append((const char *)&r, REC);
             return enemies_only;
         },
         all_added, DEFAULT_WORLD_RECORDS, nullptr},
        {"health not a number or infinite",
         [] {
             std::string b = default_world_bytes();
             put_f32(b, 0 * REC + 20, NOT_A_NUMBER);
             put_f32(b, 2 * REC + 20, INFINITE);
             put_f32(b, 3 * REC + 20, -INFINITE);
             put_f32(b, 6 * REC + 20, NOT_A_NUMBER);
             return b;
         },
         {LOADING_SAVE}, DEFAULT_WORLD_RECORDS,
         [](const std::string &file) { EXPECT_EQ(get_f32(file, 2 * REC + 20), 1.0f); }},
        {"coordinates at the int32 limits",
         [] {
             std::string b = default_world_bytes();
             put_i32(b, 0 * REC + 4, INT32_MAX);
             put_i32(b, 0 * REC + 8, INT32_MIN);
             put_i32(b, 2 * REC + 4, INT32_MIN);
             put_i32(b, 4 * REC + 8, INT32_MAX);
             put_i32(b, 5 * REC + 4, INT32_MAX);
             return b;
         },
         {LOADING_SAVE}, DEFAULT_WORLD_RECORDS,
         [](const std::string &file) {
             // Clamped on loading; the player walked a little since.
             EXPECT_LE(std::abs(get_i32(file, 4) - 16777216), 1000);
             EXPECT_LE(std::abs(get_i32(file, 8) + 16777216), 1000);
         },
         false},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_globals();
        write_file(SAVE_FILE_NAME, c.bytes());

        Said s = start_game();
        ASSERT_EQ(s.result, 0) << s.err;
        EXPECT_EQ(s.out.substr(0, s.out.find("Loaded objects\n")), one_line_each(c.lines));
        ASSERT_EQ(screen_mode, MODE_PLAY);
        ASSERT_EQ(objects.size(), c.records);
        // A player far out of the made world is in a room without a file.
        EXPECT_TRUE(s.err.empty() || s.err.rfind("Failed to load map: ", 0) == 0) << s.err;

        Played p = play_quietly(300);
        EXPECT_EQ(p.problem, "") << "after " << p.frames << " frames";
        EXPECT_FALSE(p.ended) << "the game ended after " << p.frames << " frames";
        if (p.ended || !p.problem.empty())
            continue;
        save_and_check(c.records);
        if (c.check)
            c.check(read_file(SAVE_FILE_NAME));

        // What was saved loads again as it is.
        std::string saved = read_file(SAVE_FILE_NAME);
        clear_world();
        testing::internal::CaptureStdout();
        EXPECT_EQ(load_objects(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(LOADING_SAVE) + "\n");
        EXPECT_EQ(objects.size(), c.records);
        if (c.reloads_exactly) {
            EXPECT_EQ(std::string((const char *)objects.data(), objects.size() * REC), saved);
        }
    }
}

// A save whose player has no health left is a game already over: the first
// frame ends it, nothing is saved, and starting again does the same.
TEST_F(BadSaveTest, SaveOfADeadPlayerEndsAtOnceAndStaysAsItWas)
{
    std::string b = default_world_bytes();
    put_f32(b, 20, -0.5f);
    write_file(SAVE_FILE_NAME, b);
    for (int attempt = 0; attempt < 2; attempt++) {
        Said s = start_game();
        ASSERT_EQ(s.result, 0);
        ASSERT_EQ(screen_mode, MODE_PLAY);
        Played p = play_quietly(10);
        EXPECT_TRUE(p.ended);
        EXPECT_EQ(p.frames, 0);
        EXPECT_EQ(screen_mode, MODE_FALLEN);
        EXPECT_TRUE(objects.empty());
        EXPECT_EQ(player.health, 0.0f);
        EXPECT_EQ(read_file(SAVE_FILE_NAME), b);
    }
}

// Things under the save's name that are no save: one line, the menu ends
// the program, and the thing is left exactly as it was.
TEST_F(BadSaveTest, UnusableSavesEndTheProgramAndAreLeftAlone)
{
    struct Case {
        const char *what;
        std::function<void(void)> make;
        std::string reason;
    } cases[] = {
        {"a 5 MiB file",
         [] { write_file(SAVE_FILE_NAME, std::string(5u << 20, '\x02') + "end"); },
         "larger than 1 MiB"},
        {"a named pipe", [] { ASSERT_EQ(mkfifo(SAVE_FILE_NAME, 0644), 0); },
         "not a regular file"},
        // Root reads files whatever their mode: a link to itself is a save
        // no one can read.
        {"a symbolic link to itself", [] { ASSERT_EQ(symlink(SAVE_FILE_NAME, SAVE_FILE_NAME), 0); },
         strerror(ELOOP)},
        // Perhaps a save on a disk not mounted now: no new game in its place.
        {"a symbolic link to nothing",
         [] { ASSERT_EQ(symlink("/nonexistent/objects.bin", SAVE_FILE_NAME), 0); }, "a link to nothing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_globals();
        c.make();
        struct stat before;
        ASSERT_EQ(lstat(SAVE_FILE_NAME, &before), 0);

        Said s = start_game();
        EXPECT_EQ(s.result, -1);
        EXPECT_EQ(s.out, "Failed to load objects\n");
        EXPECT_EQ(s.err, "Save game objects.bin is not usable: " + c.reason + "\n");
        EXPECT_EQ(screen_mode, MODE_MENU);
        EXPECT_FALSE(game_started);

        struct stat after;
        ASSERT_EQ(lstat(SAVE_FILE_NAME, &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        if (S_ISREG(after.st_mode)) {
            std::string content = read_file(SAVE_FILE_NAME);
            EXPECT_EQ(content.substr(content.size() - 3), "end");
        }
        // F6 in the menu after the failure writes nothing either.
        key_pressed(SDLK_F6);
        EXPECT_FALSE(file_exists("objects.bin.tmp"));
        unlink(SAVE_FILE_NAME);
    }
}

class BadRoomTest : public SimFileTest {};

// Room files of the wrong size or with any byte values are read as far as
// they go, played in, and written back as whole rooms.
TEST_F(BadRoomTest, OddRoomFilesArePlayedInAndWrittenBackWhole)
{
    std::string real = read_file(std::string(QUARNEL_SOURCE_DIR) + "/maps/room0_0.bin");
    ASSERT_EQ(real.size(), 788u);
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"0 bytes", ""},
        {"787 bytes", real.substr(0, 787)},
        {"789 bytes", real + "\x05"},
        {"10,000 bytes", std::string(10000, '\x03')},
        {"every byte 0xFF", std::string(788, '\xff')},
        {"cells 0..255 in turn", [] {
             std::string b(788, '\0');
             for (size_t i = 0; i < 780; i++)
                 b[i] = (char)(i * 7 % 256);
             return b;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_globals();
        unlink(SAVE_FILE_NAME);  // a new start each time, in room (0, 0)
        write_file("maps/room0_0.bin", c.bytes);
        Said s = start_game();
        ASSERT_EQ(s.result, 0) << s.err;
        EXPECT_EQ(s.err, "");
        EXPECT_EQ(s.out, std::string(LOADING_DEFAULTS) + "\nLoaded objects\nLoaded map\n");

        // Layers as far as the file went, then empty; the doors re-derived.
        std::string layers = c.bytes.substr(0, 780);
        layers.resize(780, '\0');
        for (int i : {10, 11}) {
            layers[(size_t)i] = 8;
            layers[(size_t)(520 + i)] = 1;
        }
        EXPECT_EQ(std::string((const char *)&current_room, 780), layers);
        EXPECT_EQ(current_room.x, 0);
        EXPECT_EQ(current_room.y, 0);

        Played p = play_quietly(300);
        EXPECT_EQ(p.problem, "") << "after " << p.frames << " frames";
        if (p.ended || !p.problem.empty())
            continue;
        testing::internal::CaptureStderr();
        key_pressed(SDLK_F6);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        char name[ROOM_FILE_NAME_SIZE];
        room_file_name(name, current_room.x, current_room.y);
        EXPECT_EQ(read_file(name), std::string((const char *)&current_room, sizeof current_room));
        // Room (0, 0) was written whole: on leaving it, or by F6.
        EXPECT_EQ(read_file("maps/room0_0.bin").size(), 788u);
    }
}

// A game started in room (0, 0) whose file is there but cannot be read as a
// room: F6 there, a walk east into room (1, 0), which has no file, and F6
// there. 0 when every step went as the player expects, else the step that
// did not. Uses no test assertions, so that it can run in a child process.
int play_from_a_room_that_cannot_be_read(void)
{
    reset_game_globals();
    if (choose_menu_entry(MENU_START_GAME) != 0 || screen_mode != MODE_PLAY)
        return 1;
    if (current_room.x != 0 || current_room.ground[10] != 0)
        return 2;  // not the empty room (0, 0)
    // The game is saved, but the line tells of the room that was not.
    key_pressed(SDLK_F6);
    if (strcmp(message_text, "save failed  unreadable") != 0)
        return 3;
    Played p = play(200, std::vector<uint8_t>{0x02});
    if (!p.problem.empty() || p.ended || current_room.x != 1)
        return 4;
    message_text[0] = '\0';
    key_pressed(SDLK_F6);
    if (strcmp(message_text, "game saved") != 0)
        return 5;
    return 0;
}

const char *const KEPT_ROOM_LINES =
    "Failed to load map: maps/room0_0.bin\n"
    "Room file maps/room0_0.bin could not be read; not writing over it\n"  // F6
    "Failed to load map: maps/room1_0.bin\n"
    "Room file maps/room0_0.bin could not be read; not writing over it\n"; // leaving it

// A room file that is there but cannot be read as a room (a pipe once hung
// the game; then it, a folder, a device or a file the player may not read
// was played as a missing room and replaced by an empty one on leaving or
// F6) is played as an empty room and never written: one line each time
// instead. The game is still saved, and a room with no file is written.
TEST_F(BadRoomTest, RoomFileThatCannotBeReadIsPlayedEmptyAndNeverWritten)
{
    std::string real = read_file(std::string(QUARNEL_SOURCE_DIR) + "/maps/room0_0.bin");
    struct Case {
        const char *what;
        std::function<int(const char *)> make;
        bool unprivileged;
    } cases[] = {
        {"a named pipe", [](const char *n) { return mkfifo(n, 0644); }, false},
        {"a folder", [](const char *n) { return mkdir(n, 0755); }, false},
        {"a link to a device", [](const char *n) { return symlink("/dev/null", n); }, false},
        {"a link to itself", [](const char *n) { return symlink("room0_0.bin", n); }, false},
        // Perhaps a disk not mounted now: the room is not missing.
        {"a link to nothing", [](const char *n) { return symlink("/nonexistent/room0_0.bin", n); }, false},
        // Root reads any file: a user who is not root plays this one.
        {"a room of mode 000",
         [&](const char *n) {
             write_file(n, real);
             return chmod(n, 0);
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_globals();
        unlink(SAVE_FILE_NAME);
        unlink("maps/room1_0.bin");
        ASSERT_EQ(c.make("maps/room0_0.bin"), 0) << strerror(errno);
        struct stat before;
        ASSERT_EQ(lstat("maps/room0_0.bin", &before), 0);

        int result;
        std::string err;
        if (c.unprivileged) {
            std::string why;
            result = run_unprivileged(play_from_a_room_that_cannot_be_read,
                                      dir.path() + "/child.err", &why);
            if (result < 0) {
                printf("skipped \"%s\": no unprivileged run: %s\n", c.what, why.c_str());
                continue;
            }
            err = read_file(dir.path() + "/child.err");
        } else {
            alarm(30);  // a hang ends the test program instead of stalling it
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            result = play_from_a_room_that_cannot_be_read();
            err = testing::internal::GetCapturedStderr();
            testing::internal::GetCapturedStdout();
            alarm(0);
        }
        EXPECT_EQ(result, 0) << "the step that went wrong";
        EXPECT_EQ(err, KEPT_ROOM_LINES);

        struct stat after;
        ASSERT_EQ(lstat("maps/room0_0.bin", &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        EXPECT_FALSE(file_exists("maps/room0_0.bin.tmp"));
        EXPECT_EQ(read_file("maps/room1_0.bin").size(), (size_t)ROOM_FILE_SIZE);
        EXPECT_EQ(read_file(SAVE_FILE_NAME).size(), DEFAULT_WORLD_RECORDS * REC);
        rmdir("maps/room0_0.bin");
        unlink("maps/room0_0.bin");
    }
}

// With no maps/ at all the saved game still starts, in an empty room; every
// room entered is empty, each failed room write says so in one line, play
// goes on, and the object list is still saved.
TEST(BadRoomNoMapsTest, NoMapsDirectoryPlaysInEmptyRoomsAndSavesTheGame)
{
    reset_game_globals();
    ScratchDir dir(false);
    Said s = start_game();
    ASSERT_EQ(s.result, 0);
    EXPECT_EQ(s.out, std::string(LOADING_DEFAULTS) + "\nLoaded objects\n");
    EXPECT_EQ(s.err, "Failed to load map: maps/room0_0.bin\n");
    ASSERT_EQ(screen_mode, MODE_PLAY);

    // East for 300 frames: 900 pixels, into room (1, 0) and on.
    testing::internal::CaptureStderr();
    Played p = play(300, std::vector<uint8_t>{0x02});
    key_pressed(SDLK_F6);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.problem, "");
    EXPECT_FALSE(p.ended);
    EXPECT_EQ(current_room.x, 1);
    EXPECT_EQ(err,
              "Failed to load map: maps/room1_0.bin\n"
              "Failed to save map.\n"   // leaving room (0, 0)
              "Failed to save map.\n"); // F6
    EXPECT_STREQ(message_text, "save failed  no folder");
    EXPECT_EQ(read_file(SAVE_FILE_NAME).size(), DEFAULT_WORLD_RECORDS * REC);
    EXPECT_FALSE(file_exists("maps"));
}

}  // namespace
