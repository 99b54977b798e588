// Building the live world from the object list.
#pragma once

void build_world(void);
