// Damaged saves, pipes where files should be, a missing maps/ folder and a
// full disk, met by the real binary: one clear line, then a game that plays
// or a clean exit, and no file destroyed. (A missing picture under res/ is
// covered by the start-up tests.)
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "objects/default_world.h"
#include "sim/sim_fixture.h"
#include "objects/save_file.h"

namespace {

namespace fs = std::filesystem;

using E2eBadInput = E2eTest;

// Where the message line is drawn: left of the status strip's bars.
const PixelRect MESSAGE_AREA = {0, 452, 190, 476};

bool wait_for_stderr(E2eTest &t, const std::string &text, int timeout_ms = 15000)
{
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        if (t.stderr_text().find(text) != std::string::npos)
            return true;
        E2eTest::pause_ms(50);
    }
    return false;
}

// Launches the game and chooses "start game" (on top of the ring at rest).
void launch_and_start_game(E2eTest &t)
{
    t.launch();
    ASSERT_TRUE(t.wait_for_window());
    t.tap("Return");
}

TEST_F(E2eBadInput, UnusableSaveEndsTheGameWithOneLineAndIsLeftAlone)
{
    struct Case {
        const char *what;
        std::function<void(void)> make;
        std::string reason;
    } cases[] = {
        {"a directory", [this] { ASSERT_TRUE(fs::create_directory(path("objects.bin"))); },
         "not a regular file"},
        {"a 5 MiB file", [this] { write_file("objects.bin", std::string(5u << 20, '\x11')); },
         "larger than 1 MiB"},
        {"a named pipe", [this] { ASSERT_EQ(mkfifo(path("objects.bin").c_str(), 0644), 0); },
         "not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        struct stat before;
        ASSERT_EQ(lstat(path("objects.bin").c_str(), &before), 0);

        launch_and_start_game(*this);
        EXPECT_EQ(wait_for_exit(), 1);
        EXPECT_EQ(stdout_text(), START_LINES + "Failed to load objects\n");
        EXPECT_EQ(stderr_text(), "Save game objects.bin is not usable: " + c.reason + "\n");

        struct stat after;
        ASSERT_EQ(lstat(path("objects.bin").c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        EXPECT_FALSE(exists("objects.bin.tmp"));
        std::error_code ignored;
        fs::remove_all(path("objects.bin"), ignored);
    }
}

// A pipe with no writer where the game reads a file once waited forever.
// Now it is no file: settings.txt gives the defaults, a sound is silent; a
// picture counts as missing, which ends the start-up, and on F5 leaves the
// old picture shown.
TEST_F(E2eBadInput, PipesWhereFilesShouldBeNeverHangTheGame)
{
    const std::string picture_line =
        "Failed to load image: res/main.png with error: not a regular file\n";
    struct Case {
        const char *what;
        std::string pipe;
        bool on_f5;
        int exit_code;
        std::string out, err;
    } cases[] = {
        {"settings.txt at start-up", "settings.txt", false, 0, START_LINES,
         "settings.txt: not a regular file, using the defaults\n"},
        {"the title picture at start-up", "res/main.png", false, 1, LINES_BEFORE_TEXTURES,
         picture_line},
        {"the title picture on F5", "res/main.png", true, 0, START_LINES, picture_line},
        {"a sound at start-up", "res/snd_book.wav", false, 0, START_LINES,
         "Failed to load sound: res/snd_book.wav with error: not a regular file\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto make_pipe = [&] {
            if (exists(c.pipe))
                remove_file(c.pipe);
            ASSERT_EQ(mkfifo(path(c.pipe).c_str(), 0644), 0);
        };
        if (!c.on_f5)
            make_pipe();
        launch();
        if (c.exit_code == 0) {
            ASSERT_TRUE(wait_for_window());
            if (c.on_f5) {
                Picture before, after;
                ASSERT_TRUE(screenshot(before, "before-f5"));
                make_pipe();
                tap("F5");
                ASSERT_TRUE(wait_for_stderr(*this, c.err));
                pause_ms(300);
                ASSERT_TRUE(screenshot(after, "after-f5"));
                EXPECT_EQ(before.count_differing(after, PixelRect{0, 0, 640, 480}), 0)
                    << "the title lost its picture";
            }
            tap("Escape");
        }
        EXPECT_EQ(wait_for_exit(), c.exit_code);
        EXPECT_EQ(stdout_text(), c.out);
        EXPECT_EQ(stderr_text(), c.err);
        remove_file(c.pipe);
        if (c.pipe.rfind("res/", 0) == 0)
            restore_file(c.pipe);
    }
}

// Every record 0xFF: nothing the game knows. The single records it needs
// are added, the game plays, and F6 saves the whole list.
TEST_F(E2eBadInput, SaveOfUnknownRecordsPlaysAndIsSavedWhole)
{
    write_file("objects.bin", std::string(DEFAULT_WORLD_RECORDS * OBJECT_RECORD_SIZE, '\xff'));
    launch_and_start_game(*this);
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    std::string added;
    for (const std::string &line : single_records_added_lines())
        added += line + "\n";
    EXPECT_EQ(stdout_text(), START_LINES + "Loading objects from savegame objects.bin\n" + added +
                                 "Loaded objects\n"
                                 "Loaded map\n");
    key_down("Right");
    pause_ms(400);
    key_up("Right");
    tap("F6");
    EXPECT_TRUE(wait_for_size("objects.bin", (DEFAULT_WORLD_RECORDS + DEFAULT_SINGLE_RECORDS) * OBJECT_RECORD_SIZE));
    EXPECT_TRUE(running());
    EXPECT_EQ(quit_from_play(), 0);
    EXPECT_EQ(stderr_text(), "");
}

// Without maps/ a new game cannot start (its first room is missing), but the
// saved game still starts in an empty room, and F6 saves what it can.
TEST_F(E2eBadInput, MissingMapsFolder)
{
    fs::remove_all(path("maps"));

    launch();
    ASSERT_TRUE(wait_for_window());
    tap("Left");  // "new game" to the top
    pause_ms(500);
    tap("Return");
    EXPECT_EQ(wait_for_exit(), 1);
    EXPECT_EQ(stdout_text(), START_LINES);
    EXPECT_EQ(stderr_text(), "Failed to load map: maps/room0_0.bin\n");

    launch_and_start_game(*this);
    ASSERT_TRUE(wait_for_stdout("Loaded objects\n"));
    tap("F6");
    EXPECT_TRUE(wait_for_size("objects.bin", DEFAULT_WORLD_RECORDS * OBJECT_RECORD_SIZE));
    EXPECT_TRUE(wait_for_stderr(*this, "Failed to save map.\n"));
    EXPECT_EQ(quit_from_play(), 0);
    EXPECT_EQ(stdout_text(), START_LINES +
                                 "Loading default objects (no save game found)\n"
                                 "Loaded objects\n");
    EXPECT_EQ(stderr_text(),
              "Failed to load map: maps/room0_0.bin\n"
              "Failed to save map.\n");
    EXPECT_FALSE(exists("maps"));
}

// The game's folder on a small file system of its own, filled up. F6 fails
// with its two lines, and the message line says the save failed (where a
// player who started the game from the desktop menu sees it); the old save
// and room stay whole. Once there is room again F6 saves and says so.
TEST_F(E2eBadInput, FullDiskKeepsTheOldSave)
{
    std::string staging = dir + ".staging";
    fs::rename(dir, staging);
    fs::create_directory(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=2m") != 0) {
        int err = errno;
        fs::remove(dir);
        fs::rename(staging, dir);
        GTEST_SKIP() << "cannot mount a file system here (" << strerror(err)
                     << "); the simulation test covers a full disk through /dev/full";
    }
    struct Unmount {
        std::string at, staging;
        ~Unmount()
        {
            umount2(at.c_str(), MNT_DETACH);
            std::error_code ignored;
            fs::remove_all(staging, ignored);
        }
    } unmount{dir, staging};
    fs::copy(staging, dir, fs::copy_options::recursive);

    const std::string old_save = default_world_bytes();
    write_file("objects.bin", old_save);
    const std::string old_room = read_file("maps/room0_0.bin");
    {
        int fd = open(path("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }

    launch_and_start_game(*this);
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    pause_ms(500);
    Picture before;
    ASSERT_TRUE(screenshot(before, "before-save"));
    tap("F6");
    ASSERT_TRUE(wait_for_stderr(*this, "Failed to write to file objects.bin (savegame)\n"));
    EXPECT_EQ(stderr_text(),
              "Failed to save map.\n"
              "Failed to write to file objects.bin (savegame)\n");
    pause_ms(300);
    Picture failed;
    ASSERT_TRUE(screenshot(failed, "after-failed-save"));
    EXPECT_GT(before.count_differing(failed, MESSAGE_AREA), 20) << "\"save failed\" is not shown";
    EXPECT_EQ(read_file("objects.bin"), old_save);
    EXPECT_EQ(read_file("maps/room0_0.bin"), old_room);
    EXPECT_FALSE(exists("objects.bin.tmp"));
    EXPECT_FALSE(exists("maps/room0_0.bin.tmp"));

    remove_file("filler");
    tap("F6");
    bool replaced = false;
    for (int waited = 0; waited < 15000 && !replaced; waited += 50) {
        std::string now = read_file("objects.bin");
        replaced = now.size() == old_save.size() && now != old_save;
        pause_ms(50);
    }
    ASSERT_TRUE(replaced) << "the save after freeing space did not arrive whole";
    pause_ms(300);
    Picture saved;
    ASSERT_TRUE(screenshot(saved, "after-save"));
    EXPECT_GT(before.count_differing(saved, MESSAGE_AREA), 20) << "\"game saved\" is not shown";
    EXPECT_GT(failed.count_differing(saved, MESSAGE_AREA), 20) << "the same line for a failed save and a save";
    EXPECT_EQ(quit_from_play(), 0);
    EXPECT_EQ(stderr_text(),
              "Failed to save map.\n"
              "Failed to write to file objects.bin (savegame)\n");
}

}  // namespace
