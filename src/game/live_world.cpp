/*
 * Copies the whole live world into a WorldSnapshot and back, resets or empties it, and reduces it
 * to one 64-bit number. reset_world is just restore_world applied to the start_up_world value.
 * world_hash reads the globals directly and passes one running Hash through the per-type
 * functions, so the order of its calls is part of the result. A new global has to be added to
 * capture_world, restore_world and world_hash alike, since nothing ties the three lists together.
 */
#include "game/live_world.h"

#include <cstring>

#include "core/fnv1a.h"
#include "core/screen_mode.h"
#include "world/editor.h"
#include "world/transition.h"

WorldSnapshot start_up_world(void)
{
    // The empty parentheses zero the plain fields and leave the vectors empty, so only the
    // exceptions are set below.
    WorldSnapshot w = WorldSnapshot();
    w.random_state = 1;
    w.editor_tile = 1;
    w.screen_mode = MODE_MENU;
    return w;
}

WorldSnapshot capture_world(void)
{
    // Declared without an initialiser: a plain field left out below would reach restore_world as
    // an indeterminate value.
    WorldSnapshot w;
    w.player = player;
    w.inventory = inventory;
    w.progress_index = progress_index;
    w.boss1 = boss1;
    w.boss2 = boss2;
    w.boss4 = boss4;
    w.fence = fence;
    w.objects = objects;
    w.enemies = enemies;
    w.pickups = pickups;
    w.shots = shots;
    w.oil_blobs = oil_blobs;
    w.boss_shots = boss_shots;
    w.damage_numbers = damage_numbers;
    w.random_state = random_state;
    // All 64 bytes go over, past the terminator too, because world_hash reads the whole buffer.
    memcpy(w.message_text, message_text, sizeof w.message_text);
    w.message_timer = message_timer;
    w.current_room = current_room;
    w.next_room = next_room;
    w.unreadable_rooms = unreadable_rooms;
    w.transition_active = transition_active;
    w.transition_progress = transition_progress;
    w.transition_dx = transition_dx;
    w.transition_dy = transition_dy;
    w.game_started = game_started;
    w.editor_on = editor_on;
    w.editor_tile = editor_tile;
    w.input = input;
    w.screen_mode = screen_mode;
    return w;
}

// Pickups get back the OpenGL handles they had at the capture, which comparing hashes cannot check
// since hash_pickup skips them.
void restore_world(const WorldSnapshot &w)
{
    player = w.player;
    inventory = w.inventory;
    progress_index = w.progress_index;
    boss1 = w.boss1;
    boss2 = w.boss2;
    boss4 = w.boss4;
    fence = w.fence;
    objects = w.objects;
    enemies = w.enemies;
    pickups = w.pickups;
    shots = w.shots;
    oil_blobs = w.oil_blobs;
    boss_shots = w.boss_shots;
    damage_numbers = w.damage_numbers;
    random_state = w.random_state;
    memcpy(message_text, w.message_text, sizeof message_text);
    message_timer = w.message_timer;
    current_room = w.current_room;
    next_room = w.next_room;
    unreadable_rooms = w.unreadable_rooms;
    transition_active = w.transition_active;
    transition_progress = w.transition_progress;
    transition_dx = w.transition_dx;
    transition_dy = w.transition_dy;
    game_started = w.game_started;
    editor_on = w.editor_on;
    editor_tile = w.editor_tile;
    input = w.input;
    screen_mode = w.screen_mode;
}

void reset_world(void)
{
    restore_world(start_up_world());
}

// The player, bosses and fence keep an object_index into the list emptied here until build_world
// sets them afresh. The player's health stays too: after a death its exact 0 makes
// start_saved_game load the save.
void clear_world(void)
{
    objects.clear();
    enemies.clear();
    shots.clear();
    damage_numbers.clear();
    pickups.clear();
    oil_blobs.clear();
    boss_shots.clear();
}

// FNV-1a, 64 bits, fed one field at a time so that padding never counts.
struct Hash {
    uint64_t h = FNV1A64_START;

    // Each call starts from the value the last one returned, so many small pieces count as one
    // long run of bytes.
    void bytes(const void *data, size_t size) { h = fnv1a64(data, size, h); }
    void i32(int32_t v) { bytes(&v, sizeof v); }
    void u32(uint32_t v) { bytes(&v, sizeof v); }
    // By bits, 0.0f and -0.0f hash differently although they compare equal.
    void f32(float v) { bytes(&v, sizeof v); }
    // Widened to four bytes, as the size of a bool is up to the compiler.
    void flag(bool v) { i32(v ? 1 : 0); }
    // Cut to 32 bits so that builds with a 4-byte or an 8-byte size_t feed the same bytes.
    void count(size_t n) { u32((uint32_t)n); }
};

// Fields are listed by hand here and in the functions like it: one added to Player but not here
// could differ between two runs without the hash showing it.
static void hash_player(Hash &h, const Player &p)
{
    h.i32(p.object_index);
    h.i32(p.frame);
    h.f32(p.anim_time);
    h.f32(p.hurt_timer);
    h.f32(p.health);
    h.f32(p.speed);
    h.f32(p.x);
    h.f32(p.y);
    h.f32(p.w);
    h.f32(p.h);
    h.f32(p.vx);
    h.f32(p.vy);
    h.i32(p.face_x);
    h.i32(p.face_y);
    h.i32(p.slot);
    h.flag(p.shield);
}

