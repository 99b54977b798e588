// The launcher (packaging/quarnel.sh) makes and fills the player's own
// folder and starts the game there. Here it starts a stand-in that notes
// the folder it was started in, from an installation of a few small files.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

std::string shell_quoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct LauncherRun {
    int code = -1;
    std::string out, err;
    std::string started_in;  // empty when the game was not started
};

class E2eLauncher : public E2eTest {
public:
    void SetUp() override
    {
        E2eTest::SetUp();
        for (const char *d : {"share", "share/res", "share/maps", "home", "outside"})
            mkdir(path(d).c_str(), 0755);
        write_file("share/res/a.png", "picture a");
        write_file("share/res/b.wav", "sound b");
        write_file("share/maps/room0_0.bin", "room 0 0");
        write_file("share/maps/room1_0.bin", "room 1 0");
        // The game takes the folder's lock as it starts: the launcher must
        // have let go of it by then.
        // The launcher's lines show names through the game's --escape.
        write_file("stand-in", "#!/bin/sh\n"
                               "case $1 in --escape) exec " + shell_quoted(QUARNEL_BINARY) + " \"$@\";; esac\n"
                               "pwd > \"$STAND_IN_LOG\"\n"
                               "flock -n . true || echo 'the launcher kept the lock' >&2\n");
        chmod(path("stand-in").c_str(), 0755);
    }

    // Runs the launcher (or another script of the repository) from dir with
    // a clean environment: PATH, HOME, the installation, this test's
    // display, then the given variables ("NAME=value"; "NAME=" unsets NAME).
    // The command: the shell, the script's path in the repository, its
    // arguments.
    LauncherRun launch_with(const std::vector<std::string> &vars = {},
                            const std::vector<std::string> &command = {"sh", "packaging/quarnel.sh"})
    {
        std::vector<std::string> env = {"PATH=" + std::string(getenv("PATH")),
                                         "HOME=" + path("home"),
                                         "DISPLAY=" + display,
                                         "QUARNEL_BINARY=" + path("stand-in"),
                                         "QUARNEL_DATA=" + path("share"),
                                         "STAND_IN_LOG=" + path("stand-in.log")};
        for (const std::string &v : vars) {
            std::string name = v.substr(0, v.find('=') + 1);
            for (size_t i = 0; i < env.size(); i++)
                if (env[i].rfind(name, 0) == 0)
                    env.erase(env.begin() + (long)i--);
            if (v.size() > name.size())
                env.push_back(v);
        }
        std::string cmd = "cd " + shell_quoted(dir) + " && env -i";
        for (const std::string &e : env)
            cmd += " " + shell_quoted(e);
        cmd += " timeout 60 " + command[0] + " " + shell_quoted(std::string(QUARNEL_SOURCE_DIR) + "/" + command[1]);
        for (size_t i = 2; i < command.size(); i++)
            cmd += " " + shell_quoted(command[i]);
        cmd += " 2>" + shell_quoted(path("launcher.err")) + " >" + shell_quoted(path("launcher.out"));
        unlink(path("stand-in.log").c_str());
        LauncherRun run;
        int status = system(cmd.c_str());
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = read_file("launcher.out");
        run.err = read_file("launcher.err");
        if (exists("stand-in.log")) {
            run.started_in = read_file("stand-in.log");
            run.started_in.pop_back();  // the newline
        }
        return run;
    }

    std::string play_dir() { return path("home/.local/share/quarnel"); }
};

std::string real_path(const std::string &p)
{
    char buffer[PATH_MAX];
    return realpath(p.c_str(), buffer) != nullptr ? buffer : p;
}

mode_t kind_of(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Links the player (or anyone) put in the folder are replaced where the
// launcher writes, never written through; a room name that is a link to
// nothing is left alone with one line, and the game still starts.
TEST_F(E2eLauncher, LinksInThePlayersFolderAreReplacedOrLeftNeverFollowed)
{
    LauncherRun first = launch_with();
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(first.started_in, play_dir());
    std::string play = play_dir();

    write_file("outside/victim", "not a picture");
    ASSERT_EQ(unlink((play + "/res/a.png").c_str()), 0);
    ASSERT_EQ(symlink(path("outside/victim").c_str(), (play + "/res/a.png").c_str()), 0);
    ASSERT_EQ(unlink((play + "/res/b.wav").c_str()), 0);
    ASSERT_EQ(mkfifo((play + "/res/b.wav").c_str(), 0644), 0);  // cp would wait on it
    ASSERT_EQ(unlink((play + "/maps/room1_0.bin").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (play + "/maps/room1_0.bin").c_str()), 0);

    LauncherRun again = launch_with();
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.err, "quarnel: maps/room1_0.bin is a link to nothing; left as it is\n");
    EXPECT_EQ(again.started_in, play);
    EXPECT_EQ(read_file("outside/victim"), "not a picture");
    EXPECT_EQ(kind_of(play + "/res/a.png"), (mode_t)S_IFREG);
    EXPECT_EQ(kind_of(play + "/res/b.wav"), (mode_t)S_IFREG);
    EXPECT_EQ(read_file("home/.local/share/quarnel/res/a.png"), "picture a");
    EXPECT_EQ(kind_of(play + "/maps/room1_0.bin"), (mode_t)S_IFLNK);

    // res/ itself a link to a folder elsewhere: replaced by a folder.
    ASSERT_EQ(system(("rm -rf " + shell_quoted(play + "/res")).c_str()), 0);
    ASSERT_EQ(symlink(path("outside").c_str(), (play + "/res").c_str()), 0);
    LauncherRun linked = launch_with();
    EXPECT_EQ(linked.code, 0) << linked.err;
    EXPECT_EQ(kind_of(play + "/res"), (mode_t)S_IFDIR);
    EXPECT_FALSE(exists("outside/a.png"));
    EXPECT_EQ(read_file("home/.local/share/quarnel/res/b.wav"), "sound b");
}

