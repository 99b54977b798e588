#include "app/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// O_NOFOLLOW and O_NONBLOCK: a link at the lock's name is never followed
// and a pipe there never waited on.
static int open_lock_file(void)
{
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(FOLDER_LOCK_FILE, O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = open(FOLDER_LOCK_FILE, O_RDONLY | flags);
    return fd;
}

int lock_play_folder(void)
{
    int fd = open_lock_file();
    // A folder nobody may write in: no game can change anything there.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ENOENT))
        return 0;
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fprintf(stderr, "quarnel: %s in %s is not a plain file; remove it to play there\n", FOLDER_LOCK_FILE,
                play_folder().c_str());
        if (fd >= 0)
            close(fd);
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
