#include "app/demo_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/settings.h"
#include "core/safe_write.h"
#include "core/terminal_text.h"
#include "objects/save_file.h"

namespace {

// The folder's files that a demo or its times must never replace.
const char *const OWN_FILES[] = {SAVE_FILE_NAME, SETTINGS_FILE};
// The folder's folders that hold nothing but the game's own files.
const char *const OWN_FOLDERS[] = {"maps", "res"};

bool same_folder(const struct stat &a, const char *other)
{
    struct stat b;
    return stat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void split_path(const std::string &path, std::string &folder, std::string &name)
{
    size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why the writer's temporary name for path could not be made, "" when it
// can: too long a path for the writer, or too long a name for the folder.
std::string too_long(const std::string &path, const std::string &folder, const std::string &name)
{
    const size_t suffix = sizeof TEMPORARY_SUFFIX - 1;
    long longest_name = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (path.size() + suffix > MAX_TEMPORARY_PATH)
        return "its path is too long (at most " + std::to_string(MAX_TEMPORARY_PATH - suffix) + " bytes)";
    if (longest_name > 0 && name.size() + suffix > (size_t)longest_name)
        return "its name is too long (at most " + std::to_string((size_t)longest_name - suffix) + " bytes)";
    return "";
}

// Why nothing may be written at path, whatever is there, "" when something
// may: its folder is missing or not ours to write, or path is one of the
// play folder's own files. The folders are compared as inodes, so that no
// spelling of a path (a link, "./", "../here") gets round it.
std::string forbidden_place(const std::string &path)
{
    std::string folder, name;
    split_path(path, folder, name);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || access(folder.c_str(), W_OK | X_OK) != 0)
        return "its folder cannot be written: " + std::string(strerror(errno));
    for (const char *f : OWN_FOLDERS)
        if (same_folder(st, f))
            return std::string("it is in the game's ") + f + "/ folder";
    // The files' temporary names too: the game's next save would take the
    // name over and then remove it.
    if (same_folder(st, "."))
        for (const char *f : OWN_FILES)
            if (name == f || name == std::string(f) + TEMPORARY_SUFFIX)
                return std::string("it is the game's ") + name;
    return too_long(path, folder, name);
}

// What kind of thing a file type is, for a refusal.
const char *type_name(mode_t mode)
{
    return S_ISLNK(mode) ? "a symbolic link" : S_ISDIR(mode) ? "a folder" : S_ISFIFO(mode) ? "a named pipe" :
           S_ISSOCK(mode) ? "a socket" : "a device";
}

// Why the thing at path may not be replaced by a file of the kind, "" when
// it may (nothing there, or a file of that kind).
std::string not_replaceable(const std::string &path, const std::string &kind_start, const char *kind)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "" : strerror(errno);
    if (!S_ISREG(st.st_mode))
        return std::string("it is ") + type_name(st.st_mode) + ", not " + kind;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string("it cannot be read to see what it is: ") + strerror(errno);
    std::string start(kind_start.size(), '\0');
    ssize_t got = read(fd, &start[0], start.size());
    close(fd);
    if (got != (ssize_t)start.size() || start != kind_start)
        return std::string("it exists and is not ") + kind;
    if (!may_replace(path.c_str(), st))
        return std::string("it is read-only");
    return "";
}

// Why the temporary name beside path cannot be used, "" when it can: the
// writer removes a plain file or a link there, but nothing else.
std::string temporary_name_taken(const std::string &path)
{
    std::string temp = path + TEMPORARY_SUFFIX;
    struct stat st;
    if (lstat(temp.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return "";
    return terminal_safe(temp) + " is " + type_name(st.st_mode) + " in the way";
}

} // namespace

int check_output_target(const char *option, const char *path, const std::string &kind_start, const char *kind)
{
    std::string why = forbidden_place(path);
    if (why.empty())
        why = not_replaceable(path, kind_start, kind);
    if (why.empty())
        why = temporary_name_taken(path);
    if (why.empty())
        return 0;
    fprintf(stderr, "quarnel: %s %s: %s; not writing there\n", option, terminal_safe(path).c_str(), why.c_str());
    return -1;
}

// Both names' folders are compared as inodes, so no spelling of a path
// makes two names of one file.
int check_distinct_targets(const char *option, const char *path, const char *other_option, const char *other)
{
    std::string folder, name, other_folder, other_name;
    split_path(path, folder, name);
    split_path(other, other_folder, other_name);
    struct stat st;
    if (name != other_name || stat(folder.c_str(), &st) != 0 || !same_folder(st, other_folder.c_str()))
        return 0;
    fprintf(stderr, "quarnel: %s %s: %s names the same file; not writing there\n", option,
            terminal_safe(path).c_str(), other_option);
    return -1;
}
