#include "objects/object_record.h"
// STUB: to be written.
std::vector<ObjectRecord> objects;
int load_objects(void) { return -1; }
int save_game(void) { return -1; }
bool object_index_valid(int32_t) { return false; }
