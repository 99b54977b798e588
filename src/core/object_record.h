// The object list: one 256-byte record for everything in the world that can
// move, die or be collected. The save file is this list written whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

const int OBJECT_RECORD_SIZE = 256;

enum ObjectType : int32_t {
    OBJECT_PLAYER = 0,
    OBJECT_PROGRESS = 1,
    OBJECT_ENEMY = 2,
    OBJECT_BOSS1 = 4,
    OBJECT_BOSS2 = 5,
    OBJECT_FENCE = 6,
    OBJECT_BOSS4 = 7,
};

// What messages call a record of this type ("boss1"), "" for none.
inline const char *object_type_name(int32_t type)
{
    switch (type) {
    case OBJECT_PLAYER: return "player";
    case OBJECT_PROGRESS: return "progress";
    case OBJECT_ENEMY: return "enemy";
    case OBJECT_BOSS1: return "boss1";
    case OBJECT_BOSS2: return "boss2";
    case OBJECT_FENCE: return "fence";
    case OBJECT_BOSS4: return "boss4";
    default: return "";
    }
}

// The bosses, in the order they act, are drawn and are hashed; each is
// built from the record type beside it. actors/boss_table.cpp holds the
// rest of what makes each one.
enum BossKindId { BOSS1_KIND, BOSS2_KIND, BOSS4_KIND, BOSS_KIND_COUNT };
constexpr int32_t BOSS_RECORD_TYPES[BOSS_KIND_COUNT] = {OBJECT_BOSS1, OBJECT_BOSS2, OBJECT_BOSS4};

// The order a save writes the bosses back into their records, which is not
// the order they act in: where two of them name one record (a damaged or
// hand-made list), the one written last is what the file keeps.
constexpr BossKindId BOSS_SAVE_ORDER[BOSS_KIND_COUNT] = {BOSS1_KIND, BOSS4_KIND, BOSS2_KIND};

// The boss built from records of this type, or -1 for a type that is none.
constexpr int boss_kind_of_type(int32_t type)
{
    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        if (BOSS_RECORD_TYPES[k] == type)
            return k;
    return -1;
}

// True when no two entries of a list by kind are the same. A kind left out
// of such a list takes the value 0: in the save order the first kind, then
// written back twice; in the record types the player's type, then built
// from the player's record.
template <typename T> constexpr bool all_different(const T (&list)[BOSS_KIND_COUNT])
{
    for (int kind = 0; kind < BOSS_KIND_COUNT; kind++)
        for (int other = 0; other < kind; other++)
            if (list[other] == list[kind])
                return false;
    return true;
}
static_assert(all_different(BOSS_SAVE_ORDER), "the save order names every boss kind once");
static_assert(all_different(BOSS_RECORD_TYPES) && boss_kind_of_type(OBJECT_PLAYER) < 0,
              "every boss kind has a record type of its own");

// Same layout in memory and on disk (little-endian).
struct ObjectRecord {
    int32_t type;
    int32_t x;
    int32_t y;
    uint8_t reserved_a[8];
    float health;
    uint8_t alive;
    uint8_t extra[5];
    uint8_t reserved_b[226];
};

static_assert(sizeof(ObjectRecord) == OBJECT_RECORD_SIZE, "object record is 256 bytes");
static_assert(offsetof(ObjectRecord, type) == 0, "type at 0");
static_assert(offsetof(ObjectRecord, x) == 4, "x at 4");
static_assert(offsetof(ObjectRecord, y) == 8, "y at 8");
static_assert(offsetof(ObjectRecord, reserved_a) == 12, "reserved at 12");
static_assert(offsetof(ObjectRecord, health) == 20, "health at 20");
static_assert(offsetof(ObjectRecord, alive) == 24, "alive at 24");
static_assert(offsetof(ObjectRecord, extra) == 25, "extra at 25");
static_assert(offsetof(ObjectRecord, reserved_b) == 30, "reserved at 30");

// True when i names a record of the list.
bool object_index_valid(int32_t i);
