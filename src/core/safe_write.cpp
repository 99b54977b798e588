#include "core/safe_write.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/memory_files.h"

int write_all(int fd, const void *bytes, size_t size)
{
    const unsigned char *data = (const unsigned char *)bytes;
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

// Root may write any file, but a file that nobody may write (mode 444) was
// made read-only on purpose and is honoured as such.
bool may_replace(const char *path, const struct stat &st)
{
    if (geteuid() == 0)
        return (st.st_mode & 0222) != 0;
    return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// Undoes a failed write, keeping the errno of the failure for the caller.
static int fail_removing(const char *temp)
{
    int error = errno;
    unlink(temp);
    errno = error;
    return WRITE_FAILED;
}

int write_file_on_disk(const char *path, const void *data, size_t size)
{
    char temp[MAX_TEMPORARY_PATH + 1];
    int n = snprintf(temp, sizeof temp, "%s%s", path, TEMPORARY_SUFFIX);
    if (n < 0 || (size_t)n >= sizeof temp) {
        errno = ENAMETOOLONG;
        return WRITE_FAILED;
    }

    struct stat old;
    bool replacing = stat(path, &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return WRITE_NOT_A_FILE;
    // A link to nothing may name a disk not mounted now: it stays the
    // player's to mend, never replaced by a file of ours.
    struct stat link;
    if (!replacing && lstat(path, &link) == 0)
        return WRITE_NOT_A_FILE;
    if (replacing && !may_replace(path, old))
        return WRITE_READ_ONLY;

    // A file left by a save that was killed, or a link planted to send the
    // save elsewhere: the entry itself goes. A pipe, a folder or a device
    // there is not ours to remove, and O_EXCL then fails the save.
    struct stat taken;
    if (lstat(temp, &taken) == 0 && (S_ISREG(taken.st_mode) || S_ISLNK(taken.st_mode)))
        unlink(temp);
    // O_EXCL with O_NOFOLLOW: only a new file of our own is ever written;
    // O_NONBLOCK: nothing can make the open wait.
    int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return WRITE_FAILED;
    bool ok = !replacing || fchmod(fd, old.st_mode & 0777) == 0;
    ok = ok && write_all(fd, (const unsigned char *)data, size) == 0 && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    errno = error;
    if (!ok || rename(temp, path) != 0)
        return fail_removing(temp);
    return 0;
}

void start_write_log(void)
{
    demo_files.writes_counted = 0;
    demo_files.failures.clear();
}

const std::vector<WriteFailure> &write_failures(void) { return demo_files.failures; }

int write_file_safely(const char *path, const void *data, size_t size)
{
    uint32_t number = ++demo_files.writes_counted;
    if (files_in_memory())
        return keep_file(path, data, size, number);
    int result = write_file_on_disk(path, data, size);
    int error = errno;
    if (result < 0)
        demo_files.failures.push_back(WriteFailure{number, result, result != WRITE_FAILED ? 0 : error > 0 ? error : EIO});
    errno = error;
    return result;
}

std::string save_failed_message(const std::string &why)
{
    std::string message = "save failed  ";
    for (char c : why) {
        char lower = (char)tolower((unsigned char)c);
        message += (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') ? lower : ' ';
    }
    return message;
}

std::string save_failure_cause(int result)
{
    if (result == WRITE_READ_ONLY)
        return "read only";
    if (result == WRITE_NOT_A_FILE)
        return "not a file";
    static const struct {
        int error;
        const char *words;
    } causes[] = {
        {ENOSPC, "disk full"},  {EDQUOT, "disk full"},  {EFBIG, "too large"},  {EROFS, "read only"},
        {EACCES, "no access"},  {EPERM, "no access"},   {ENOENT, "no folder"},  {ENOTDIR, "no folder"},
        {EIO, "disk error"},
        // Only the temporary name can be taken already, by what is not ours.
        {EEXIST, "in the way"},
    };
    for (const auto &c : causes) {
        if (errno == c.error)
            return c.words;
    }
    return strerror(errno);
}
