// The game's files held in memory, for a demo that plays back: the demo
// hands over the rooms and the save it was recorded from, and from then on
// every read of a game file sees those (a name the demo does not hold is an
// absent file, never the one on disk) and every write replaces them in
// memory. The play folder's saves and rooms are never read or written, so a
// demo plays the same in any folder, whatever lies there.
#pragma once
#include <cstddef>
#include <map>
#include <string>

// Starts holding exactly these files (name -> bytes); while on, the game
// reads and writes only them.
void start_files_in_memory(const std::map<std::string, std::string> &files);
// Back to the disk; the files in memory are forgotten.
void stop_files_in_memory(void);
bool files_in_memory(void);

// While a demo replays, a write to memory stands for the write the
// recording made to disk, and the game tells what it told then. Once the
// player takes the game over, it goes on in memory and says that nothing
// reaches the disk.
void files_in_memory_stand_for_disk(bool yes);

// The bytes held for path, or nullptr when the demo's files have none by
// that name (the file is absent). Only while files_in_memory().
const std::string *file_in_memory(const char *path);

// Replaces path's bytes in memory. A throwaway copy is also written, synced
// and removed in the temporary folder (never the play folder), so that a
// frame that saves costs about what it costs in a real game; whether that
// copy could be written does not matter. 0 while the files stand for the
// disk, else WRITE_KEPT_IN_MEMORY (core/safe_write.h).
int keep_file(const char *path, const void *data, size_t size);

// open(2) for reading; while files are in memory, path opens as a sealed
// in-memory file with its bytes (a regular file for fstat), or fails with
// ENOENT when the demo's files have no such name.
int open_kept(const char *path, int flags);

// Files written to memory so far, for whoever times frames that save.
long kept_file_writes(void);
