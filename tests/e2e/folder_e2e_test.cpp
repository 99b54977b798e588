// What the real binary writes in its folder and beside it: one game per
// folder; --record and --frame-times write a file of their own kind only,
// never one of the folder's own files, never through a link or into a pipe;
// a pipe as settings.txt neither stops the game nor is replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/demo_file.h"
#include "e2e/harness.h"

namespace {

namespace fs = std::filesystem;

using E2eFolder = E2eTest;

std::string real_path(const std::string &p)
{
    char buffer[PATH_MAX];
    return realpath(p.c_str(), buffer) != nullptr ? buffer : p;
}

// Runs a second game in the test's folder, beside the one launch() started;
// its exit code, and its standard output and error together in out.
int run_beside(E2eTest &t, const std::vector<std::string> &args, std::string &out)
{
    std::string command = "cd '" + t.dir + "' && exec '" + QUARNEL_BINARY + "'";
    for (const std::string &a : args)
        command += " '" + a + "'";
    return t.run_tool({"sh", "-c", command + " 2>&1"}, &out, 60000);
}

// Every entry under dir with its type, size and time: equal listings mean
// nothing was made, removed or written.
std::vector<std::string> listing(const std::string &dir)
{
    std::vector<std::string> entries;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir)) {
        struct stat st;
        lstat(e.path().c_str(), &st);
        entries.push_back(e.path().string() + " " + std::to_string(st.st_mode) + " " +
                          std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                          std::to_string(st.st_mtim.tv_nsec));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

mode_t kind_of(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

TEST_F(E2eFolder, ASecondGameInTheFolderIsRefusedUntilTheFirstEnds)
{
    launch();
    ASSERT_TRUE(wait_for_window());
    const std::string refusal =
        "quarnel: another game is already playing in " + real_path(dir) + " (one game per folder)\n";
    std::vector<std::string> before = listing(dir);
    std::string out;
    EXPECT_EQ(run_beside(*this, {}, out), 1);
    EXPECT_EQ(out, refusal);
    EXPECT_EQ(run_beside(*this, {"--record", "game.demo"}, out), 1);
    EXPECT_EQ(out, refusal);
    EXPECT_EQ(listing(dir), before) << "a refused game wrote in the folder";

    // A demo played back writes nothing and may run beside a game: this one
    // gets as far as reading its demo.
    EXPECT_EQ(run_beside(*this, {"--timedemo", "missing.demo"}, out), 2);
    EXPECT_EQ(out.find("another game"), std::string::npos) << out;
    EXPECT_NE(out.find("missing.demo: "), std::string::npos) << out;

    // However the first game ends, its lock goes with it.
    kill_game();
    launch();
    ASSERT_TRUE(wait_for_window());
    close_window();
    EXPECT_EQ(wait_for_exit(), 0) << stderr_text();
}

TEST_F(E2eFolder, RecordAndFrameTimesRefuseWhatIsNotTheirsWithOneLine)
{
    write_file("objects.bin", std::string(86272, '\x01'));
    write_file("settings.txt", "mute = 1\n");
    write_file("notes.txt", "my notes\n");
    write_file("notes.csv", "not, frame, times\n");
    write_file("old.demo", std::string(DEMO_MAGIC) + "an older demo");
    ASSERT_EQ(symlink("old.demo", path("link.demo").c_str()), 0);
    ASSERT_EQ(symlink(".", path("here").c_str()), 0);
    ASSERT_EQ(mkfifo(path("pipe.demo").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(path("pipe.csv").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(path("blocked.demo.tmp").c_str(), 0644), 0);

    write_file("kept.demo", std::string(DEMO_MAGIC) + "a demo kept read-only");
    ASSERT_EQ(chmod(path("kept.demo").c_str(), 0444), 0);
    std::string dots;  // a path longer than the writer takes, in a folder that is there
    while (dots.size() < 520)
        dots += "./";
    const std::string long_name(250, 'n');  // its temporary name is too long for the folder

    struct Case {
        const char *option;
        std::string target;
        const char *why;
        const char *frame_times = nullptr;  // given before, with --frame-hashes
    } cases[] = {
        {"--record", "objects.bin", "it is the game's objects.bin"},
        {"--record", "here/settings.txt", "it is the game's settings.txt"},  // the folder by another name
        {"--record", "maps/room0_0.bin", "it is in the game's maps/ folder"},
        {"--record", "here/res/new.demo", "it is in the game's res/ folder"},
        {"--record", "notes.txt", "it exists and is not a demo"},
        {"--record", "link.demo", "it is a symbolic link, not a demo"},
        {"--record", "pipe.demo", "it is a named pipe, not a demo"},
        {"--record", "maps", "it is a folder, not a demo"},
        {"--record", "blocked.demo", "blocked.demo.tmp is a named pipe in the way"},
        {"--record", "kept.demo", "it is read-only"},
        {"--record", "objects.bin.tmp", "it is the game's objects.bin.tmp"},  // the next save's own name
        {"--record", "here/settings.txt.tmp", "it is the game's settings.txt.tmp"},
        {"--record", dots + "game.demo", "its path is too long (at most 507 bytes)"},
        {"--record", long_name + ".demo", "its name is too long (at most 251 bytes)"},
        {"--frame-times", "objects.bin", "it is the game's objects.bin"},
        {"--frame-times", "maps/times.csv", "it is in the game's maps/ folder"},
        {"--frame-times", "notes.csv", "it exists and is not a frame-times file"},
        {"--frame-times", "pipe.csv", "it is a named pipe, not a frame-times file"},
        {"--frame-hashes", "here/out.csv", "--frame-times names the same file", "out.csv"},
    };
    std::vector<std::string> before = listing(dir);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.target);
        if (std::string(c.option) == "--record")
            launch({c.option, c.target});
        else if (c.frame_times != nullptr)
            launch({"--timedemo", "old.demo", "--frame-times", c.frame_times, c.option, c.target});
        else
            launch({"--timedemo", "old.demo", c.option, c.target});
        ASSERT_EQ(wait_for_exit(), 2);
        EXPECT_EQ(stderr_text(), std::string("quarnel: ") + c.option + " " + c.target + ": " + c.why +
                                     "; not writing there\n");
        EXPECT_EQ(stdout_text(), "") << "the game started";
        EXPECT_EQ(listing(dir), before);
    }
}

TEST_F(E2eFolder, RecordingAndFrameTimesReplaceTheirOwnKindAndNeverFollowALink)
{
    // Killed while recording: nothing is left, not even an empty file.
    launch({"--record", "game.demo"});
    ASSERT_TRUE(wait_for_window());
    pause_ms(500);
    kill_game();
    EXPECT_FALSE(exists("game.demo"));
    EXPECT_FALSE(exists("game.demo.tmp"));

    // An older demo is replaced; a link at the temporary name is removed,
    // never written through.
    const std::string outside = real_path(dir + "/..") + "/outside.txt";
    write_file("../outside.txt", "not the game's");
    write_file("game.demo", std::string(DEMO_MAGIC) + "an older demo");
    ASSERT_EQ(symlink(outside.c_str(), path("game.demo.tmp").c_str()), 0);
    launch({"--record", "game.demo"});
    ASSERT_TRUE(wait_for_window());
    pause_ms(500);
    close_window();
    ASSERT_EQ(wait_for_exit(), 0) << stderr_text();
    Demo demo;
    ASSERT_EQ(read_demo(path("game.demo").c_str(), demo), 0);
    EXPECT_EQ(kind_of(path("game.demo")), (mode_t)S_IFREG);
    EXPECT_FALSE(exists("game.demo.tmp"));
    EXPECT_EQ(read_file("../outside.txt"), "not the game's");

    // Its frame times, over older ones, a link at their temporary name.
    write_file("times.csv", std::string(FRAME_TIMES_HEADER) + "older times\n");
    ASSERT_EQ(symlink(outside.c_str(), path("times.csv.tmp").c_str()), 0);
    launch({"--timedemo", "game.demo", "--frame-times", "times.csv"});
    ASSERT_EQ(wait_for_exit(), 0) << stderr_text();
    std::string csv = read_file("times.csv");
    EXPECT_EQ(csv.rfind(FRAME_TIMES_HEADER, 0), 0u);
    EXPECT_EQ((size_t)std::count(csv.begin(), csv.end(), '\n'), demo.frames() + 1);
    EXPECT_EQ(kind_of(path("times.csv")), (mode_t)S_IFREG);
    EXPECT_FALSE(exists("times.csv.tmp"));
    EXPECT_EQ(read_file("../outside.txt"), "not the game's");
}

// Whatever ends a recorded game, its recording is written or one line says
// why not. A game that stops on an error keeps its frames up to the stop,
// and its replay stops there the same way.
TEST_F(E2eFolder, ARecordingIsKeptWhateverEndsTheGame)
{
    remove_file("maps/room0_0.bin");
    launch({"--record", "game.demo"});
    ASSERT_TRUE(wait_for_window());
    tap("Left");  // "new game", whose first room is missing
    pause_ms(500);
    tap("Return");
    ASSERT_EQ(wait_for_exit(), 1);
    EXPECT_EQ(stderr_text(), "Failed to load map: maps/room0_0.bin\n");
    EXPECT_NE(stdout_text().find("\ndemo recorded: "), std::string::npos) << stdout_text();
    Demo demo;
    ASSERT_EQ(read_demo(path("game.demo").c_str(), demo), 0);
    EXPECT_GT(demo.frames(), 0u);

    launch({"--timedemo", "game.demo"});
    EXPECT_EQ(wait_for_exit(), 1);
    EXPECT_EQ(stderr_text(), "Failed to load map: maps/room0_0.bin\n");
    EXPECT_EQ(stdout_text().find("demo desync"), std::string::npos) << stdout_text();

    // A game that never started has nothing to keep, and says so.
    remove_file("res/spark.png");
    launch({"--record", "second.demo"});
    EXPECT_EQ(wait_for_exit(), 1);
    std::string err = stderr_text();
    EXPECT_EQ(err.substr(err.find('\n') + 1), "second.demo: no demo recorded: the game did not start\n") << err;
    EXPECT_FALSE(exists("second.demo"));
}

// A pipe as settings.txt is neither waited on nor replaced: the game starts
// with the defaults, and a setting changed in play is not saved, with one
// line, the pipe left as it was.
TEST_F(E2eFolder, APipeAsSettingsIsNeitherWaitedOnNorReplaced)
{
    ASSERT_EQ(mkfifo(path("settings.txt").c_str(), 0644), 0);
    launch();
    ASSERT_TRUE(wait_for_window());
    tap("m");
    pause_ms(300);
    close_window();
    ASSERT_EQ(wait_for_exit(), 0) << stderr_text();
    std::string err = stderr_text();
    EXPECT_EQ(err.rfind("settings.txt", 0), 0u) << "the reading says nothing: " << err;
    EXPECT_NE(err.find("\nsettings.txt is not a plain file; not saved\n"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(kind_of(path("settings.txt")), (mode_t)S_IFIFO);
    EXPECT_FALSE(exists("settings.txt.tmp"));
}

}  // namespace
