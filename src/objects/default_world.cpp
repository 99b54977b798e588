#include "objects/default_world.h"
// STUB: to be written.
void build_default_objects(void) {}
