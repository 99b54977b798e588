// The live world as one value: everything a fresh start-up resets and the
// play frame reads or writes. This is the one place that lists those
// globals; a new piece of world state is added here and nowhere else.
#pragma once
#include <cstdint>
#include <vector>

#include "core/input_state.h"
#include "core/object_record.h"
#include "core/world_state.h"
#include "world/room.h"

struct WorldSnapshot {
    // The records and collections of the simulation.
    Player player;
    Inventory inventory;
    int32_t progress_index;
    Boss boss1, boss2, boss4;
    Fence fence;
    std::vector<ObjectRecord> objects;
    std::vector<Enemy> enemies;
    std::vector<Pickup> pickups;
    std::vector<Shot> shots;
    std::vector<OilBlob> oil_blobs;
    std::vector<BossShot> boss_shots;
    std::vector<DamageNumber> damage_numbers;
    uint32_t random_state;
    // The messages line.
    char message_text[MESSAGE_SIZE];
    float message_timer;
    // The rooms and the scroll between them.
    Room current_room, next_room;
    std::vector<RoomCoord> unreadable_rooms;
    bool transition_active;
    float transition_progress;
    int32_t transition_dx, transition_dy;
    // The play frame around them.
    bool game_started;
    bool editor_on;
    int32_t editor_tile;
    InputState input;
    int32_t screen_mode;
};

// What a fresh start-up has.
WorldSnapshot start_up_world(void);
WorldSnapshot capture_world(void);
// Vector assignment keeps the capacity the collections already have, so a
// restore allocates nothing once the collections have grown.
void restore_world(const WorldSnapshot &w);
// Every global of the live world back to its start-up value.
void reset_world(void);

// Empties the seven collections, leaving the single records as they are
// (after a death, and before a new game is built).
void clear_world(void);

// A 64-bit FNV-1a hash of the whole live world in a fixed order: floats by
// their bits, never a pointer, a texture name or padding, so that the same
// play gives the same hash in any build and on any machine.
uint64_t world_hash(void);
