#include "core/memory_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/safe_write.h"

static bool in_memory = false;
static bool stand_for_disk = false;
static bool (*carried)(const std::string &name) = nullptr;
static std::map<std::string, std::string> held;
static long writes = 0;

void start_files_in_memory(const std::map<std::string, std::string> &files,
                           bool (*may_carry)(const std::string &name))
{
    held = files;
    carried = may_carry;
    in_memory = true;
    stand_for_disk = true;
}

void stop_files_in_memory(void)
{
    held.clear();
    carried = nullptr;
    in_memory = false;
    stand_for_disk = false;
}

bool files_in_memory(void) { return in_memory; }

void files_in_memory_stand_for_disk(bool yes) { stand_for_disk = yes; }

long kept_file_writes(void) { return writes; }

const std::string *file_in_memory(const char *path)
{
    auto it = in_memory ? held.find(path) : held.end();
    return it == held.end() ? nullptr : &it->second;
}

static int write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

// What a real save costs: a new file written in full, synced and gone.
static void write_throwaway_copy(const void *data, size_t size)
{
    const char *tmp = getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/quarnel-save-XXXXXX";
    int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0)
        return;
    if (write_all(fd, (const char *)data, size) == 0)
        fsync(fd);
    close(fd);
    unlink(name.c_str());
}

int keep_file(const char *path, const void *data, size_t size)
{
    held[path].assign((const char *)data, size);
    writes++;
    write_throwaway_copy(data, size);
    return stand_for_disk ? 0 : WRITE_KEPT_IN_MEMORY;
}

int open_kept(const char *path, int flags)
{
    const std::string *bytes = file_in_memory(path);
    if (bytes == nullptr && in_memory && carried(path)) {
        errno = ENOENT;
        return -1;
    }
    if (bytes == nullptr)
        return open(path, flags);
    int fd = memfd_create("kept", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (write_all(fd, bytes->data(), bytes->size()) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
        int err = errno;
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}
