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

struct Player {
    int32_t object_index;
    int32_t frame;  // 0..3 walking, 4 casting; chosen when drawn
    float anim_time;
    float hurt_timer;  // protection left after a hit
    float health;      // 0..1
    float speed;
    float x, y;  // top-left corner
    float w, h;
    float vx, vy;
    int32_t face_x, face_y;
    int32_t slot;  // selected book slot
    bool shield;
};
HASHED_FIELDS(Player, object_index, frame, anim_time, hurt_timer, health, speed, x, y, w, h, vx, vy,
              face_x, face_y, slot, shield)

struct BookSlot {
    int32_t owned;
};
HASHED_FIELDS(BookSlot, owned)

struct Inventory {
    BookSlot books[BOOK_SLOTS];
};
HASHED_FIELDS(Inventory, books)

struct Boss {
    int32_t object_index;
    float x, y;
    float w, h;
    float dir_x, dir_y;  // the wanderer's heading
    float health;        // 0: dead
    int32_t state;
    float state_timer;
    float attack_timer;
    float number_timer;
    float shown_health;
    bool lightning;
};
HASHED_FIELDS(Boss, object_index, x, y, w, h, dir_x, dir_y, health, state, state_timer,
              attack_timer, number_timer, shown_health, lightning)

struct Fence {
    int32_t object_index;
    float x, y;
    float w, h;
    float anim_time;
};
HASHED_FIELDS(Fence, object_index, x, y, w, h, anim_time)

struct Enemy {
    int32_t object_index;
    int32_t frame;
    float anim_time;
    float hurt_timer;
    float health;
    float x, y;
    float w, h;
    float vx, vy;
    int32_t face_x, face_y;
    int32_t dead;
};
HASHED_FIELDS(Enemy, object_index, frame, anim_time, hurt_timer, health, x, y, w, h, vx, vy, face_x,
              face_y, dead)

// Its picture follows from its kind (PICKUP_POTION or a book's kind).
struct Pickup {
    float x, y;
    float w, h;
    int32_t kind;
};
HASHED_FIELDS(Pickup, x, y, w, h, kind)

struct Shot {
    float x, y;
    float vx, vy;
    float life;
    bool burning;
    int32_t oil_index;  // the oil blob feeding a burning shot
};
HASHED_FIELDS(Shot, x, y, vx, vy, life, burning, oil_index)

struct OilBlob {
    float x, y;
    float vx, vy;
    float life;
    float flight;
    bool ignited;
};
HASHED_FIELDS(OilBlob, x, y, vx, vy, life, flight, ignited)

struct BossShot {
    float x, y;
    float vx, vy;
    float life;
};
HASHED_FIELDS(BossShot, x, y, vx, vy, life)

struct DamageNumber {
    float x, y;
    float vx, vy;
    float life;
    float r, g, b, a;
    int32_t value;
};
HASHED_FIELDS(DamageNumber, x, y, vx, vy, life, r, g, b, a, value)

struct RoomCoord {
    int32_t x, y;
};
HASHED_FIELDS(RoomCoord, x, y)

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

