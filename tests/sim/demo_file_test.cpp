// The demo file (app/demo_file), the files it starts from, and the files a
// demo's game runs on in memory (core/memory_files).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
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
    // A full-size room, a room with no bytes and a negative coordinate, and a save of one record:
    // a length of zero must survive encoding too.
    d.files = {{"maps/room0_0.bin", std::string(ROOM_FILE_SIZE, '\3')}, {"maps/room-1_2.bin", ""},
               {"objects.bin", std::string(OBJECT_RECORD_SIZE, '\7')}};
    // f counts from 0, so f == 3 is the fourth frame. The test that patches encoded bytes relies
    // on the first three frames having no events and on a key event coming first in the fourth.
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
        // Pushed after the frame's own events, so the value is a running total: 0 for indexes 0 to
        // 2, 3 from index 3, 5 from index 70 and 6 for index 124. A frame without events repeats
        // the total before it.
        d.first_event.push_back((uint32_t)d.events.size());
    }
    d.checkpoints = {0xAAAAull, 0xBBBBull, 0xCCCCull};
    // The write numbers must rise strictly, and a WRITE_FAILED entry must carry an errno; the
    // decoder refuses a list that breaks either rule, as the damaged cases below show.
    d.failed_writes = {{3, WRITE_FAILED, ENOSPC}, {7, WRITE_READ_ONLY, 0}, {8, WRITE_NOT_A_FILE, 0}};
    return d;
}

// Compares two demos part by part. The size checks are ASSERTs because the loops after them index
// both lists by a's length. A failed ASSERT returns from this helper, not from the test that
// called it.
void expect_same(const Demo &a, const Demo &b)
{
    ASSERT_EQ(a.files.size(), b.files.size());
    for (size_t i = 0; i < a.files.size(); i++) {
        EXPECT_EQ(a.files[i].name, b.files[i].name);
        EXPECT_EQ(a.files[i].bytes, b.files[i].bytes);
    }
    EXPECT_EQ(a.first_event, b.first_event);
    ASSERT_EQ(a.events.size(), b.events.size());
    // memcmp covers the whole of DemoEvent, so a field added to the struct is compared without a
    // change here.
    for (size_t i = 0; i < a.events.size(); i++)
        EXPECT_EQ(0, memcmp(&a.events[i], &b.events[i], sizeof(DemoEvent))) << "event " << i;
    EXPECT_EQ(a.checkpoints, b.checkpoints);
    ASSERT_EQ(a.failed_writes.size(), b.failed_writes.size());
    for (size_t i = 0; i < a.failed_writes.size(); i++) {
        EXPECT_EQ(a.failed_writes[i].write, b.failed_writes[i].write);
        EXPECT_EQ(a.failed_writes[i].result, b.failed_writes[i].result);
        EXPECT_EQ(a.failed_writes[i].error, b.failed_writes[i].error);
    }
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
    // The index is the hash's place among the checkpoints. With 125 frames the last frame has a
    // hash of its own at index 2. With exactly 120 the last frame is also the second multiple of
    // 60, so it gets index 1 and no extra hash.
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
    // An event of a kind that demos do not hold must give false rather than be turned into some
    // other event.
    SDL_Event active = {};
    active.type = SDL_ACTIVEEVENT;
    DemoEvent ignored;
    EXPECT_FALSE(demo_event_from_sdl(active, ignored));
}

