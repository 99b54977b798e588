#include "world/collision.h"
// STUB: to be written.
bool box_hits_solid(float, float, float, float) { return false; }
void resolve_walls(float &, float &, float, float) {}
