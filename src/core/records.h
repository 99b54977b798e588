// The records the live world is made of (the player, the bosses, the
// collections' elements, ...) and the small helpers all of the simulation shares.
#pragma once
#include <cstdint>
#include <vector>

#include "core/books.h"
#include "core/fields.h"
#include "core/object_record.h"

// One simulation step; the game advances by exactly this much every frame.
const float FRAME_DT = 0.016666666f;

// The sizes of things on the floor, in pixels: a tile for most, four tiles
// square for a boss, four tiles wide for the fence.
const float PLAYER_SIZE = 32.0f;
const float ENEMY_SIZE = 32.0f;
const float PICKUP_SIZE = 32.0f;
const float BOSS_SIZE = 128.0f;
const float FENCE_WIDTH = 128.0f;
const float FENCE_HEIGHT = 32.0f;
// Pixels a frame along each held arrow.
const float PLAYER_SPEED = 3.0f;

#define PLAYER_FIELDS(F)                                                      \
    F(int32_t, object_index)                                                  \
    F(int32_t, frame)       /* 0..3 walking, 4 casting; chosen when drawn */  \
    F(float, anim_time)                                                       \
    F(float, hurt_timer)    /* protection left after a hit */                \
    F(float, health)        /* 0..1 */                                        \
    F(float, speed)                                                           \
    F(float, x) F(float, y) /* top-left corner */                             \
    F(float, w) F(float, h)                                                   \
    F(float, vx) F(float, vy)                                                 \
    F(int32_t, face_x) F(int32_t, face_y)                                     \
    F(int32_t, slot)        /* selected book slot */                          \
    F(bool, shield)
RECORD_FROM_FIELDS(Player, PLAYER_FIELDS)

#define BOOK_SLOT_FIELDS(F) F(int32_t, owned)
RECORD_FROM_FIELDS(BookSlot, BOOK_SLOT_FIELDS)

struct Inventory {
    BookSlot books[BOOK_SLOTS];
};
template <typename Fn> void visit_fields(Inventory &r, Fn &&fn) { fn(r.books); }
template <typename Fn> void visit_fields(const Inventory &r, Fn &&fn) { fn(r.books); }

#define BOSS_FIELDS(F)                                                        \
    F(int32_t, object_index)                                                  \
    F(float, x) F(float, y)                                                   \
    F(float, w) F(float, h)                                                   \
    F(float, dir_x) F(float, dir_y) /* the wanderer's heading */              \
    F(float, health)                /* 0: dead */                            \
    F(int32_t, state)                                                         \
    F(float, state_timer)                                                     \
    F(float, attack_timer)                                                    \
    F(float, number_timer)                                                    \
    F(float, shown_health)                                                    \
    F(bool, lightning)
RECORD_FROM_FIELDS(Boss, BOSS_FIELDS)

#define FENCE_FIELDS(F)                                                       \
    F(int32_t, object_index)                                                  \
    F(float, x) F(float, y)                                                   \
    F(float, w) F(float, h)                                                   \
    F(float, anim_time)
RECORD_FROM_FIELDS(Fence, FENCE_FIELDS)

#define ENEMY_FIELDS(F)                                                       \
    F(int32_t, object_index)                                                  \
    F(int32_t, frame)                                                         \
    F(float, anim_time)                                                       \
    F(float, hurt_timer)                                                      \
    F(float, health)                                                          \
    F(float, x) F(float, y)                                                   \
    F(float, w) F(float, h)                                                   \
    F(float, vx) F(float, vy)                                                 \
    F(int32_t, face_x) F(int32_t, face_y)                                     \
    F(int32_t, dead)
RECORD_FROM_FIELDS(Enemy, ENEMY_FIELDS)

// The texture is an OpenGL name, not play: it stays out of the field list
// (and so out of the hash); the kind already says which picture it is.
#define PICKUP_FIELDS(F)                                                      \
    F(float, x) F(float, y)                                                   \
    F(float, w) F(float, h)                                                   \
    F(int32_t, kind)
struct Pickup {
    uint32_t texture;
    PICKUP_FIELDS(DECLARE_FIELD)
};
template <typename Fn> void visit_fields(Pickup &r, Fn &&fn) { PICKUP_FIELDS(VISIT_FIELD) }
template <typename Fn> void visit_fields(const Pickup &r, Fn &&fn) { PICKUP_FIELDS(VISIT_FIELD) }

#define SHOT_FIELDS(F)                                                        \
    F(float, x) F(float, y)                                                   \
    F(float, vx) F(float, vy)                                                 \
    F(float, life)                                                            \
    F(bool, burning)                                                          \
    F(int32_t, oil_index)   /* the oil blob feeding a burning shot */
RECORD_FROM_FIELDS(Shot, SHOT_FIELDS)

#define OIL_BLOB_FIELDS(F)                                                    \
    F(float, x) F(float, y)                                                   \
    F(float, vx) F(float, vy)                                                 \
    F(float, life)                                                            \
    F(float, flight)                                                          \
    F(bool, ignited)
RECORD_FROM_FIELDS(OilBlob, OIL_BLOB_FIELDS)

#define BOSS_SHOT_FIELDS(F)                                                   \
    F(float, x) F(float, y)                                                   \
    F(float, vx) F(float, vy)                                                 \
    F(float, life)
RECORD_FROM_FIELDS(BossShot, BOSS_SHOT_FIELDS)

#define DAMAGE_NUMBER_FIELDS(F)                                               \
    F(float, x) F(float, y)                                                   \
    F(float, vx) F(float, vy)                                                 \
    F(float, life)                                                            \
    F(float, r) F(float, g) F(float, b) F(float, a)                           \
    F(int32_t, value)
RECORD_FROM_FIELDS(DamageNumber, DAMAGE_NUMBER_FIELDS)

#define ROOM_COORD_FIELDS(F) F(int32_t, x) F(int32_t, y)
RECORD_FROM_FIELDS(RoomCoord, ROOM_COORD_FIELDS)

inline bool operator==(RoomCoord a, RoomCoord b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(RoomCoord a, RoomCoord b) { return !(a == b); }

const int MESSAGE_SIZE = 64;
const float MESSAGE_SECONDS = 5.0f;
typedef char MessageText[MESSAGE_SIZE];

// Truncates toward zero like a C cast, but saturates instead of overflowing,
// so no value read from a damaged file can make the conversion undefined.
int32_t float_to_int(float v);

// The room holding a point: truncate toward zero, then floor-divide.
RoomCoord room_of(float x, float y);

bool circles_overlap(float ax, float ay, float ra, float bx, float by, float rb);

// The game's own generator: the same sequence on every run, never seeded.
int random15(void);

// Copies at most 63 characters, always terminated, and shows them for 5 s.
void show_message(const char *text);

// Counts a timer down by one frame, stopping at exactly 0.
void count_down(float &timer);

// Appends a red damage figure rising from (x, y).
void add_damage_number(float x, float y, int32_t value);

// The removal rule: the last element takes the place of the removed one.
template <typename T>
void remove_swap_last(std::vector<T> &items, size_t i)
{
    items[i] = items.back();
    items.pop_back();
}

