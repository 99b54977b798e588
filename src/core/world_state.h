// The live world: every record the play simulation advances, its seven
// collections, and the small helpers all of the simulation shares.
#pragma once
#include <cstdint>
#include <vector>

#include "core/books.h"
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
    int32_t frame;
    float anim_time;
    float hurt_timer;
    float health;
    float speed;
    float x, y;
    float w, h;
    float vx, vy;
    int32_t face_x, face_y;
    int32_t slot;
    bool shield;
};

struct BookSlot {
    int32_t owned;
};

struct Inventory {
    BookSlot books[BOOK_SLOTS];
};

struct Boss {
    int32_t object_index;
    float x, y;
    float w, h;
    float dir_x, dir_y;
    float health;
    int32_t state;
    float state_timer;
    float attack_timer;
    float number_timer;
    float shown_health;
    bool lightning;
};

struct Fence {
    int32_t object_index;
    float x, y;
    float w, h;
    float anim_time;
};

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

struct Pickup {
    uint32_t texture;
    float x, y;
    float w, h;
    int32_t kind;
};

struct Shot {
    float x, y;
    float vx, vy;
    float life;
    bool burning;
    int32_t oil_index;
};

struct OilBlob {
    float x, y;
    float vx, vy;
    float life;
    float flight;
    bool ignited;
};

struct BossShot {
    float x, y;
    float vx, vy;
    float life;
};

struct DamageNumber {
    float x, y;
    float vx, vy;
    float life;
    float r, g, b, a;
    int32_t value;
};

struct RoomCoord {
    int32_t x, y;
};

inline bool operator==(RoomCoord a, RoomCoord b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(RoomCoord a, RoomCoord b) { return !(a == b); }

extern Player player;
extern Inventory inventory;
extern int32_t progress_index;
extern Boss boss1, boss2, boss4;
extern Fence fence;

extern std::vector<Enemy> enemies;
extern std::vector<Pickup> pickups;
extern std::vector<Shot> shots;
extern std::vector<OilBlob> oil_blobs;
extern std::vector<BossShot> boss_shots;
extern std::vector<DamageNumber> damage_numbers;
// objects (the seventh collection) is declared in core/object_record.h.

const int MESSAGE_SIZE = 64;
const float MESSAGE_SECONDS = 5.0f;
extern char message_text[MESSAGE_SIZE];
extern float message_timer;

// True once a game has been started or loaded: only then are rooms saved.
extern bool game_started;

// Truncates toward zero like a C cast, but saturates instead of overflowing,
// so no value read from a damaged file can make the conversion undefined.
int32_t float_to_int(float v);

// The room holding a point: truncate toward zero, then floor-divide.
RoomCoord room_of(float x, float y);

bool circles_overlap(float ax, float ay, float ra, float bx, float by, float rb);

// The game's own generator: the same sequence on every run, never seeded.
int random15(void);
extern uint32_t random_state;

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

