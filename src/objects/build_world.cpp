#include "objects/build_world.h"
// STUB: to be written.
void build_world(void) {}
void clear_world(void) {}