// XDG_DATA_HOME counts only as an absolute path; a relative one is ignored
// as the XDG rules say, and nothing is made relative to where it started.
TEST_F(E2eLauncher, OnlyAnAbsoluteXdgDataHomeIsUsed)
{
    LauncherRun relative = launch_with({"XDG_DATA_HOME=relative/data"});
    EXPECT_EQ(relative.code, 0) << relative.err;
    EXPECT_EQ(relative.started_in, play_dir());
    EXPECT_FALSE(exists("relative"));

    LauncherRun absolute = launch_with({"XDG_DATA_HOME=" + path("xdg")});
    EXPECT_EQ(absolute.code, 0) << absolute.err;
    EXPECT_EQ(absolute.started_in, path("xdg/quarnel"));

    // scripts/run.sh leaves the choice to the launcher (its --help says
    // where it would play, without building anything).
    LauncherRun run_sh = launch_with({"XDG_DATA_HOME=relative/data"}, {"bash", "scripts/run.sh", "--help"});
    EXPECT_EQ(run_sh.code, 0) << run_sh.err;
    EXPECT_NE(run_sh.out.find("Plays in " + play_dir() + " "), std::string::npos) << run_sh.out;
    EXPECT_FALSE(exists("relative"));
}

// While a game plays in the folder the launcher changes nothing there and
// says so in the game's own line; once it has ended, the launcher goes on.
TEST_F(E2eLauncher, AGamePlayingInTheFolderStopsTheLauncherBeforeItChangesAnything)
{
    LauncherRun first = launch_with();
    ASSERT_EQ(first.code, 0) << first.err;
    std::string play = play_dir();
    write_file("home/.local/share/quarnel/res/a.png", "the player's own");
    int game = open(play.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(game, 0);
    ASSERT_EQ(flock(game, LOCK_EX | LOCK_NB), 0);

    LauncherRun beside = launch_with();
    EXPECT_EQ(beside.code, 1);
    EXPECT_EQ(beside.err,
              "quarnel: another game is already playing in " + real_path(play) + " (one game per folder)\n");
    EXPECT_EQ(beside.started_in, "");
    EXPECT_EQ(read_file("home/.local/share/quarnel/res/a.png"), "the player's own");

    close(game);
    LauncherRun after = launch_with();
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_EQ(after.err, "");
    EXPECT_EQ(read_file("home/.local/share/quarnel/res/a.png"), "picture a");
}

// A link to nothing as res/ is replaced (res/ is the launcher's); as the
// play folder or maps/ it may name the player's disk, not mounted now, and
// is left with one line, as is a folder where a picture belongs.
TEST_F(E2eLauncher, LinksToNothingAndFoldersInTheWayAreReplacedOrNamed)
{
    ASSERT_EQ(launch_with().code, 0);
    std::string play = play_dir();
    struct Case {
        const char *what;
        std::string link;  // made a link to "nowhere" (or a folder, below)
        std::vector<std::string> vars;
        std::string line;  // "" when the game starts
    } cases[] = {
        {"res/", play + "/res", {}, ""},
        {"maps/", play + "/maps", {},
         "quarnel: " + play + "/maps is a link to nowhere, which is not there; left as it is\n"},
        {"the play folder", path("linked-play"), {"QUARNEL_DIR=" + path("linked-play")},
         "quarnel: " + path("linked-play") + " is a link to nowhere, which is not there; left as it is\n"},
        {"a folder as a picture", play + "/res/a.png", {},
         "quarnel: " + play + "/res/a.png is a folder where the game's file belongs; move it away to play\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string moved = c.link + ".kept";
        rename(c.link.c_str(), moved.c_str());
        if (std::string(c.what) == "a folder as a picture") {
            ASSERT_EQ(mkdir(c.link.c_str(), 0755), 0);
            write_file("home/.local/share/quarnel/res/a.png/mine", "the player's");
        } else {
            ASSERT_EQ(symlink("nowhere", c.link.c_str()), 0);
        }
        LauncherRun run = launch_with(c.vars);
        EXPECT_EQ(run.err, c.line);
        if (c.line.empty()) {
            EXPECT_EQ(run.code, 0);
            EXPECT_EQ(run.started_in, play);
            EXPECT_EQ(kind_of(c.link), (mode_t)S_IFDIR);
        } else {
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.started_in, "");
            EXPECT_NE(kind_of(c.link), 0u) << "removed";
        }
        ASSERT_EQ(system(("rm -rf " + shell_quoted(c.link)).c_str()), 0);
        rename(moved.c_str(), c.link.c_str());
    }
}

// Every failure before the game starts is one line of ours or of the tool
// that failed, never two, and the game is not started.
TEST_F(E2eLauncher, EachFailureIsToldOnceAndTheGameNotStarted)
{
    write_file("a-file", "");
    DisplayWithoutAServer held;
    const std::string &nowhere = held.name();
    struct Case {
        const char *what;
        std::vector<std::string> vars;
        std::string line;  // the whole line, or its start when it ends in ": "
    } cases[] = {
        {"a folder that cannot be made", {"QUARNEL_DIR=" + path("a-file/play")}, "mkdir: "},
        {"a display that does not answer", {"DISPLAY=" + nowhere},
         "quarnel: the display " + nowhere + " does not answer; the game needs a graphical session"},
        {"no display", {"DISPLAY="},
         "quarnel: no DISPLAY is set; the game needs a graphical session"},
        {"no folder to play in", {"HOME=", "XDG_DATA_HOME=relative"},
         "quarnel: neither HOME nor an absolute XDG_DATA_HOME is set; no folder to play in"},
    };
    // The launcher asks xdpyinfo (x11-utils, which the set-up installs).
    bool can_ask_the_display = system("command -v xdpyinfo >/dev/null 2>&1") == 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.vars[0].rfind("DISPLAY=:", 0) == 0 && !can_ask_the_display) {
            printf("skipped \"%s\": no xdpyinfo on PATH\n", c.what);
            continue;
        }
        LauncherRun run = launch_with(c.vars);
        EXPECT_NE(run.code, 0);
        EXPECT_EQ(run.started_in, "");
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "expected one line:\n" << run.err;
        if (c.line.size() >= 2 && c.line.compare(c.line.size() - 2, 2, ": ") == 0)
            EXPECT_EQ(run.err.rfind(c.line, 0), 0u) << run.err;
        else
            EXPECT_EQ(run.err, c.line + "\n");
    }
}

