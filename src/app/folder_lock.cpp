#include "app/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/terminal_text.h"

static int lock_fd = -1;

static std::string play_folder(void)
{
    char buffer[PATH_MAX];
    return terminal_safe(getcwd(buffer, sizeof buffer) != NULL ? buffer : ".");
}

// The game writes the save and settings.txt by a rename in the folder, and
// the rooms by one in maps/: when it may do neither, a game there changes
// nothing and needs no lock.
static bool nothing_writable(void)
{
    return faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) != 0 && faccessat(AT_FDCWD, "maps", W_OK, AT_EACCESS) != 0;
}

int lock_play_folder(void)
{
    // The folder itself is locked, by a descriptor the game keeps: no file
    // that may be removed or made unopenable during play undoes the lock,
    // and a folder the player may only read is locked all the same.
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (nothing_writable())
            return 0;
        fprintf(stderr, "quarnel: cannot lock %s (%s), so another game may be playing there\n",
                play_folder().c_str(), strerror(error));
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error != EWOULDBLOCK)
            return 0;  // a file system without locks: played unguarded, as before
        fprintf(stderr, "quarnel: another game is already playing in %s (one game per folder)\n",
                play_folder().c_str());
        return -1;
    }
    lock_fd = fd;
    return 0;
}

void unlock_play_folder(void)
{
    if (lock_fd >= 0)
        close(lock_fd);
    lock_fd = -1;
}