TEST(DemoFile, DamagedDemosAreRefusedWithTheirReason)
{
    const std::string good = encode_demo(sample_demo());
    // Copies the good demo and overwrites four bytes at an offset: the version is at 8, the frame
    // count at 12, the file count at 16. put_i32 takes a signed value; the cast keeps the bits, so
    // 0xffffffff is stored as four 0xff bytes.
    auto with_u32 = [&](size_t at, uint32_t v) {
        std::string s = good;
        put_i32(s, at, (int32_t)v);
        return s;
    };
    // The first frame's event count sits right after the file list.
    size_t frames_at = encode_demo_header(sample_demo().files, 0, PlayOptions()).size();
    // Encodes a whole demo around a bad list instead of patching bytes. encode_demo writes the
    // list without judging it, so the refusal has to come from decode_demo.
    auto with_failed_writes = [](std::vector<WriteFailure> failed) {
        Demo d = sample_demo();
        d.failed_writes = failed;
        return encode_demo(d);
    };
    std::string unknown_event = good, bad_key = good;
    // An empty frame takes two bytes, its event count, so 2 * 3 skips three frames and the further
    // 2 skips the fourth frame's count. That lands on the type byte of its first event, the key
    // press.
    unknown_event[frames_at + 2 * 3 + 2] = 99;  // frame 4 begins after three empty frames
    // The key symbol follows the type in two bytes; setting both makes it 0xffff, far above the
    // last SDL key. The type stays good, so the decoder gets as far as checking the key.
    bad_key[frames_at + 2 * 3 + 3] = (char)0xff;
    bad_key[frames_at + 2 * 3 + 4] = (char)0xff;
    // reason is a part of the expected message, not the whole. The data holds 125 frames, so 126
    // and 124 miss on either side. The count of failed writes sits 16 bytes before the end of the
    // demo.
    struct Case {
        const char *what;
        std::string bytes;
        const char *reason;
    } cases[] = {
        {"empty", "", "not a demo"},
        {"wrong magic", "QRNLDEMX" + good.substr(8), "not a demo"},
        {"an older version", with_u32(8, 1), "demo version 1 is from an older game and holds no rooms: record it again"},
        {"unknown version", with_u32(8, 4), "version 4 is not known"},
        {"cut short", good.substr(0, good.size() - 1), "truncated"},
        {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
        {"only a header", good.substr(0, 20), "truncated"},
        {"one frame more than the data", with_u32(12, 126), "frame count 126 does not match"},
        {"one frame fewer than the data", with_u32(12, 124), "frame count 124 does not match"},
        {"a huge frame count", with_u32(12, 0xffffffffu), "does not match"},
        {"a huge file count", with_u32(16, 0xffffffffu), "files"},
        {"an unknown event", unknown_event, "unknown type 99"},
        {"a key that does not exist", bad_key, "key that does not exist"},
        {"a failed write of no known kind", with_failed_writes({{3, 1, 0}}), "failed write 0 is damaged"},
        {"a failed write without its errno", with_failed_writes({{3, WRITE_FAILED, 0}}), "failed write 0 is damaged"},
        {"a huge count of failed writes", with_u32(good.size() - 16, 0xffffffffu), "count of failed writes 4294967295"},
        {"failed writes out of order", with_failed_writes({{3, WRITE_FAILED, EIO}, {3, WRITE_READ_ONLY, 0}}),
         "failed write 1 is damaged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so nothing decoded or reported for one can satisfy the next.
        Demo d;
        std::string why;
        EXPECT_FALSE(decode_demo((const unsigned char *)c.bytes.data(), c.bytes.size(), d, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// A demo names only the files the game itself reads, each once and no
// larger than the game reads it, so that playing it can never reach a file
// elsewhere or hold more than a game would.
TEST(DemoFile, HoldsOnlyGameFilesAtMostAsLargeAsTheGameReadsThem)
{
    const std::string room(ROOM_FILE_SIZE, '\1');
    // Room coordinates cover the int32_t range: 2147483647 is good, 2147483648 is one too far. A
    // name must be spelled as the game spells it, so 00 and +1 are refused although they are
    // numbers. The name with a NUL is built with its length, 13, because a plain literal would end
    // at the NUL and become the good name objects.bin.
    struct Case {
        const char *what;
        std::vector<DemoFile> files;
        const char *reason;  // "" when the demo is good
    } cases[] = {
        {"no file at all", {}, ""},
        {"rooms far out, an empty room, the largest save",
         {{"maps/room-2147483648_2147483647.bin", room}, {"maps/room0_0.bin", ""},
          {"objects.bin", std::string((size_t)MAX_SAVE_BYTES, '\2')}},
         ""},
        {"a path up", {{"maps/../objects.bin", ""}}, "file entry 0 is not a room or the save"},
        {"a path elsewhere", {{"/etc/passwd", ""}}, "is not a room or the save"},
        {"a room without its folder", {{"room0_0.bin", room}}, "is not a room or the save"},
        {"a room name the game never writes", {{"maps/room00_0.bin", room}}, "is not a room or the save"},
        {"a room name with a sign", {{"maps/room+1_0.bin", room}}, "is not a room or the save"},
        {"a room beyond the coordinates", {{"maps/room2147483648_0.bin", room}}, "is not a room or the save"},
        {"a temporary file", {{"maps/room0_0.bin.tmp", room}}, "is not a room or the save"},
        {"a name with a NUL", {{std::string("objects.bin\0x", 13), ""}}, "is not a room or the save"},
        {"a name with a newline", {{"maps/room0_0.bin\n", room}}, "is not a room or the save"},
        // Refused without echoing it: its bytes never reach the terminal.
        {"a name with terminal controls", {{"maps/\x1b]0;owned\x07\x1b[2J.bin", ""}}, "file entry 0 is not a room or the save"},
        {"an empty name", {{"", ""}}, "is not a room or the save"},
        {"a long room", {{"maps/room0_0.bin", room + "x"}}, "file entry 0 (maps/room0_0.bin) is larger than the game reads"},
        {"a huge save", {{"objects.bin", std::string((size_t)MAX_SAVE_BYTES + 1, '\2')}}, "larger than the game reads"},
        {"a room twice", {{"maps/room0_0.bin", room}, {"maps/room0_0.bin", ""}}, "file entry 1 (maps/room0_0.bin) is there twice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Everything but the file list is the good sample, so a refusal can be blamed on the
        // files. encode_demo takes bad names as they are; the rules are decode_demo's.
        Demo d = sample_demo(), back;
        d.files = c.files;
        std::string bytes = encode_demo(d), why;
        bool ok = decode_demo((const unsigned char *)bytes.data(), bytes.size(), back, why);
        // An empty reason stands for a good demo, so one column holds both the expected result and
        // the expected message.
        EXPECT_EQ(ok, c.reason[0] == '\0') << why;
        if (ok)
            expect_same(d, back);
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

class DemoFiles : public SimFileTest {
protected:
    // Files in memory stay on until they are stopped. A failed ASSERT leaves a test at once, but
    // TearDown still runs, so the next test starts on the folder again.
    void TearDown() override { stop_files_in_memory(); }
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
    // line is the whole of stderr, compared exactly. In the last case the control bytes and the
    // bytes above ASCII in the path come out as \x and two hex digits, so a file name cannot send
    // codes to the terminal.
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
        {"\x1b]0;x\x07\xe2\x80\xae.demo", -1,
         "\\x1b]0;x\\x07\\xe2\\x80\\xae.demo: cannot read the demo: No such file or directory\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Demo d;
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_demo(c.path, d), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

// The bytes of a room as the struct lies in memory. The first ground cell is a mark: with
// different values in the folder and in the demo, a test can tell which of them a room was read
// from.
std::string room_bytes(int32_t x, int32_t y, uint8_t first_ground)
{
    Room r;
    clear_room(r, x, y);
    r.ground[0] = first_ground;
    return std::string((const char *)&r, sizeof r);
}

// A recording starts from what the game reads: the rooms by the names the
// game opens, cut to the bytes it reads, then the save. What the game would
// not read is left out; what it could not read stops the recording, named.
TEST_F(DemoFiles, ARecordingStartsFromTheRoomsAndTheSaveTheGameReads)
{
    const std::string room = room_bytes(0, 0, 4);
    write_file("maps/room0_0.bin", room + "a tail the game never reads");
    write_file("maps/room-1_2.bin", "");
    // None of these three is a name the game opens for a room, so they must be left out without an
    // error.
    write_file("maps/notes.txt", "x");
    write_file("maps/room0_0.bin.tmp", "x");
    write_file("maps/room00_0.bin", "x");
    write_file("objects.bin", "save");
    std::vector<DemoFile> files;
    std::string why;
    ASSERT_TRUE(read_game_files(files, why)) << why;
    ASSERT_EQ(files.size(), 3u);
    // '-' comes before '0' in byte order, so room-1_2 precedes room0_0 whatever order the folder
    // lists them in. The save comes last.
    EXPECT_EQ(files[0].name, "maps/room-1_2.bin");
    EXPECT_EQ(files[0].bytes, "");
    EXPECT_EQ(files[1].name, "maps/room0_0.bin");
    EXPECT_EQ(files[1].bytes, room);
    EXPECT_EQ(files[2].name, "objects.bin");
    EXPECT_EQ(files[2].bytes, "save");

    // change spoils one thing in the folder and undo takes it away. The pipe case removes the good
    // save to make room for the pipe, so once the loop is over the folder has no save.
    struct Case {
        const char *what;
        std::function<void()> change, undo;
        const char *why;
    } cases[] = {
        {"a folder as a room", [] { mkdir("maps/room1_0.bin", 0755); }, [] { rmdir("maps/room1_0.bin"); },
         "maps/room1_0.bin: not a regular file"},
        {"a link to nothing as a room", [] { symlink("nowhere", "maps/room5_5.bin"); },
         [] { unlink("maps/room5_5.bin"); }, "maps/room5_5.bin: a link to nothing"},
        {"a pipe as the save", [] { unlink("objects.bin"), mkfifo("objects.bin", 0644); },
         [] { unlink("objects.bin"); }, "objects.bin: not a regular file"},
        {"a room the game would not read", [] { write_file("maps/room1_0.bin", std::string(MAX_ROOM_FILE_BYTES + 1, 0)); },
         [] { unlink("maps/room1_0.bin"); }, "maps/room1_0.bin: larger than 64 KiB"},
        {"a save over 1 MiB", [] { write_file("objects.bin", std::string((size_t)MAX_SAVE_BYTES + 1, 'x')); },
         [] { unlink("objects.bin"); }, "objects.bin: larger than 1 MiB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        why.clear();
        // EXPECT rather than ASSERT, so undo still runs after a failure and the next case is not
        // spoiled by this one.
        EXPECT_FALSE(read_game_files(files, why));
        EXPECT_EQ(why, c.why);
        c.undo();
    }
    ASSERT_TRUE(read_game_files(files, why)) << why;
    EXPECT_EQ(files.back().name, "maps/room0_0.bin") << "no save: none in the demo";
}

// While a demo plays, the game reads and writes only the demo's files: a
// room the demo does not hold is absent even where the folder has one, and
// the folder is never touched. A save shows what the recording showed
// until the player takes the game over; then it says it stays in memory.
TEST_F(DemoFiles, ADemosGameRunsOnItsOwnFilesInMemory)
{
    // The folder's rooms are marked 5 and the demo's room 9, and the folder's save is two records
    // of 0xff that the game must not load.
    write_file("maps/room0_0.bin", room_bytes(0, 0, 5));
    write_file("maps/room1_0.bin", room_bytes(1, 0, 5));
    write_file("objects.bin", std::string(OBJECT_RECORD_SIZE * 2, '\xff'));
    const std::map<std::string, std::string> folder = folder_contents(".");

    start_files_in_memory({{"maps/room0_0.bin", room_bytes(0, 0, 9)}}, demo_may_carry, {});
    long writes = kept_file_writes();
    Room back;
    ASSERT_EQ(read_room(back, 0, 0), 0);
    EXPECT_EQ(back.ground[0], 9);
    testing::internal::CaptureStderr();
    // The folder does have this room; failing here shows that a name missing from memory does not
    // fall back to the disk.
    EXPECT_EQ(read_room(back, 1, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load map: maps/room1_0.bin\n");
    EXPECT_FALSE(room_file_unreadable(1, 0)) << "an absent room, to be written when left";
    testing::internal::CaptureStdout();
    ASSERT_EQ(start_saved_game(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no save game found"), std::string::npos);

    // The game saves the room and the game as it does in play.
    current_room.ground[1] = 7;
    ASSERT_EQ(save_room(), 0);
    ASSERT_EQ(save_game(), 0);
    EXPECT_STREQ(message_text, "game saved");
    // From here a save in memory no longer passes for one on disk: it still succeeds and returns
    // 0, but the message changes.
    files_in_memory_stand_for_disk(false);  // Escape: the player has the game
    ASSERT_EQ(save_game(), 0);
    EXPECT_STREQ(message_text, "not saved  demo");
    // One write by save_room and one by each of the two save_game calls; the save reported as "not
    // saved  demo" counts as well.
    EXPECT_EQ(kept_file_writes(), writes + 3);
    ASSERT_EQ(read_room(back, 0, 0), 0);
    EXPECT_EQ(back.ground[1], 7);
    ASSERT_NE(file_in_memory(SAVE_FILE_NAME), nullptr);
    EXPECT_EQ(file_in_memory(SAVE_FILE_NAME)->size(), objects.size() * OBJECT_RECORD_SIZE);
    EXPECT_EQ(folder_contents("."), folder);

    // Off: the files in memory are forgotten, the folder is read and written.
    stop_files_in_memory();
    ASSERT_EQ(read_room(back, 0, 0), 0);
    // 5 is the folder's mark: the demo's room, marked 9, is gone.
    EXPECT_EQ(back.ground[0], 5);
    ASSERT_EQ(save_game(), 0);
    EXPECT_STREQ(message_text, "game saved");
    EXPECT_EQ(read_file("objects.bin").size(), objects.size() * OBJECT_RECORD_SIZE);
}

} // namespace

namespace {

TEST(DemoOptions, TakeOneDemoAndRefuseWhatCannotWork)
{
    // mode is checked after a refusal too: it is what the options before the bad one had set, so
    // --play a.demo --record b.demo leaves DEMO_PLAY, while --play without a file leaves DEMO_OFF.
    // A row without line gets "", which find reports in any string, so there just the presence of
    // a message is checked.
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
        // The mode outlives the call to demo_options, so it is cleared before the next row.
        demo_stop();
    }
}

} // namespace
