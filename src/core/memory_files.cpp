/*
 * Keeps a demo's files in one global, demo_files, which lookups and writes consult. Starting fills
 * it and stopping replaces it with a fresh value, so no flag or count outlives a session. A lookup
 * has three outcomes: held, absent because the demo could have carried the name, or neither, which
 * leaves the file to the disk.
 */
#include "core/memory_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

DemoFiles demo_files;

void start_files_in_memory(const std::map<std::string, std::string> &files,
                           bool (*may_carry)(const std::string &name),
                           const std::vector<WriteFailure> &failed_writes)
{
    demo_files.held = files;
    demo_files.to_fail = failed_writes;
    demo_files.carried = may_carry;
    demo_files.in_memory = true;
    demo_files.stand_for_disk = true;
}

void stop_files_in_memory(void)
{
    demo_files = DemoFiles();
}

bool files_in_memory(void) { return demo_files.in_memory; }

void files_in_memory_stand_for_disk(bool yes)
{
    demo_files.stand_for_disk = yes;
    if (!yes)
        demo_files.to_fail.clear();
}

void files_in_memory_timed(bool yes) { demo_files.timed = yes; }

long kept_file_writes(void) { return demo_files.writes_kept; }

const std::string *file_in_memory(const char *path)
{
    auto &held = demo_files.held;
    // Outside a session the search is skipped, so the answer is nullptr.
    auto it = demo_files.in_memory ? held.find(path) : held.end();
    return it == held.end() ? nullptr : &it->second;
}

// What a real save costs: a new file written in full, synced and gone.
static void write_throwaway_copy(const void *data, size_t size)
{
    const char *tmp = getenv("TMPDIR");
    // A relative TMPDIR is ignored, since it would put the copy under the current folder. mkostemp
    // replaces the X's in place, so name then holds the real path for unlink.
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
    // Checked before anything is stored: a write that is to fail returns with the old bytes still
    // held and the count unchanged.
    for (const WriteFailure &f : demo_files.to_fail) {
        if (f.write == write) {
            errno = f.error;
            return f.result;
        }
    }
    // Creates the entry if the path is new, otherwise replaces its whole contents.
    demo_files.held[path].assign((const char *)data, size);
    demo_files.writes_kept++;
    if (demo_files.timed)
        write_throwaway_copy(data, size);
    return demo_files.stand_for_disk ? 0 : WRITE_KEPT_IN_MEMORY;
}

bool file_absent_in_memory(const char *path)
{
    // carried is null outside a session, so in_memory has to be tested before it is called.
    return demo_files.in_memory && file_in_memory(path) == nullptr && demo_files.carried(path);
}
