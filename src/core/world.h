// The live world as one value: everything a game in progress is. Saving a
// world is copying it (World saved = world), restoring it is assigning it,
// and a fresh start-up is World(). The names the game uses for its parts
// (player, enemies, current_room, ...) are references bound once to the
// members of the one instance, so the code reads as it always has.
#pragma once
#include <cstdint>
#include <vector>

#include "core/object_record.h"
#include "core/records.h"
#include "core/room_record.h"

// Every member, listed once: M(type, name, start-up value). The struct is
// declared from this list and the world hash walks it in this order, so a
// member cannot be added without being hashed.
#define WORLD_MEMBERS(M)                                                      \
    /* The records and collections the simulation advances. */               \
    M(Player, player, {})                                                     \
    M(Inventory, inventory, {})                                               \
    /* The progress record the owned flags are read from and saved to. */    \
    M(int32_t, progress_index, 0)                                             \
    M(BossSet, bosses, {})                                                    \
    M(Fence, fence, {})                                                       \
    M(std::vector<ObjectRecord>, objects, {})                                 \
    M(std::vector<Enemy>, enemies, {})                                        \
    M(std::vector<Pickup>, pickups, {})                                       \
    M(std::vector<Shot>, shots, {})                                           \
    M(std::vector<OilBlob>, oil_blobs, {})                                    \
    M(std::vector<BossShot>, boss_shots, {})                                  \
    M(std::vector<DamageNumber>, damage_numbers, {})                          \
    /* The generator's state: the same sequence from every start-up. */      \
    M(uint32_t, random_state, 1)                                              \
    /* The message line. */                                                   \
    M(MessageText, message_text, {})                                          \
    M(float, message_timer, 0.0f)                                             \
    /* The room in play and the one scrolling in. */                          \
    M(Room, current_room, {})                                                 \
    M(Room, next_room, {})                                                    \
    /* Rooms whose file was there but could not be read as a room (a pipe, */ \
    /* a folder, a file the player may not read) when last read: they are */  \
    /* played empty and never written, since writing would replace what */    \
    /* is there. Each reading of a room decides anew. */                      \
    M(std::vector<RoomCoord>, unreadable_rooms, {})                           \
    M(bool, transition_active, false)                                         \
    M(float, transition_progress, 0.0f)                                       \
    M(int32_t, transition_dx, 0)                                              \
    M(int32_t, transition_dy, 0)                                              \
    /* True once a game has been started or loaded: only then are rooms */    \
    /* saved. */                                                              \
    M(bool, game_started, false)                                              \
    M(bool, editor_on, false)                                                 \
    M(int32_t, editor_tile, 1)

typedef Boss BossSet[BOSS_KIND_COUNT];

#define DECLARE_WORLD_MEMBER(type, name, start) type name = start;
struct World {
    WORLD_MEMBERS(DECLARE_WORLD_MEMBER)
};
#undef DECLARE_WORLD_MEMBER

// The one live world. Only the game writes it; tests, benchmarks and fuzz
// targets start each case from World().
extern World world;

#define BIND_WORLD_MEMBER(type, name, start) inline constexpr type &name = world.name;
WORLD_MEMBERS(BIND_WORLD_MEMBER)
#undef BIND_WORLD_MEMBER
inline constexpr Boss &boss1 = world.bosses[BOSS1_KIND];
inline constexpr Boss &boss2 = world.bosses[BOSS2_KIND];
inline constexpr Boss &boss4 = world.bosses[BOSS4_KIND];

// Empties the seven collections, leaving the single records as they are
// (after a death, and before a new game is built).
void clear_world(void);

// A 64-bit FNV-1a hash of the live world, member by member in list order,
// then the held input and the screen mode (a replay must agree on those
// too). Floats by their bits, never a pointer or padding, so that the same
// play gives the same hash in any build and on any machine.
uint64_t world_hash(void);
