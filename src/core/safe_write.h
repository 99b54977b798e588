// Writing a file so that a crash, a full disk or whatever lies at the
// temporary name never leaves it damaged or sends the write elsewhere.
#pragma once
#include <cstddef>

// write_file_safely's results besides 0.
const int WRITE_FAILED = -1;
// The file there may not be written by us (no write permission): left alone.
const int WRITE_READ_ONLY = -2;

// Writes data to a fresh temporary file beside path (path + ".tmp"), syncs
// it and renames it over path, keeping the mode of the file it replaces
// (a new file gets 0644 less the umask). Whatever was at the temporary name
// is removed first when it is a plain file or a symbolic link (the link
// itself, never what it points to); anything else there makes the write
// fail. 0 on success; WRITE_FAILED or WRITE_READ_ONLY with the old file
// untouched and no temporary file left.
int write_file_safely(const char *path, const void *data, size_t size);
