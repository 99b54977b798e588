// The built-in content of a new game.
#pragma once
#include <cstddef>

#include "core/object_record.h"

// How many records a new game holds, stated beside the list in
// default_world.cpp. Saved games are read back by index, so the list only
// ever grows at its end, and this with it.
extern const size_t DEFAULT_WORLD_RECORDS;

// How many of them are the only one of their type: the player, the
// progress, the fence and one per boss kind. All the others are enemies.
const size_t DEFAULT_SINGLE_RECORDS = 3 + BOSS_KIND_COUNT;

// Appends the DEFAULT_WORLD_RECORDS records of a new game to objects, in
// index order.
void build_default_objects(void);
