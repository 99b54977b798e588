// The game's files held in memory, for a demo that plays back: the demo
// hands over the rooms and the save it was recorded from, and from then on
// every read of such a file sees those (a name the demo could carry but
// does not is an absent file, never the one on disk) and every write
// replaces them in memory. The play folder's saves and rooms are never read
// or written, so a demo plays the same in any folder, whatever lies there.
// Other files (the pictures, the sounds) are still read from disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/safe_write.h"

// Everything a demo session keeps about the game's files, as one value that
// lives from the session's start to its end: the writes counted for the
// write log (core/safe_write.h) and the files held in memory. DemoFiles()
// is none held and nothing counted, as at start-up.
struct DemoFiles {
    // write_file_safely calls since start_write_log, and those that failed
    // on disk, in order.
    uint32_t writes_counted = 0;
    std::vector<WriteFailure> failures;
    // Whether reads and writes go to held, and whether a write there stands
    // for the recording's write to disk.
    bool in_memory = false;
    bool stand_for_disk = false;
    // Whether each write also costs what a write to disk costs.
    bool timed = false;
    // The names the demo carries when they exist; the writes that fail again.
    bool (*carried)(const std::string &name) = nullptr;
    std::vector<WriteFailure> to_fail;
    std::map<std::string, std::string> held;
    // Files written to memory.
    long writes_kept = 0;
};

extern DemoFiles demo_files;

// Starts holding exactly these files (name -> bytes). may_carry tells the
// names a demo carries when they exist (the save, the rooms): those are
// read only from memory. Every write goes to memory, but for the writes
// that failed in the recording: they fail again, as they did.
void start_files_in_memory(const std::map<std::string, std::string> &files,
                           bool (*may_carry)(const std::string &name),
                           const std::vector<WriteFailure> &failed_writes);
// Back to the disk, as at start-up (demo_files = DemoFiles()): the files in
// memory, the write log and its counts are forgotten.
void stop_files_in_memory(void);
bool files_in_memory(void);

// While a demo replays, a write to memory stands for the write the
// recording made to disk, and the game tells what it told then. Once the
// player takes the game over, it goes on in memory, no write fails any
// more, and the game says that nothing reaches the disk.
void files_in_memory_stand_for_disk(bool yes);

// The bytes held for path, or nullptr when there are none by that name.
const std::string *file_in_memory(const char *path);

// A timed run's writes cost what writes to disk cost: each also writes,
// syncs and removes a throwaway copy in the temporary folder (never the
// play folder); whether that copy could be written does not matter.
void files_in_memory_timed(bool yes);

// Replaces path's bytes in memory, for write number `write`. 0 while
// the files stand for the disk, else WRITE_KEPT_IN_MEMORY
// (core/safe_write.h); or, for a write that failed in the recording, its
// result with its errno, the bytes in memory untouched.
int keep_file(const char *path, const void *data, size_t size, uint32_t write);

// True while files are in memory for a name the demo could carry but does
// not: such a file is absent, whatever the folder holds under its name.
bool file_absent_in_memory(const char *path);

// Files written to memory so far, for whoever times frames that save.
long kept_file_writes(void);
