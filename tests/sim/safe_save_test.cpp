// What a player's folder may hold beside the saves must never hang a save,
// send it elsewhere or change who may read the files: whatever lies at a
// temporary name, the mode of the file a save replaces, and a file that is
// read-only.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "app/events.h"
#include "game/build_world.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "sim/sim_fixture.h"
#include "world/room.h"
#include "world/transition.h"

namespace {

const char *const ROOM_FILE = "maps/room0_0.bin";
const char *const OBJECTS_TEMP = "objects.bin.tmp";
const char *const ROOM_TEMP = "maps/room0_0.bin.tmp";
const char *const BOTH_FAILED =
    "Failed to save map.\n"
    "Failed to write to file objects.bin (savegame)\n";

// F6 as the player presses it: the room, then the game. Standard error.
std::string press_f6(void)
{
    message_text[0] = '\0';
    testing::internal::CaptureStderr();
    key_pressed(SDLK_F6);
    return testing::internal::GetCapturedStderr();
}

// The last step of a scroll east: the room left is written, the next one
// (empty here) takes its place.
void leave_the_room_east(void)
{
    clear_room(next_room, current_room.x + 1, current_room.y);
    transition_active = true;
    transition_dx = 1;
    transition_dy = 0;
    transition_progress = 1.0f;
    advance_transition();
}

std::string room_bytes(void)
{
    return std::string((const char *)&current_room, sizeof current_room);
}

std::string list_bytes(void)
{
    std::vector<ObjectRecord> list = records_to_save();
    return std::string((const char *)list.data(), list.size() * sizeof(ObjectRecord));
}

mode_t mode_of(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 ? st.st_mode : 0;
}

// A new game in room (0, 0) saved once: the "old" files. Then the player
// and the floor change, so the next save differs from them.
class SafeSaveTest : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        build_default_objects();
        build_world();
        clear_room(current_room, 0, 0);
        memset(current_room.ground, 1, sizeof current_room.ground);
        game_started = true;
        ASSERT_EQ(press_f6(), "");
        old_objects = read_file(SAVE_FILE_NAME);
        old_room = read_file(ROOM_FILE);
        player.x += 64.0f;
        memset(current_room.ground, 2, sizeof current_room.ground);
    }
    // Both files still exactly what the first save wrote.
    void expect_old_files()
    {
        EXPECT_TRUE(read_file(SAVE_FILE_NAME) == old_objects) << "objects.bin changed";
        EXPECT_TRUE(read_file(ROOM_FILE) == old_room) << "the room file changed";
        EXPECT_STRNE(message_text, "game saved");
    }
    void expect_new_files()
    {
        EXPECT_TRUE(S_ISREG(mode_of(SAVE_FILE_NAME)));
        EXPECT_TRUE(S_ISREG(mode_of(ROOM_FILE)));
        EXPECT_TRUE(read_file(SAVE_FILE_NAME) == list_bytes()) << "objects.bin is not the new save";
        EXPECT_TRUE(read_file(ROOM_FILE) == room_bytes()) << "the room file is not the new room";
        EXPECT_STREQ(message_text, "game saved");
    }
    std::string old_objects, old_room;
};

// A stale temporary file (a killed save) or a link is removed as an entry
// and the save goes on into a file of its own; the link's target is never
// written. A pipe or a folder there is not ours to remove: the save fails
// at once with its usual lines, and nothing waits for a reader. The same on
// F6 and on leaving the room.
TEST_F(SafeSaveTest, AnythingAtATemporaryNameNeitherBlocksNorRedirectsTheSave)
{
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    const std::string victim = dir.path() + "/elsewhere/victim";
    struct Case {
        const char *what;
        std::function<int(const char *temp)> make;
        bool saves;
    } cases[] = {
        {"a file left by a killed save",
         [](const char *t) { write_file(t, "half a save"); return 0; }, true},
        {"a link to a file elsewhere",
         [&](const char *t) { return symlink(victim.c_str(), t); }, true},
        {"a dangling link", [](const char *t) { return symlink("elsewhere/none", t); }, true},
        {"a link to a pipe elsewhere", [](const char *t) { return symlink("../elsewhere/fifo", t); },
         true},
        {"a named pipe", [](const char *t) { return mkfifo(t, 0644); }, false},
        {"a folder", [](const char *t) { return mkdir(t, 0755); }, false},
    };
    ASSERT_EQ(mkfifo("elsewhere/fifo", 0644), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file(victim, "not a save");
        for (const char *temp : {OBJECTS_TEMP, ROOM_TEMP})
            ASSERT_EQ(c.make(temp), 0) << temp << ": " << strerror(errno);
        mode_t occupant = mode_of(OBJECTS_TEMP);

        alarm(30);  // a save that blocks ends the test program instead
        std::string err = press_f6();
        alarm(0);

        EXPECT_EQ(read_file(victim), "not a save");
        EXPECT_TRUE(S_ISFIFO(mode_of("elsewhere/fifo")));
        if (c.saves) {
            EXPECT_EQ(err, "");
            expect_new_files();
            EXPECT_EQ(mode_of(OBJECTS_TEMP), 0u) << "no temporary file is left";
            EXPECT_EQ(mode_of(ROOM_TEMP), 0u);
        } else {
            EXPECT_EQ(err, BOTH_FAILED);
            expect_old_files();
            EXPECT_EQ(mode_of(OBJECTS_TEMP), occupant) << "the thing there is left alone";
            EXPECT_EQ(mode_of(ROOM_TEMP), occupant);
            rmdir(OBJECTS_TEMP);
            rmdir(ROOM_TEMP);
            unlink(OBJECTS_TEMP);
            unlink(ROOM_TEMP);
        }
        // The next case starts from the old files again.
        write_file(SAVE_FILE_NAME, old_objects);
        write_file(ROOM_FILE, old_room);

        // Leaving the room writes it through the same temporary name.
        ASSERT_EQ(c.make(ROOM_TEMP), 0) << strerror(errno);
        Room leaving = current_room;
        testing::internal::CaptureStderr();
        alarm(30);
        leave_the_room_east();
        alarm(0);
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read_file(victim), "not a save");
        if (c.saves) {
            EXPECT_EQ(err, "");
            EXPECT_TRUE(read_file(ROOM_FILE) == std::string((const char *)&leaving, sizeof leaving));
            EXPECT_EQ(mode_of(ROOM_TEMP), 0u);
        } else {
            EXPECT_EQ(err, "Failed to save map.\n");
            EXPECT_TRUE(read_file(ROOM_FILE) == old_room);
            EXPECT_EQ(mode_of(ROOM_TEMP), occupant);
            rmdir(ROOM_TEMP);
            unlink(ROOM_TEMP);
        }
        write_file(ROOM_FILE, old_room);
        current_room = leaving;
    }
}

