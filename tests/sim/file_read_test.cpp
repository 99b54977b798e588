// The one reader of files: whatever lies under a name, it answers at once,
// with the bytes of a regular file or the reason there are none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/file_read.h"
#include "core/memory_files.h"
#include "sim/sim_fixture.h"

namespace {

const size_t LIMIT = 1024;

class FileRead : public SimFileTest {
protected:
    void TearDown() override { stop_files_in_memory(); }
};

std::string read_as_string(const char *path, int &failure)
{
    std::vector<unsigned char> bytes;
    failure = read_whole_file(path, LIMIT, bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(FileRead, ReadsRegularFilesWholeAndNamesWhyItReadsNothingElse)
{
    struct Case {
        const char *what;
        std::function<int(const char *)> make;
        int failure;
        std::string bytes;  // what is read: all or nothing
        std::string text;
    } cases[] = {
        {"a file", [](const char *n) { return write_file(n, "room"), 0; }, 0, "room", ""},
        {"an empty file", [](const char *n) { return write_file(n, ""), 0; }, 0, "", ""},
        {"a file of the most bytes",
         [](const char *n) { return write_file(n, std::string(LIMIT, 'a')), 0; }, 0,
         std::string(LIMIT, 'a'), ""},
        {"one byte more",
         [](const char *n) { return write_file(n, std::string(LIMIT + 1, 'a')), 0; },
         READ_TOO_LARGE, "", "larger than 1 KiB"},
        {"nothing", [](const char *) { return 0; }, ENOENT, "", "No such file or directory"},
        {"a directory", [](const char *n) { return mkdir(n, 0755); }, READ_NOT_REGULAR, "",
         "not a regular file"},
        // Opening a pipe with no writer for reading would wait for one forever.
        {"a named pipe", [](const char *n) { return mkfifo(n, 0644); }, READ_NOT_REGULAR, "",
         "not a regular file"},
        {"a link to an endless device", [](const char *n) { return symlink("/dev/zero", n); },
         READ_NOT_REGULAR, "", "not a regular file"},
        {"a link to itself", [](const char *n) { return symlink(n, n); }, ELOOP, "",
         "Too many levels of symbolic links"},
    };
    alarm(30);  // a hang ends the test program instead of stalling it
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "file" + std::to_string(number++);
        ASSERT_EQ(c.make(name.c_str()), 0) << strerror(errno);
        int failure = 1;
        EXPECT_EQ(read_as_string(name.c_str(), failure), c.bytes);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(failure == 0 ? "" : read_failure_text(failure, LIMIT), c.text);
    }
    alarm(0);
}

// Root reads any file: a user who is not root meets the file's mode.
TEST_F(FileRead, AFileThePlayerMayNotReadIsPermissionDenied)
{
    write_file("locked", "secret");
    ASSERT_EQ(chmod("locked", 0), 0);
    std::string why;
    int failure = run_unprivileged(
        [] {
            int f = 0;
            std::string bytes = read_as_string("locked", f);
            return bytes.empty() ? f : 0;
        },
        dir.path() + "/child.err", &why);
    if (failure < 0)
        GTEST_SKIP() << "no unprivileged run: " << why;
    EXPECT_EQ(failure, EACCES);
    EXPECT_EQ(read_failure_text(failure, LIMIT), "Permission denied");
}

// While a demo keeps files in memory, their kept bytes are what is read,
// held to the same limit.
TEST_F(FileRead, AFileKeptInMemoryIsReadBeforeTheOneOnDisk)
{
    write_file("objects.bin", "on disk");
    start_files_in_memory({}, [](const std::string &) { return false; });
    ASSERT_EQ(keep_file("objects.bin", "kept", 4), 0);
    ASSERT_EQ(keep_file("maps/room0_0.bin", std::string(LIMIT + 1, 'k').data(), LIMIT + 1), 0);
    int failure = 1;
    EXPECT_EQ(read_as_string("objects.bin", failure), "kept");
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(read_as_string("maps/room0_0.bin", failure), "");
    EXPECT_EQ(failure, READ_TOO_LARGE);

    stop_files_in_memory();
    EXPECT_EQ(read_as_string("objects.bin", failure), "on disk");
}

}  // namespace
