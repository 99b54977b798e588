// Building the live world from the object list, and emptying it again.
#pragma once

void build_world(void);
void clear_world(void);
