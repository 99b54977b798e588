// The built-in content of a new game.
#pragma once

// Appends the 337 records of a new game to objects, in index order.
void build_default_objects(void);