// A save keeps the mode of the file it replaces; a new file gets 0644 less
// the umask.
TEST_F(SafeSaveTest, ASaveKeepsTheModeOfTheFileItReplaces)
{
    for (mode_t mode : {0600, 0640, 0664, 0606}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(SAVE_FILE_NAME, mode), 0);
        ASSERT_EQ(chmod(ROOM_FILE, mode), 0);
        EXPECT_EQ(press_f6(), "");
        expect_new_files();
        EXPECT_EQ(mode_of(SAVE_FILE_NAME) & 07777, mode);
        EXPECT_EQ(mode_of(ROOM_FILE) & 07777, mode);
        player.x += 32.0f;
    }
    for (mode_t mask : {022, 077}) {
        SCOPED_TRACE(mask);
        unlink(SAVE_FILE_NAME);
        unlink(ROOM_FILE);
        mode_t before = umask(mask);
        EXPECT_EQ(press_f6(), "");
        umask(before);
        EXPECT_EQ(mode_of(SAVE_FILE_NAME) & 07777, 0644 & ~mask);
        EXPECT_EQ(mode_of(ROOM_FILE) & 07777, 0644 & ~mask);
    }
}

const char *const BOTH_READ_ONLY =
    "Room file maps/room0_0.bin is read-only; not saved\n"
    "Save game objects.bin is read-only; not saved\n";

// A save or room the player may not write is left alone, with one line
// naming it. Root may write anything, but a file no one may write (444) was
// made read-only on purpose; a normal user is refused by the permissions
// themselves, also for a file of someone else's in a folder of their own.
TEST_F(SafeSaveTest, FilesThePlayerMayNotWriteAreLeftAloneWithOneLine)
{
    ASSERT_EQ(chmod(SAVE_FILE_NAME, 0444), 0);
    ASSERT_EQ(chmod(ROOM_FILE, 0444), 0);
    EXPECT_EQ(press_f6(), BOTH_READ_ONLY);
    EXPECT_STREQ(message_text, "save failed  read only");
    expect_old_files();
    EXPECT_EQ(mode_of(SAVE_FILE_NAME) & 07777, 0444u);
    EXPECT_EQ(mode_of(OBJECTS_TEMP), 0u);
    EXPECT_EQ(mode_of(ROOM_TEMP), 0u);

    // As a user who is not root; the files stay root's when root runs this.
    bool root = geteuid() == 0;
    ASSERT_EQ(chmod(SAVE_FILE_NAME, root ? 0644 : 0444), 0);
    ASSERT_EQ(chmod(ROOM_FILE, root ? 0644 : 0444), 0);
    std::string why;
    int result = run_unprivileged(
        [] {
            key_pressed(SDLK_F6);
            return strcmp(message_text, "game saved") == 0 ? 1 : 0;
        },
        dir.path() + "/child.err", &why);
    if (result < 0)
        GTEST_SKIP() << "no unprivileged run: " << why;
    EXPECT_EQ(result, 0) << "the unprivileged save went through";
    EXPECT_EQ(read_file(dir.path() + "/child.err"), BOTH_READ_ONLY);
    expect_old_files();
}

// Saves that have become links to nothing (a disk not mounted now) are the
// player's to mend: F6 fails with its usual lines and leaves both links.
TEST_F(SafeSaveTest, ALinkToNothingIsNeverReplaced)
{
    for (const char *file : {SAVE_FILE_NAME, ROOM_FILE}) {
        ASSERT_EQ(unlink(file), 0);
        ASSERT_EQ(symlink("/nonexistent/disk", file), 0);
    }
    EXPECT_EQ(press_f6(), BOTH_FAILED);
    EXPECT_STREQ(message_text, "save failed  not a file");
    EXPECT_TRUE(S_ISLNK(mode_of(SAVE_FILE_NAME)));
    EXPECT_TRUE(S_ISLNK(mode_of(ROOM_FILE)));
}

}  // namespace
