// Writing a file so that a crash, a full disk or whatever lies at the
// temporary name never leaves it damaged or sends the write elsewhere. Every
// file the game writes goes through here.
#pragma once
#include <cstddef>

// write_file_safely's results besides 0.
const int WRITE_FAILED = -1;  // errno says why
// The file there may not be written by us (no write permission): left alone.
const int WRITE_READ_ONLY = -2;
// Something other than a plain file has the name (a folder, a pipe): left alone.
const int WRITE_NOT_A_FILE = -3;

// Writes data to a fresh temporary file beside path (path + ".tmp"), syncs
// it and renames it over path, keeping the mode of the file it replaces
// (a new file gets 0644 less the umask). Whatever was at the temporary name
// is removed first when it is a plain file or a symbolic link (the link
// itself, never what it points to); anything else there makes the write
// fail. 0 on success; WRITE_FAILED, WRITE_READ_ONLY or WRITE_NOT_A_FILE with
// the old file untouched and no temporary file left. While a demo keeps the
// game's files in memory (core/memory_files.h), the data is kept there.
int write_file_safely(const char *path, const void *data, size_t size);

// The same, always on disk: for what a demo session itself writes (the demo,
// the frame times).
int write_file_on_disk(const char *path, const void *data, size_t size);
