// Reading a file whole into memory: the one way the game reads any file
// (saves, rooms, settings, demos, pictures and sounds). The file is opened
// without waiting, so that a pipe or a device under its name cannot hang
// the game; only a regular file is read, and only up to the most bytes its
// kind may have. Every caller decodes from the bytes and names the failure
// in its own one line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// read_whole_file's results besides 0 and the errno values (ENOENT when
// nothing is there, EACCES, ...).
const int READ_NOT_REGULAR = -1;  // a directory, pipe, device or socket
const int READ_TOO_LARGE = -2;    // more bytes than max_bytes
// A symbolic link to nothing: it may name a disk not mounted now, so it is
// no missing file (which the game would make anew in its place).
const int READ_DANGLING_LINK = -3;

// Fills bytes with the file at path, a file kept in memory for a demo
// before the one on disk. 0, or why nothing was read (bytes then empty).
int read_whole_file(const char *path, size_t max_bytes, std::vector<unsigned char> &bytes);

// A failure of read_whole_file in words, for the caller's line: "not a
// regular file", "larger than 1 MiB" (max_bytes), "a link to nothing", or the system's own text
// ("Permission denied").
std::string read_failure_text(int failure, size_t max_bytes);
