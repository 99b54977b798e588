// The game's files held in memory, for a demo that plays back: the demo
// hands over the rooms and the save it was recorded from, and from then on
// every read of such a file sees those (a name the demo could carry but
// does not is an absent file, never the one on disk) and every write
// replaces them in memory. The play folder's saves and rooms are never read
// or written, so a demo plays the same in any folder, whatever lies there.
// Other files (the pictures, the sounds) are still read from disk.
#pragma once
#include <cstddef>
#include <map>
#include <string>

// Starts holding exactly these files (name -> bytes). may_carry tells the
// names a demo carries when they exist (the save, the rooms): those are
// read only from memory. Every write goes to memory.
void start_files_in_memory(const std::map<std::string, std::string> &files,
                           bool (*may_carry)(const std::string &name));
// Back to the disk; the files in memory are forgotten.
void stop_files_in_memory(void);
bool files_in_memory(void);

// While a demo replays, a write to memory stands for the write the
// recording made to disk, and the game tells what it told then. Once the
// player takes the game over, it goes on in memory and says that nothing
// reaches the disk.
void files_in_memory_stand_for_disk(bool yes);

// The bytes held for path, or nullptr when there are none by that name.
const std::string *file_in_memory(const char *path);

// Replaces path's bytes in memory. A throwaway copy is also written, synced
// and removed in the temporary folder (never the play folder), so that a
// frame that saves costs about what it costs in a real game; whether that
// copy could be written does not matter. 0 while the files stand for the
// disk, else WRITE_KEPT_IN_MEMORY (core/safe_write.h).
int keep_file(const char *path, const void *data, size_t size);

// open(2) for reading; while files are in memory, a file held there opens
// as an in-memory file with its bytes (a regular file for fstat), and a
// name the demo could carry but does not fails with ENOENT.
int open_kept(const char *path, int flags);

// Files written to memory so far, for whoever times frames that save.
long kept_file_writes(void);
