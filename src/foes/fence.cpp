#include "foes/fence.h"
// STUB: to be written.
void draw_fence(void) {}
