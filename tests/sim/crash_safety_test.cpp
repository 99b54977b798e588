// Saves that survive the process dying in the middle of them, and a disk
// that fills up: objects.bin and the room files are always either the whole
// old content or the whole new one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "../../fuzz/world_checks.h"
#include "game/build_world.h"
#include "core/world.h"
#include "objects/default_world.h"
#include "sim/sim_fixture.h"

namespace {

const int KILLS = 200;

long long now_us(void)
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

// Two states of a running game that save differently: the player stands
// elsewhere and the room's floor is another tile.
void set_state(int which)
{
    player.x = which == 0 ? 100.0f : 200.0f;
    memset(current_room.ground, which == 0 ? 1 : 2, sizeof current_room.ground);
}

void save_both(void)
{
    save_game();
    save_room();
}

const char *const ROOM_FILE = "maps/room0_0.bin";
const char *const OBJECTS_TEMP = "objects.bin.tmp";
const char *const ROOM_TEMP = "maps/room0_0.bin.tmp";

class CrashSafetyTest : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        build_default_objects();
        build_world();
        clear_room(current_room, 0, 0);
        game_started = true;
    }
};

// A child saves both files over and over, alternating two contents; it is
// killed at a random moment, 200 times. Every time, each file is whole: the
// old content or the new one, never a mix, a stub or nothing.
TEST_F(CrashSafetyTest, KilledWhileSavingLeavesTheOldOrTheNewFile)
{
    std::string objects_of[2], room_of_state[2];
    for (int which = 1; which >= 0; which--) {
        set_state(which);
        save_both();
        objects_of[which] = read_file(SAVE_FILE_NAME);
        room_of_state[which] = read_file(ROOM_FILE);
    }
    ASSERT_NE(objects_of[0], objects_of[1]);
    ASSERT_NE(room_of_state[0], room_of_state[1]);
    ASSERT_EQ(objects_of[0].size(), DEFAULT_WORLD_RECORDS * OBJECT_RECORD_SIZE);

    // How long one round of both saves takes here: the kills are spread
    // over a few rounds after the child starts.
    long long start = now_us();
    const int rounds = 10;
    for (int i = 0; i < rounds; i++) {
        set_state(i % 2);
        save_both();
    }
    long long round_us = (now_us() - start) / rounds + 1;

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long long> delay(0, 4 * round_us + 2000);
    int killed_mid_save = 0;
    for (int k = 0; k < KILLS; k++) {
        pid_t child = fork();
        ASSERT_GE(child, 0) << strerror(errno);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (int i = 0; i < 1000000; i++) {
                set_state(i % 2);
                save_both();
            }
            _exit(0);
        }
        long long wait_us = delay(rng);
        usleep((useconds_t)wait_us);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        std::string objects_now = read_file(SAVE_FILE_NAME);
        std::string room_now = read_file(ROOM_FILE);
        ASSERT_TRUE(objects_now == objects_of[0] || objects_now == objects_of[1])
            << "kill " << k << " after " << wait_us << " us left objects.bin of "
            << objects_now.size() << " bytes, neither the old nor the new save";
        ASSERT_TRUE(room_now == room_of_state[0] || room_now == room_of_state[1])
            << "kill " << k << " after " << wait_us << " us left the room file of "
            << room_now.size() << " bytes, neither the old nor the new room";
        if (file_exists(OBJECTS_TEMP) || file_exists(ROOM_TEMP))
            killed_mid_save++;
        // A temporary file left by the kill is the only trace; it is
        // overwritten by the next save, and must never be taken for a save.
        unlink(OBJECTS_TEMP);
        unlink(ROOM_TEMP);
    }
    // Proof that the kills landed inside saves, not only between them.
    EXPECT_GT(killed_mid_save, 0);
    RecordProperty("kills", KILLS);
    RecordProperty("kills_during_a_save", killed_mid_save);
    printf("%d kills, %d of them while a temporary file was open (one round of saves: %lld us)\n",
           KILLS, killed_mid_save, round_us);

    // And the game loads what the last kill left.
    clear_world();
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_objects(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(objects.size(), DEFAULT_WORLD_RECORDS);
}

