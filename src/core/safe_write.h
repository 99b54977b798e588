// Writing a file so that a crash, a full disk or whatever lies at the
// temporary name never leaves it damaged or sends the write elsewhere.
#pragma once
#include <cstddef>
#include <string>

// write_file_safely's results besides 0.
const int WRITE_FAILED = -1;
// The file there may not be written by us (no write permission): left alone.
const int WRITE_READ_ONLY = -2;
// Kept in memory only: a demo's game that the player took over (see
// core/memory_files.h). Nothing reached the disk, but nothing failed.
const int WRITE_KEPT_IN_MEMORY = 1;

// Writes data to a fresh temporary file beside path (path + ".tmp"), syncs
// it and renames it over path, keeping the mode of the file it replaces
// (a new file gets 0644 less the umask). Whatever was at the temporary name
// is removed first when it is a plain file or a symbolic link (the link
// itself, never what it points to); anything else there makes the write
// fail. 0 on success; WRITE_FAILED (errno says why) or WRITE_READ_ONLY with
// the old file untouched and no temporary file left. While a demo's files are
// held in memory, the write goes there instead (keep_file).
int write_file_safely(const char *path, const void *data, size_t size);

// What the message line says after a write of path failed with result:
// "save failed: PATH: REASON", the reason "read-only" or errno's text (so
// call it before anything else can change errno).
std::string save_failed_message(const char *path, int result);
