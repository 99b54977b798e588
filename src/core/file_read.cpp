/*
 * Reads a whole file into a vector, from the demo's memory if it is held there and otherwise from
 * disk, and turns a failure into words. Failures share one int: errno values are positive, the
 * reader's own codes negative. The size is checked twice, by fstat before reading and again while
 * the bytes arrive.
 */
#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/memory_files.h"

// Reads to the end, but stops once past limit: a file that grew beyond its
// limit since fstat is as much too large as one that was already.
static int read_to_end(int fd, size_t limit, std::vector<unsigned char> &bytes)
{
    unsigned char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; this is no failure, so try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Tested after each chunk, so bytes may pass the limit by at most one chunk before the
        // read stops.
        if (bytes.size() > limit)
            return READ_TOO_LARGE;
    }
}

int read_whole_file(const char *path, size_t max_bytes, std::vector<unsigned char> &bytes)
{
    bytes.clear();
    if (const std::string *kept = file_in_memory(path)) {
        if (kept->size() > max_bytes)
            return READ_TOO_LARGE;
        bytes.assign(kept->begin(), kept->end());
        return 0;
    }
    if (file_absent_in_memory(path))
        return ENOENT;
    errno = 0;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // open follows a link but lstat looks at the link itself: if the name exists though open found
    // nothing, its target is missing.
    if (fd < 0 && errno == ENOENT && lstat(path, &st) == 0)
        return READ_DANGLING_LINK;
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    int result = 0;
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the name is replaced meanwhile.
    if (fstat(fd, &st) != 0)
        result = errno;
    else if (!S_ISREG(st.st_mode))
        result = READ_NOT_REGULAR;
    else if ((unsigned long long)st.st_size > max_bytes)
        result = READ_TOO_LARGE;
    else {
        bytes.reserve((size_t)st.st_size + 1);
        result = read_to_end(fd, max_bytes, bytes);
    }
    close(fd);
    // A read that broke off halfway must not leave a partial file for the caller to decode.
    if (result != 0)
        bytes.clear();
    return result;
}

std::string read_failure_text(int failure, size_t max_bytes)
{
    if (failure == READ_NOT_REGULAR)
        return "not a regular file";
    if (failure == READ_DANGLING_LINK)
        return "a link to nothing";
    if (failure != READ_TOO_LARGE)
        return strerror(failure);
    // The largest unit that divides evenly is used: 1048576 gives "1 MiB", 1572864 gives "1536
    // KiB".
    const size_t kib = 1024, mib = kib * kib;
    if (max_bytes % mib == 0)
        return "larger than " + std::to_string(max_bytes / mib) + " MiB";
    if (max_bytes % kib == 0)
        return "larger than " + std::to_string(max_bytes / kib) + " KiB";
    return "larger than " + std::to_string(max_bytes) + " bytes";
}
