#include "foes/boss.h"
// STUB: to be written.
void update_boss1(void) {}
void draw_boss1(void) {}
