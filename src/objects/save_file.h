// The saved game objects.bin: the object list on disk.
#pragma once
#include <cstddef>
#include <vector>

#include "core/object_record.h"

const char SAVE_FILE_NAME[] = "objects.bin";
// A save larger than this is not one of ours (a new game holds DEFAULT_WORLD_RECORDS).
const size_t MAX_SAVE_BYTES = 1024 * 1024;

// Fills the empty list from objects.bin, or with the default list when there
// is no save. Returns -1 (after its own line) when the file is unusable.
int load_objects(void);
// The same from the bytes of a save already in memory (load_objects reads
// the file and hands its bytes here); never fails.
int load_objects_from_memory(const unsigned char *bytes, size_t size);
// Whether anything lies under the save's name (during a demo, in the
// demo's files): a new game's first save would replace it.
bool save_exists(void);

// Writes the live world back into the list and the list to objects.bin,
// replacing the old save only once the new one is safely on disk.
int save_game(void);
// The list save_game writes: the object list with the live world written
// back into it; the list itself is not changed.
std::vector<ObjectRecord> records_to_save(void);
