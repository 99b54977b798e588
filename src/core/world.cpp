#include "core/world.h"

#include "core/fnv1a.h"
#include "core/session.h"

World world;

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

namespace {

// FNV-1a, 64 bits, fed one value at a time so that padding never counts.
// Truth values count as four bytes, the file records and rooms (laid out
// without padding, as their formats pin) as their bytes.
struct WorldHasher {
    uint64_t h = FNV1A64_START;

    void bytes(const void *data, size_t size) { h = fnv1a64(data, size, h); }
    void operator()(int32_t v) { bytes(&v, sizeof v); }
    void operator()(uint32_t v) { bytes(&v, sizeof v); }
    void operator()(float v) { bytes(&v, sizeof v); }
    void operator()(bool v) { (*this)((int32_t)(v ? 1 : 0)); }
    void operator()(char v) { bytes(&v, 1); }
    void operator()(const ObjectRecord &r) { bytes(&r, sizeof r); }
    void operator()(const Room &r) { bytes(&r, sizeof r); }

    template <typename T, size_t N> void operator()(const T (&items)[N])
    {
        for (const T &item : items)
            (*this)(item);
    }
    template <typename T> void operator()(const std::vector<T> &items)
    {
        (*this)((uint32_t)items.size());
        for (const T &item : items)
            (*this)(item);
    }
    // Without a count, so that a world with every room readable hashes as it
    // did before the list existed (recorded demos keep their hashes).
    void operator()(const std::vector<RoomCoord> &rooms)
    {
        for (const RoomCoord &r : rooms)
            (*this)(r);
    }
    // Any record with a field list (HASHED_FIELDS): field by field.
    template <typename R> auto operator()(const R &r) -> decltype(visit_fields(r, *this))
    {
        visit_fields(r, *this);
    }
};

} // namespace

uint64_t world_hash(void)
{
    WorldHasher hash;
#define HASH_WORLD_MEMBER(type, name, start) hash(world.name);
    WORLD_MEMBERS(HASH_WORLD_MEMBER)
#undef HASH_WORLD_MEMBER
    hash(input);
    hash(screen_mode);
    return hash.h;
}