// A file system of its own, 512 KiB, mounted over a directory for the life of
// the test (root on Linux); or, where mounting is refused, a limit on the
// size of the files this process writes, which fails the saves' writes the
// same way (with "file too large" instead of "no space left").
class FullDisk {
public:
    explicit FullDisk(const std::string &dir) : dir_(dir)
    {
        mkdir(dir_.c_str(), 0755);
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=512k") == 0;
        if (mounted_)
            mount_error_ = 0;
        else
            mount_error_ = errno;
    }
    ~FullDisk()
    {
        free_space();
        if (mounted_)
            umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    int mount_error() const { return mount_error_; }

    // Takes every free block (the files already there keep theirs).
    void fill()
    {
        if (!mounted_) {
            // Smaller than a room: every save's write fails. SIGXFSZ would
            // end the process; ignored, the write fails with EFBIG.
            old_sigxfsz_ = signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit_), 0);
            rlimit small = old_limit_;
            small.rlim_cur = 512;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            limited_ = true;
            return;
        }
        int fd = open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        char block[4096];
        memset(block, 0x5a, sizeof block);
        ssize_t n;
        while ((n = write(fd, block, sizeof block)) > 0) {
        }
        int err = errno;
        close(fd);
        ASSERT_EQ(n, -1);
        ASSERT_EQ(err, ENOSPC);
    }
    void free_space()
    {
        unlink((dir_ + "/filler").c_str());
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &old_limit_);
            signal(SIGXFSZ, old_sigxfsz_);
            limited_ = false;
        }
    }

private:
    std::string dir_;
    bool mounted_ = false;
    int mount_error_ = 0;
    bool limited_ = false;
    rlimit old_limit_ = rlimit();
    sighandler_t old_sigxfsz_ = SIG_DFL;
};

// F6 on a full disk: both saves fail with their lines, the message line
// says the save failed and why (in the letters its font has), the old
// files are whole and no temporary file is left. Once there is room again the same F6 saves and says "game saved".
TEST_F(CrashSafetyTest, FullDiskKeepsTheOldSaveAndSaysSo)
{
    FullDisk disk(dir.path() + "/full");
    if (!disk.mounted())
        printf("mounting a small file system failed (%s): limiting the file size instead\n",
               strerror(disk.mount_error()));
    ASSERT_EQ(chdir("full"), 0);
    ASSERT_EQ(mkdir("maps", 0755), 0);

    // The old save: what F6 wrote a moment ago.
    set_state(0);
    save_both();
    std::string old_objects = read_file(SAVE_FILE_NAME);
    std::string old_room = read_file(ROOM_FILE);
    ASSERT_EQ(old_objects.size(), DEFAULT_WORLD_RECORDS * OBJECT_RECORD_SIZE);
    std::string list_before((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE);
    message_timer = 0.0f;
    message_text[0] = '\0';

    disk.fill();
    set_state(1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    key_pressed(SDLK_F6);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Failed to save map.\n"
              "Failed to write to file objects.bin (savegame)\n");
    EXPECT_EQ(out, "");
    const std::string said = disk.mounted() ? "save failed  disk full" : "save failed  too large";
    EXPECT_EQ(message_text, said);
    EXPECT_EQ(message_timer, MESSAGE_SECONDS);
    EXPECT_EQ(read_file(SAVE_FILE_NAME), old_objects);
    EXPECT_EQ(read_file(ROOM_FILE), old_room);
    EXPECT_FALSE(file_exists(OBJECTS_TEMP));
    EXPECT_FALSE(file_exists(ROOM_TEMP));
    EXPECT_EQ(std::string((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE),
              list_before);
    // The game's save alone tells its own failure.
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_game(), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message_text, said);

    // Space again: the very same F6 now saves both.
    disk.free_space();
    testing::internal::CaptureStderr();
    key_pressed(SDLK_F6);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(message_text, "game saved");
    EXPECT_NE(read_file(SAVE_FILE_NAME), old_objects);
    EXPECT_EQ(read_file(ROOM_FILE), std::string((const char *)&current_room, sizeof current_room));

    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

}  // namespace
