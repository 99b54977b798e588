// The built-in content of a new game.
#pragma once
#include <cstddef>

// How many records a new game holds (337), stated beside the list in
// default_world.cpp. Saved games are read back by index, so the list only
// ever grows at its end, and this with it.
extern const size_t DEFAULT_WORLD_RECORDS;

// Appends the DEFAULT_WORLD_RECORDS records of a new game to objects, in
// index order.
void build_default_objects(void);
