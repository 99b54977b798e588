#include "objects/save_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/file_read.h"
#include "core/safe_write.h"
#include "core/world.h"
#include "objects/default_world.h"

// Positions beyond this cannot be told apart as floats anyway, and keeping
// them here keeps every later conversion exact.
static const int32_t MAX_POSITION = 16777216;

static int32_t clamp_position(int32_t v)
{
    if (v > MAX_POSITION)
        return MAX_POSITION;
    if (v < -MAX_POSITION)
        return -MAX_POSITION;
    return v;
}

static void sanitize_record(ObjectRecord &r)
{
    if (!std::isfinite(r.health))
        r.health = 1.0f;
    r.x = clamp_position(r.x);
    r.y = clamp_position(r.y);
}

static bool list_has_type(int32_t type)
{
    for (size_t i = 0; i < objects.size(); i++) {
        if (objects[i].type == type)
            return true;
    }
    return false;
}

// A damaged save that lost one of the single records still gives a playable
// game: the missing record is taken from a new game and appended, so the
// indices of the records that are there stay what they were.
static void add_missing_records(void)
{
    size_t loaded = objects.size();
    build_default_objects();
    std::vector<ObjectRecord> defaults(objects.begin() + (long)loaded, objects.end());
    objects.resize(loaded);
    // Every record of a new game but the enemies is the only one of its type.
    for (const ObjectRecord &d : defaults) {
        if (d.type == OBJECT_ENEMY || list_has_type(d.type))
            continue;
        objects.push_back(d);
        printf("Save game has no %s record; added the default one\n", object_type_name(d.type));
    }
}

static void load_defaults(void)
{
    printf("Loading default objects (no save game found)\n");
    objects.clear();
    build_default_objects();
}

int load_objects(void)
{
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(SAVE_FILE_NAME, MAX_SAVE_BYTES, bytes);
    if (failure == ENOENT) {
        load_defaults();
        return 0;
    }
    if (failure != 0) {
        fprintf(stderr, "Save game %s is not usable: %s\n", SAVE_FILE_NAME,
                read_failure_text(failure, MAX_SAVE_BYTES).c_str());
        return -1;
    }
    return load_objects_from_memory(bytes.data(), bytes.size());
}

bool save_exists(void)
{
    std::vector<unsigned char> bytes;
    return read_whole_file(SAVE_FILE_NAME, MAX_SAVE_BYTES, bytes) != ENOENT;
}

int load_objects_from_memory(const unsigned char *bytes, size_t size)
{
    // A trailing part shorter than a record is ignored.
    size_t count = size / OBJECT_RECORD_SIZE;
    if (count == 0) {
        load_defaults();
        return 0;
    }

    printf("Loading objects from savegame %s\n", SAVE_FILE_NAME);
    objects.assign(count, ObjectRecord());
    memcpy(objects.data(), bytes, count * OBJECT_RECORD_SIZE);
    for (size_t i = 0; i < count; i++)
        sanitize_record(objects[i]);
    add_missing_records();
    return 0;
}

static void write_back_boss(std::vector<ObjectRecord> &list, const Boss &b)
{
    if (!object_index_valid(b.object_index))
        return;
    ObjectRecord &r = list[(size_t)b.object_index];
    r.x = float_to_int(b.x);
    r.y = float_to_int(b.y);
    r.health = b.health;
    r.extra[0] = (uint8_t)(b.state & 0xff);
}

std::vector<ObjectRecord> records_to_save(void)
{
    // The live world goes into a copy, so a failed write leaves both the
    // list and the old file as they were.
    std::vector<ObjectRecord> list = objects;

    for (BossKindId k : BOSS_SAVE_ORDER)
        write_back_boss(list, bosses[k]);

    if (object_index_valid(progress_index)) {
        ObjectRecord &r = list[(size_t)progress_index];
        for (int k = 0; k < BOOK_SLOTS; k++)
            r.extra[k] = (uint8_t)(inventory.books[k].owned & 0xff);
    }

    if (object_index_valid(player.object_index)) {
        ObjectRecord &r = list[(size_t)player.object_index];
        r.x = float_to_int(player.x);
        r.y = float_to_int(player.y);
        r.health = player.health;
    }

    for (size_t i = 0; i < enemies.size(); i++) {
        const Enemy &e = enemies[i];
        if (!object_index_valid(e.object_index))
            continue;
        ObjectRecord &r = list[(size_t)e.object_index];
        r.x = float_to_int(e.x);
        r.y = float_to_int(e.y);
        r.alive = e.dead == 0 ? 1 : 0;
        r.health = e.health;
    }
    return list;
}

int save_game(void)
{
    // Nothing to save before a game or after a game over; and a save in the
    // frame of the player's death would make the saved game unplayable.
    if (objects.empty() || !(player.health > 0.0f))
        return -1;

    std::vector<ObjectRecord> list = records_to_save();
    int result = write_file_safely(SAVE_FILE_NAME, list.data(), list.size() * sizeof(ObjectRecord));
    if (result < 0) {
        std::string message = save_failed_message(save_failure_cause(result));
        if (result == WRITE_READ_ONLY)
            fprintf(stderr, "Save game %s is read-only; not saved\n", SAVE_FILE_NAME);
        else
            fprintf(stderr, "Failed to write to file objects.bin (savegame)\n");
        show_message(message.c_str());
        return -1;
    }
    objects.swap(list);
    // A demo's game taken over by the player is saved in memory only.
    show_message(result == WRITE_KEPT_IN_MEMORY ? "not saved  demo" : "game saved");
    return 0;
}
