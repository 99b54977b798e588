#include "foes/boss.h"
// STUB: to be written.
void update_boss4(void) {}
void draw_boss4(void) {}
