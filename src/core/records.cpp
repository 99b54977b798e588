/*
 * Shared simulation helpers for positions, timers and the live world's state. A position is
 * converted with saturation, then floor-divided into its room, so rooms left of or above the
 * origin are negative. The generator, message and damage-number calls change members that
 * world_hash covers, so one extra call changes the hash.
 */
#include "core/records.h"

#include <cmath>
#include <cstring>

#include "core/room_record.h"
#include "core/world.h"

int32_t float_to_int(float v)
{
    if (std::isnan(v))
        return 0;
    // The literal rounds to 2^31 as a float, so >= catches the first value the cast cannot hold.
    if (v >= 2147483647.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return (int32_t)v;
}

static int32_t floor_div(int32_t v, float size)
{
    return float_to_int(std::floor((float)v / size));
}

// The same floor division in integers, which is several times cheaper and
// gives the float formula's result for every v strictly within +-2^20 (checked
// for each such v); further out the float quotient rounds differently.
static const int32_t EXACT_INT_LIMIT = 1 << 20;

static int32_t floor_div_fast(int32_t v, int32_t size)
{
    if (v <= -EXACT_INT_LIMIT || v >= EXACT_INT_LIMIT)
        return floor_div(v, (float)size);
    int32_t q = v / size;
    // Division truncates toward zero: -1 / 640 gives 0 with a remainder, so -1; -640 divides
    // evenly and stays -1.
    return (v % size != 0 && v < 0) ? q - 1 : q;
}

RoomCoord room_of(float x, float y)
{
    RoomCoord r;
    r.x = floor_div_fast(float_to_int(x), ROOM_WIDTH);
    r.y = floor_div_fast(float_to_int(y), ROOM_HEIGHT);
    return r;
}

bool circles_overlap(float ax, float ay, float ra, float bx, float by, float rb)
{
    float dx = ax - bx;
    float dy = ay - by;
    float dist = std::sqrt(dx * dx + dy * dy);
    return ra + rb > dist;
}

int random15(void)
{
    // Unsigned wraparound is the modulus; state 1 becomes 2745024 and returns 41.
    random_state = random_state * 214013u + 2531011u;
    return (int)((random_state >> 16) & 32767u);
}

void show_message(const char *text)
{
    // strncpy zero-fills the rest, so no older text lingers in world_hash.
    strncpy(message_text, text, MESSAGE_SIZE - 1);
    message_text[MESSAGE_SIZE - 1] = '\0';
    message_timer = MESSAGE_SECONDS;
}

void count_down(float &timer)
{
    if (timer > 0.0f) {
        timer -= FRAME_DT;
        if (timer < 0.0f)
            timer = 0.0f;
    }
}

void add_damage_number(float x, float y, int32_t value)
{
    DamageNumber d;
    d.x = x;
    d.y = y;
    d.vx = 0.0f;
    d.vy = -2.0f;
    d.life = 0.5f;
    d.r = 1.0f;
    d.g = 0.0f;
    d.b = 0.0f;
    d.a = 1.0f;
    d.value = value;
    damage_numbers.push_back(d);
}
