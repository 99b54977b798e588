// The demo file (app/demo_file) and the files a demo session keeps in
// memory (core/memory_files).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/demo_file.h"
#include "core/memory_files.h"
#include "core/object_record.h"
#include "core/safe_write.h"
#include "game/start_game.h"
#include "objects/save_file.h"
#include "sim_fixture.h"
#include "world/room.h"

namespace {

DemoEvent key(uint8_t type, uint16_t sym) { return DemoEvent{type, 0, sym, 0, 0}; }

// 125 frames: checkpoints after 60 and 120 and the last; every kind of
// event, a frame with none, a frame with several.
Demo sample_demo(void)
{
    Demo d;
    d.files = {{"maps/room0_0.bin", true, 0x1122334455667788ull}, {"objects.bin", false, 0}};
    for (uint32_t f = 0; f < 125; f++) {
        if (f == 3) {
            d.events.push_back(key(SDL_KEYDOWN, SDLK_LEFT));
            d.events.push_back(DemoEvent{SDL_MOUSEMOTION, 0, 0, 639, 479});
            d.events.push_back(DemoEvent{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 0, 12, 34});
        } else if (f == 70) {
            d.events.push_back(key(SDL_KEYUP, SDLK_LEFT));
            d.events.push_back(DemoEvent{SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 65535, 0});
        } else if (f == 124) {
            d.events.push_back(DemoEvent{SDL_QUIT, 0, 0, 0, 0});
        }
        d.first_event.push_back((uint32_t)d.events.size());
    }
    d.checkpoints = {0xAAAAull, 0xBBBBull, 0xCCCCull};
    return d;
}

void expect_same(const Demo &a, const Demo &b)
{
    ASSERT_EQ(a.files.size(), b.files.size());
    for (size_t i = 0; i < a.files.size(); i++) {
        EXPECT_EQ(a.files[i].name, b.files[i].name);
        EXPECT_EQ(a.files[i].present, b.files[i].present);
        EXPECT_EQ(a.files[i].hash, b.files[i].hash);
    }
    EXPECT_EQ(a.first_event, b.first_event);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); i++)
        EXPECT_EQ(0, memcmp(&a.events[i], &b.events[i], sizeof(DemoEvent))) << "event " << i;
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

TEST(DemoFile, EncodesAndDecodesEveryPart)
{
    Demo d = sample_demo(), back;
    std::string bytes = encode_demo(d), why;
    ASSERT_TRUE(decode_demo((const unsigned char *)bytes.data(), bytes.size(), back, why)) << why;
    expect_same(d, back);
    EXPECT_EQ(back.frames(), 125u);
    // Which hash checks which frame.
    EXPECT_TRUE(is_checkpoint_frame(60, 125));
    EXPECT_FALSE(is_checkpoint_frame(61, 125));
    EXPECT_TRUE(is_checkpoint_frame(125, 125));
    EXPECT_EQ(checkpoint_index(60, 125), 0u);
    EXPECT_EQ(checkpoint_index(120, 125), 1u);
    EXPECT_EQ(checkpoint_index(125, 125), 2u);
    EXPECT_EQ(checkpoint_index(120, 120), 1u);
    // Events come back as the SDL events handle_events reads.
    for (const DemoEvent &e : d.events) {
        DemoEvent again;
        ASSERT_TRUE(demo_event_from_sdl(demo_event_to_sdl(e), again));
        EXPECT_EQ(0, memcmp(&e, &again, sizeof e));
    }
    SDL_Event active = {};
    active.type = SDL_ACTIVEEVENT;
    DemoEvent ignored;
    EXPECT_FALSE(demo_event_from_sdl(active, ignored));
}