// Nothing marks which boss this is; only the fixed order of the calls in world_hash tells the
// three apart.
static void hash_boss(Hash &h, const Boss &b)
{
    h.i32(b.object_index);
    h.f32(b.x);
    h.f32(b.y);
    h.f32(b.w);
    h.f32(b.h);
    h.f32(b.dir_x);
    h.f32(b.dir_y);
    h.f32(b.health);
    h.i32(b.state);
    h.f32(b.state_timer);
    h.f32(b.attack_timer);
    h.f32(b.number_timer);
    h.f32(b.shown_health);
    h.flag(b.lightning);
}

static void hash_fence(Hash &h, const Fence &f)
{
    h.i32(f.object_index);
    h.f32(f.x);
    h.f32(f.y);
    h.f32(f.w);
    h.f32(f.h);
    h.f32(f.anim_time);
}

static void hash_enemy(Hash &h, const Enemy &e)
{
    h.i32(e.object_index);
    h.i32(e.frame);
    h.f32(e.anim_time);
    h.f32(e.hurt_timer);
    h.f32(e.health);
    h.f32(e.x);
    h.f32(e.y);
    h.f32(e.w);
    h.f32(e.h);
    h.f32(e.vx);
    h.f32(e.vy);
    h.i32(e.face_x);
    h.i32(e.face_y);
    h.i32(e.dead);
}

// The texture name is left out: it is an OpenGL handle, not play, and the
// kind already says which picture the pickup shows.
static void hash_pickup(Hash &h, const Pickup &p)
{
    h.f32(p.x);
    h.f32(p.y);
    h.f32(p.w);
    h.f32(p.h);
    h.i32(p.kind);
}

static void hash_shot(Hash &h, const Shot &s)
{
    h.f32(s.x);
    h.f32(s.y);
    h.f32(s.vx);
    h.f32(s.vy);
    h.f32(s.life);
    h.flag(s.burning);
    h.i32(s.oil_index);
}

static void hash_oil_blob(Hash &h, const OilBlob &o)
{
    h.f32(o.x);
    h.f32(o.y);
    h.f32(o.vx);
    h.f32(o.vy);
    h.f32(o.life);
    h.f32(o.flight);
    h.flag(o.ignited);
}

static void hash_boss_shot(Hash &h, const BossShot &s)
{
    h.f32(s.x);
    h.f32(s.y);
    h.f32(s.vx);
    h.f32(s.vy);
    h.f32(s.life);
}

static void hash_damage_number(Hash &h, const DamageNumber &d)
{
    h.f32(d.x);
    h.f32(d.y);
    h.f32(d.vx);
    h.f32(d.vy);
    h.f32(d.life);
    h.f32(d.r);
    h.f32(d.g);
    h.f32(d.b);
    h.f32(d.a);
    h.i32(d.value);
}

// Object records and rooms are laid out without padding (their sizes are
// the file formats' and are checked where the types are declared).
static void hash_room(Hash &h, const Room &r) { h.bytes(&r, sizeof r); }

static void hash_input(Hash &h, const InputState &in)
{
    h.flag(in.key_left);
    h.flag(in.key_right);
    h.flag(in.key_up);
    h.flag(in.key_down);
    h.flag(in.key_cast);
    h.flag(in.key_enter);
    h.flag(in.key_escape);
    h.i32(in.mouse_x);
    h.i32(in.mouse_y);
    h.flag(in.mouse_left);
    h.flag(in.mouse_right);
    h.flag(in.mouse_middle);
}

template <typename T>
static void hash_all(Hash &h, const std::vector<T> &items, void (*one)(Hash &, const T &))
{
    // The count keeps neighbouring collections apart. Two boss shots (2 x 20 bytes) and no damage
    // numbers feed as many bytes as no boss shots and one damage number (40 bytes), but the counts
    // 2, 0 and 0, 1 differ.
    h.count(items.size());
    for (size_t i = 0; i < items.size(); i++)
        one(h, items[i]);
}

// Taken as raw bytes, so a field added to ObjectRecord is hashed without a change here.
static void hash_record(Hash &h, const ObjectRecord &r) { h.bytes(&r, sizeof r); }

uint64_t world_hash(void)
{
    Hash h;
    hash_player(h, player);
    for (int k = 0; k < BOOK_SLOTS; k++)
        h.i32(inventory.books[k].owned);
    h.i32(progress_index);
    hash_boss(h, boss1);
    hash_boss(h, boss2);
    hash_boss(h, boss4);
    hash_fence(h, fence);
    hash_all(h, objects, hash_record);
    hash_all(h, enemies, hash_enemy);
    hash_all(h, pickups, hash_pickup);
    hash_all(h, shots, hash_shot);
    hash_all(h, oil_blobs, hash_oil_blob);
    hash_all(h, boss_shots, hash_boss_shot);
    hash_all(h, damage_numbers, hash_damage_number);
    h.u32(random_state);
    h.bytes(message_text, sizeof message_text);
    h.f32(message_timer);
    hash_room(h, current_room);
    hash_room(h, next_room);
    // Nothing when there are none, so that a world with every room readable
    // hashes as it did before the list existed (recorded demos keep it).
    for (const RoomCoord &r : unreadable_rooms) {
        // Each room adds 8 bytes in list order, so the order of the list counts too.
        h.i32(r.x);
        h.i32(r.y);
    }
    h.flag(transition_active);
    h.f32(transition_progress);
    h.i32(transition_dx);
    h.i32(transition_dy);
    h.flag(game_started);
    h.flag(editor_on);
    h.i32(editor_tile);
    hash_input(h, input);
    h.i32(screen_mode);
    return h.h;
}
