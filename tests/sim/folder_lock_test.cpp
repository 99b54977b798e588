// One game per folder, whatever state the folder is in: the lock is the
// folder's own, kept by the game's open descriptor, and a folder that
// cannot be locked is played only when the game could write nothing there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/folder_lock.h"
#include "sim/sim_fixture.h"

namespace {

class FolderLock : public SimFileTest {};

// How the two games of a row fared.
enum Outcome { SECOND_REFUSED, FIRST_REFUSED, BOTH_PLAY };

TEST_F(FolderLock, EachStateOfTheFolderGivesOneGameOrARefusal)
{
    char buffer[PATH_MAX];
    const std::string folder = realpath(".", buffer);
    const std::string another = "quarnel: another game is already playing in " + folder + " (one game per folder)\n";
    struct Case {
        const char *what;
        mode_t folder_mode, maps_mode;
        bool lock_file;  // an older game's .quarnel.lock, which nobody may open
        std::function<void()> during_play;
        Outcome outcome;
        std::string line;
    } cases[] = {
        {"a folder of the player's", 0755, 0755, false, [] {}, SECOND_REFUSED, another},
        {"a lock file nobody may open", 0755, 0755, true, [] {}, SECOND_REFUSED, another},
        {"a lock file deleted during play", 0755, 0755, true, [] { unlink(".quarnel.lock"); }, SECOND_REFUSED,
         another},
        {"a read-only folder with a writable maps/", 0555, 0755, false, [] {}, SECOND_REFUSED, another},
        {"a folder that cannot be opened", 0300, 0755, false, [] {}, FIRST_REFUSED,
         "quarnel: cannot lock " + folder + " (Permission denied), so another game may be playing there\n"},
        {"a folder that cannot be opened, with a writable maps/", 0100, 0755, false, [] {}, FIRST_REFUSED,
         "quarnel: cannot lock " + folder + " (Permission denied), so another game may be playing there\n"},
        // The game writes nothing there, so neither can undo the other.
        {"a folder that cannot be opened, read-only throughout", 0100, 0555, false, [] {}, BOTH_PLAY, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        unlink(".quarnel.lock");
        if (c.lock_file) {
            write_file(".quarnel.lock", "");
            chmod(".quarnel.lock", 0);
        }
        std::string why;
        int result = run_unprivileged(
            [&] {
                chmod("maps", c.maps_mode);
                chmod(".", c.folder_mode);
                int first = lock_play_folder();
                c.during_play();
                int second = first == 0 ? lock_play_folder() : -1;
                chmod(".", 0755);
                chmod("maps", 0755);
                return first < 0 ? FIRST_REFUSED : second < 0 ? SECOND_REFUSED : BOTH_PLAY;
            },
            dir.path() + "/child.err", &why);
        if (result < 0)
            GTEST_SKIP() << "no unprivileged run: " << why;
        EXPECT_EQ(result, c.outcome);
        EXPECT_EQ(read_file(dir.path() + "/child.err"), c.line);
    }
}

}  // namespace