// A folder's name is a folder there, however it looks: "-" and "-x" are
// folders where the launcher started, never the previous folder or an
// option; an empty --dir is refused rather than read as the default; and
// a name with control characters is made and played in, and shown escaped.
TEST_F(E2eLauncher, FolderNamesAreFoldersAndAreShownEscaped)
{
    const std::string odd = "odd\x1b]0;x\x07\xe2\x80\xae";
    const std::string odd_shown = "odd\\x1b]0;x\\x07\\xe2\\x80\\xae";
    ASSERT_EQ(symlink("nowhere\x1b[2J", path("gone" + odd).c_str()), 0);
    const std::string game_folder = "QUARNEL_BUILD_DIR=" + std::string(QUARNEL_BINARY).substr(
                                                               0, std::string(QUARNEL_BINARY).rfind('/'));
    struct Case {
        const char *what;
        std::vector<std::string> vars, command;
        int code;
        std::string started_in, err;  // err: its first line
    } cases[] = {
        {"-", {"QUARNEL_DIR=-"}, {}, 0, path("-"), ""},
        {"-x", {"QUARNEL_DIR=-x"}, {}, 0, path("-x"), ""},
        {"empty, to the launcher: the default", {"QUARNEL_DIR="}, {}, 0, play_dir(), ""},
        {"empty, to run.sh", {}, {"bash", "scripts/run.sh", "--dir", ""}, 2, "",
         "run.sh: --dir needs a folder, not an empty name"},
        {"with control characters", {"QUARNEL_DIR=" + odd}, {}, 0, path(odd), ""},
        {"a link to nothing, with control characters", {"QUARNEL_DIR=gone" + odd}, {}, 1, "",
         "quarnel: " + path("gone" + odd_shown) + " is a link to nowhere\\x1b[2J, which is not there; left as it is"},
        {"an argument of run.sh with control characters", {game_folder}, {"bash", "scripts/run.sh", odd}, 2, "",
         "run.sh: unknown argument '" + odd_shown + "'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LauncherRun run = c.command.empty() ? launch_with(c.vars) : launch_with(c.vars, c.command);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(run.started_in, c.started_in);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
    }
}

}  // namespace
