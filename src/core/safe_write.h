// Writing a file so that a crash or a full disk never leaves it damaged.
#pragma once
#include <cstddef>

// Writes data to a temporary file beside path, syncs it and renames it over
// path. 0 on success; -1 with the old file untouched and no temporary left.
int write_file_safely(const char *path, const void *data, size_t size);
