#include "core/memory_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>

#include "core/safe_write.h"

static bool in_memory = false;
static std::map<std::string, std::string> kept;
static long writes = 0;

void keep_files_in_memory(bool on)
{
    in_memory = on;
    if (!on)
        kept.clear();
}

bool files_kept_in_memory(void) { return in_memory; }

long kept_file_writes(void) { return writes; }

int keep_file(const char *path, const void *data, size_t size)
{
    kept[path].assign((const char *)data, size);
    writes++;
    std::string scratch = std::string(path) + ".demo-scratch";
    in_memory = false;
    int result = write_file_safely(scratch.c_str(), data, size);
    in_memory = true;
    unlink(scratch.c_str());
    return result;
}

int open_kept(const char *path, int flags)
{
    auto it = in_memory ? kept.find(path) : kept.end();
    if (it == kept.end())
        return open(path, flags);
    int fd = memfd_create("kept", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const std::string &bytes = it->second;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += (size_t)n;
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
