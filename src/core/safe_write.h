// Writing a file so that a crash, a full disk or whatever lies at the
// temporary name never leaves it damaged or sends the write elsewhere. Every
// file the game writes goes through here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <string>
#include <vector>

// write_file_safely's results besides 0.
const int WRITE_FAILED = -1;  // errno says why
// The file there may not be written by us (no write permission): left alone.
const int WRITE_READ_ONLY = -2;
// Something other than a plain file has the name (a folder, a pipe): left alone.
const int WRITE_NOT_A_FILE = -3;
// Kept in memory only: a demo's game that the player took over (see
// core/memory_files.h). Nothing reached the disk, but nothing failed.
const int WRITE_KEPT_IN_MEMORY = 1;

// The temporary file's name is path + TEMPORARY_SUFFIX, and that name may
// be at most MAX_TEMPORARY_PATH bytes long.
const char TEMPORARY_SUFFIX[] = ".tmp";
const size_t MAX_TEMPORARY_PATH = 511;

// Whether the plain file at path (st its lstat) may be replaced: the player
// may write it, and for root, who may write anything, anybody may.
bool may_replace(const char *path, const struct stat &st);

// Writes data to a fresh temporary file beside path (path + ".tmp"), syncs
// it and renames it over path, keeping the mode of the file it replaces
// (a new file gets 0644 less the umask). Whatever was at the temporary name
// is removed first when it is a plain file or a symbolic link (the link
// itself, never what it points to); anything else there makes the write
// fail. 0 on success; WRITE_FAILED, WRITE_READ_ONLY or WRITE_NOT_A_FILE with
// the old file untouched and no temporary file left. While a played demo's
// files are held in memory (core/memory_files.h), the data goes there
// instead: 0, or WRITE_KEPT_IN_MEMORY once the player has taken the game
// over.
int write_file_safely(const char *path, const void *data, size_t size);

// Writes every byte to fd, through short writes and interruptions; 0, or
// -1 with errno set.
int write_all(int fd, const void *data, size_t size);

// The same as write_file_safely, always on disk: for what a demo session
// itself writes (the demo, the frame times).
int write_file_on_disk(const char *path, const void *data, size_t size);

// A write_file_safely call that failed on disk: its number (from 1, counted
// since start_write_log), its result and its errno. A recording keeps them
// so that its replay, whose writes go to memory where nothing fails by
// itself, fails the same writes in the same way.
struct WriteFailure {
    uint32_t write;
    int32_t result;
    int32_t error;
};
// Counts write_file_safely calls from 0 again and forgets the failures.
void start_write_log(void);
// The failures since start_write_log, in order.
const std::vector<WriteFailure> &write_failures(void);

// What the message line says when a save did not reach the disk: "save
// failed  WHY". The line's font has only lower-case letters, digits and the
// space, so WHY is put in those (anything else becomes a space) and the
// two spaces stand where a colon cannot be drawn.
std::string save_failed_message(const std::string &why);
// Why a write failed with result, in at most 11 characters for the common
// causes ("disk full", "read only", "in the way", ...), so that the whole
// line stays left of the status strip's book slots; other causes in
// errno's own words. Call it before anything else can change errno.
std::string save_failure_cause(int result);
