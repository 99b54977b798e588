#include "core/memory_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

static bool in_memory = false;
static bool stand_for_disk = false;
static bool timed = false;
static bool (*carried)(const std::string &name) = nullptr;
static std::vector<WriteFailure> to_fail;
static std::map<std::string, std::string> held;
static long writes = 0;

void start_files_in_memory(const std::map<std::string, std::string> &files,
                           bool (*may_carry)(const std::string &name),
                           const std::vector<WriteFailure> &failed_writes)
{
    held = files;
    to_fail = failed_writes;
    carried = may_carry;
    in_memory = true;
    stand_for_disk = true;
}

void stop_files_in_memory(void)
{
    held.clear();
    to_fail.clear();
    timed = false;
    carried = nullptr;
    in_memory = false;
    stand_for_disk = false;
}

bool files_in_memory(void) { return in_memory; }

void files_in_memory_stand_for_disk(bool yes)
{
    stand_for_disk = yes;
    if (!yes)
        to_fail.clear();
}

void files_in_memory_timed(bool yes) { timed = yes; }

long kept_file_writes(void) { return writes; }

const std::string *file_in_memory(const char *path)
{
    auto it = in_memory ? held.find(path) : held.end();
    return it == held.end() ? nullptr : &it->second;
}

// What a real save costs: a new file written in full, synced and gone.
static void write_throwaway_copy(const void *data, size_t size)
{
    const char *tmp = getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/quarnel-save-XXXXXX";
    int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0)
        return;
    if (write_all(fd, data, size) == 0)
        fsync(fd);
    close(fd);
    unlink(name.c_str());
}

int keep_file(const char *path, const void *data, size_t size, uint32_t write)
{
    for (const WriteFailure &f : to_fail) {
        if (f.write == write) {
            errno = f.error;
            return f.result;
        }
    }
    held[path].assign((const char *)data, size);
    writes++;
    if (timed)
        write_throwaway_copy(data, size);
    return stand_for_disk ? 0 : WRITE_KEPT_IN_MEMORY;
}

bool file_absent_in_memory(const char *path)
{
    return in_memory && file_in_memory(path) == nullptr && carried(path);
}