TEST(DemoFile, DamagedDemosAreRefusedWithTheirReason)
{
    const std::string good = encode_demo(sample_demo());
    auto with_u32 = [&](size_t at, uint32_t v) {
        std::string s = good;
        put_i32(s, at, (int32_t)v);
        return s;
    };
    // The first frame's event count sits right after the file list.
    size_t frames_at = encode_demo_header(sample_demo().files, 0).size();
    std::string unknown_event = good, bad_key = good;
    unknown_event[frames_at + 2 * 3 + 2] = 99;  // frame 4 begins after three empty frames
    bad_key[frames_at + 2 * 3 + 3] = (char)0xff;
    bad_key[frames_at + 2 * 3 + 4] = (char)0xff;
    struct Case {
        const char *what;
        std::string bytes;
        const char *reason;
    } cases[] = {
        {"empty", "", "not a demo"},
        {"wrong magic", "QRNLDEMX" + good.substr(8), "not a demo"},
        {"unknown version", with_u32(8, 2), "version 2 is not known"},
        {"cut short", good.substr(0, good.size() - 1), "truncated"},
        {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
        {"only a header", good.substr(0, 20), "truncated"},
        {"one frame more than the data", with_u32(12, 126), "frame count 126 does not match"},
        {"one frame fewer than the data", with_u32(12, 124), "frame count 124 does not match"},
        {"a huge frame count", with_u32(12, 0xffffffffu), "does not match"},
        {"a huge file count", with_u32(16, 0xffffffffu), "files"},
        {"an unknown event", unknown_event, "unknown type 99"},
        {"a key that does not exist", bad_key, "key that does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Demo d;
        std::string why;
        EXPECT_FALSE(decode_demo((const unsigned char *)c.bytes.data(), c.bytes.size(), d, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

class DemoFiles : public SimFileTest {
protected:
    void TearDown() override { keep_files_in_memory(false); }
};

TEST_F(DemoFiles, ReadDemoNamesTheFileInOneLineAndCapsTheSize)
{
    std::string good = encode_demo(sample_demo());
    write_file("good.demo", good);
    write_file("cut.demo", good.substr(0, 30));
    int fd = open("huge.demo", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, (off_t)DEMO_MAX_BYTES + 1), 0);  // sparse: nothing is written
    close(fd);
    struct Case {
        const char *path;
        int result;
        const char *line;
    } cases[] = {
        {"good.demo", 0, ""},
        {"cut.demo", -1, "cut.demo: truncated (no end mark)\n"},
        {"huge.demo", -1, "huge.demo: cannot read the demo: larger than 64 MiB\n"},
        {"missing.demo", -1, "missing.demo: cannot read the demo: No such file or directory\n"},
        {"maps", -1, "maps: cannot read the demo: not a regular file\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Demo d;
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_demo(c.path, d), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST_F(DemoFiles, NamesTheFirstRoomOrSaveThatChanged)
{
    Room r;
    clear_room(r, 0, 0);
    write_file("maps/room0_0.bin", std::string((const char *)&r, sizeof r));
    write_file("maps/room-1_2.bin", std::string((const char *)&r, sizeof r));
    // Not read by the game: never part of a demo.
    write_file("maps/notes.txt", "x");
    write_file("maps/room0_0.bin.tmp", "x");
    write_file("maps/room00_0.bin", "x");
    const std::vector<DemoFileHash> recorded = hash_game_files();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].name, "maps/room-1_2.bin");
    EXPECT_EQ(recorded[2].name, "objects.bin");
    EXPECT_FALSE(recorded[2].present);

    struct Case {
        const char *what;
        std::function<void()> change, undo;
        const char *differs;
    } cases[] = {
        {"nothing", [] {}, [] {}, ""},
        {"a room's byte", [&] { write_file("maps/room0_0.bin", std::string(sizeof r, '\1')); },
         [&] { write_file("maps/room0_0.bin", std::string((const char *)&r, sizeof r)); }, "maps/room0_0.bin"},
        {"a room gone", [] { unlink("maps/room-1_2.bin"); },
         [&] { write_file("maps/room-1_2.bin", std::string((const char *)&r, sizeof r)); }, "maps/room-1_2.bin"},
        {"a new room", [] { write_file("maps/room5_5.bin", "x"); }, [] { unlink("maps/room5_5.bin"); },
         "maps/room5_5.bin"},
        {"a save", [] { write_file("objects.bin", ""); }, [] { unlink("objects.bin"); }, "objects.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(first_differing_file(recorded, hash_game_files()), c.differs);
        c.undo();
    }
}

// A name in a demo's list of files reaches the terminal escaped.
TEST_F(DemoFiles, ANameFromTheDemoIsShownWithItsControlBytesEscaped)
{
    Demo d = sample_demo();
    d.files = {{"maps/\x1b]0;owned\x07\x1b[2J.bin", true, 1}};
    write_file("names.demo", encode_demo(d));
    const char *args[] = {"quarnel", "--play", "names.demo"};
    ASSERT_EQ(demo_options(3, (char **)args), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(demo_begin(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "names.demo: maps/\\x1b]0;owned\\x07\\x1b[2J.bin differs from the one it was recorded with "
              "(the rooms or the save changed: re-record the demo)\n");
    demo_stop();
}

TEST_F(DemoFiles, KeptFilesReadBackWhileTheFolderStaysAsItWas)
{
    Room on_disk;
    clear_room(on_disk, 0, 0);
    on_disk.ground[0] = 5;
    std::string disk_bytes((const char *)&on_disk, sizeof on_disk);
    write_file("maps/room0_0.bin", disk_bytes);

    keep_files_in_memory(true);
    long writes = kept_file_writes();
    // The game saves the room and the game as it does in play.
    game_started = true;
    clear_room(current_room, 0, 0);
    current_room.ground[0] = 9;
    save_room();
    ASSERT_EQ(start_new_game(), 0);
    ASSERT_EQ(save_game(), 0);
    size_t records = objects.size();
    EXPECT_EQ(kept_file_writes(), writes + 2);

    EXPECT_EQ(read_file("maps/room0_0.bin"), disk_bytes);
    EXPECT_FALSE(file_exists("objects.bin"));
    EXPECT_FALSE(file_exists("maps/room0_0.bin.demo-scratch"));
    EXPECT_FALSE(file_exists("objects.bin.demo-scratch"));
    Room back;
    ASSERT_EQ(read_room(back, 0, 0), 0);
    EXPECT_EQ(back.ground[0], 9);
    objects.clear();
    testing::internal::CaptureStdout();
    ASSERT_EQ(load_objects(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Loading objects from savegame"), std::string::npos);
    EXPECT_EQ(objects.size(), records);

    // Off: the kept files are forgotten, the folder is read and written.
    keep_files_in_memory(false);
    ASSERT_EQ(read_room(back, 0, 0), 0);
    EXPECT_EQ(back.ground[0], 5);
    ASSERT_EQ(write_file_safely("objects.bin", "abc", 3), 0);
    EXPECT_EQ(read_file("objects.bin"), "abc");
}

} // namespace

namespace {

TEST(DemoOptions, TakeOneDemoAndRefuseWhatCannotWork)
{
    struct Case {
        std::vector<const char *> args;
        int result;
        DemoMode mode;
        const char *line = "";  // part of the refusal
    } cases[] = {
        {{}, 0, DEMO_OFF},
        {{"--record", "a.demo"}, 0, DEMO_RECORD},
        {{"--play", "a.demo"}, 0, DEMO_PLAY},
        {{"--timedemo", "a.demo", "--frame-times", "t.csv"}, 0, DEMO_TIMEDEMO},
        {{"--play"}, 2, DEMO_OFF, "--play needs a file ("},
        {{"--play", "a.demo", "--record", "b.demo"}, 2, DEMO_PLAY},
        {{"--play", "a.demo", "--frame-times", "t.csv"}, 2, DEMO_PLAY},
        // A value that is another option is a forgotten file, never a file.
        {{"--record", "--scale", "2"}, 2, DEMO_OFF, "--record needs a file, not '--scale' (a file whose"},
        {{"--play", "--fullscreen"}, 2, DEMO_OFF, "--play needs a file, not '--fullscreen'"},
        {{"--timedemo", "a.demo", "--frame-times", "--windowed"}, 2, DEMO_TIMEDEMO,
         "--frame-times needs a file, not '--windowed'"},
        {{"--record", ""}, 2, DEMO_OFF, "--record needs a file, not an empty name"},
        {{"--record", "./--scale"}, 0, DEMO_RECORD},
        {{"--record", "-"}, 0, DEMO_RECORD},
    };
    for (const Case &c : cases) {
        std::vector<const char *> argv{"quarnel"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(argv.begin(), argv.end())));
        testing::internal::CaptureStderr();
        EXPECT_EQ(demo_options((int)argv.size(), (char **)argv.data()), c.result);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.empty(), c.result == 0) << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        EXPECT_EQ(demo_mode(), c.mode);
        demo_stop();
    }
}

} // namespace
