#include "foes/boss.h"
// STUB: to be written.
void update_boss2(void) {}
void draw_boss2(void) {}
