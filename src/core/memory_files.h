// Files kept in memory for a demo session: while on, every file the game
// writes is kept here instead of replacing the file on disk, and reading it
// back gives the kept bytes. A recorded or replayed game thus never changes
// the player's folder, and it reads back exactly what it wrote.
#pragma once
#include <cstddef>

void keep_files_in_memory(bool on);  // off forgets every kept file
bool files_kept_in_memory(void);

// Keeps data as the contents of path. It also writes a throwaway copy beside
// path (synced, then removed), so that a frame that saves costs what it
// costs in a real game. 0, or -1 when that copy cannot be written.
int keep_file(const char *path, const void *data, size_t size);

// open(2) for reading, but a kept file opens as a sealed in-memory file
// with the kept bytes (a regular file for fstat).
int open_kept(const char *path, int flags);

// Files kept so far, for whoever times frames that save.
long kept_file_writes(void);
