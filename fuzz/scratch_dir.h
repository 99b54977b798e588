// The working directory of a fuzz target: the game reads and writes
// objects.bin and maps/ relative to it, so each target runs in a scratch
// directory of its own (in memory when /dev/shm exists, so that the fsync of
// every save costs nothing).
#pragma once
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static std::string scratch_dir_path;

static inline int remove_entry(const char *path, const struct stat *st, int flag, struct FTW *ftw)
{
    (void)st;
    (void)flag;
    (void)ftw;
    return remove(path);
}

// The directory goes when the fuzzer ends normally; after a finding it stays
// for a look.
static inline void remove_scratch_dir(void)
{
    if (!scratch_dir_path.empty())
        nftw(scratch_dir_path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// Paths given on the command line (corpus directories, inputs to replay,
// -artifact_prefix=) are made absolute first, since libFuzzer opens them
// after LLVMFuzzerInitialize has changed the working directory.
static inline void enter_scratch_dir(int *argc, char ***argv, const char *name)
{
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == NULL)
        abort();
    static const char *const path_flags[] = {"-artifact_prefix=", "-exact_artifact_path=",
                                             "-dict=", "-merge_control_file="};
    for (int i = 1; i < *argc; i++) {
        char *arg = (*argv)[i];
        std::string prefix, path = arg;
        if (arg[0] == '-') {
            path.clear();
            for (const char *flag : path_flags) {
                if (strncmp(arg, flag, strlen(flag)) == 0) {
                    prefix = flag;
                    path = arg + strlen(flag);
                }
            }
        }
        if (path.empty() || path[0] == '/')
            continue;
        std::string absolute = prefix + cwd + "/" + path;
        (*argv)[i] = strdup(absolute.c_str());
    }

    std::string made;
    for (const char *base : {"/dev/shm", "/tmp"}) {
        std::string tmpl = std::string(base) + "/quarnel-" + name + "-XXXXXX";
        if (mkdtemp(&tmpl[0]) != NULL) {
            made = tmpl;
            break;
        }
    }
    if (made.empty() || chdir(made.c_str()) != 0 || mkdir("maps", 0755) != 0) {
        perror("scratch directory");
        abort();
    }
    scratch_dir_path = made;
    atexit(remove_scratch_dir);
}
