// The object list: the default population, building the live world from it,
// and the saved game objects.bin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>

#include "actors/boss.h"
#include "core/world.h"
#include "game/build_world.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "sim_fixture.h"

namespace {

// The test reads the file with its own offsets, not through ObjectRecord.
const size_t REC = 256;

// Builds one record as it lies in the file: type at byte 0, x at 4, y at 8, health at 20, alive at
// 24. The bytes not set here stay zero, among them the five extra bytes at 25 to 29, which a
// caller patches afterwards when it needs books owned.
std::string record_bytes(int32_t type, int32_t x, int32_t y, float health, uint8_t alive)
{
    std::string b(REC, '\0');
    put_i32(b, 0, type);
    put_i32(b, 4, x);
    put_i32(b, 8, y);
    put_f32(b, 20, health);
    b[24] = (char)alive;
    return b;
}

// Views the vector's memory as one run of bytes, so two lists can be compared whole, reserved
// bytes included. This holds only while sizeof(ObjectRecord) equals REC; with another size the
// string would end too early or run past the list.
std::string list_bytes(const std::vector<ObjectRecord> &list)
{
    return std::string((const char *)list.data(), list.size() * REC);
}

// The list must come first, because build_world() takes what it builds from objects. Globals that
// no record describes keep what they held before, so a test that needs a clean start has to reset
// them itself.
void start_default_game(void)
{
    build_default_objects();
    build_world();
}

} // namespace

class DefaultObjectsTest : public SimTest {};

// Pins the default list by position. Other tests here address records by index (0 the player, 1
// the progress, 2 to 4 the bosses, 5 the fence, enemies from 6 on), so a changed order breaks them
// too.
TEST_F(DefaultObjectsTest, EveryRecordInItsOrder)
{
    build_default_objects();
    // Stops the test on a wrong size, since the checks below index the list directly.
    ASSERT_EQ(objects.size(), DEFAULT_WORLD_RECORDS);

    // The bosses stand in the order 1, 4, 2, not by number.
    struct Head {
        int32_t type, x, y;
    } heads[] = {
        {OBJECT_PLAYER, 320, 320},     {OBJECT_PROGRESS, 320, 320}, {OBJECT_BOSS1, -576, -272},
        {OBJECT_BOSS4, -1216, -1936}, {OBJECT_BOSS2, 896, -784},   {OBJECT_FENCE, 880, -832},
    };
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(objects[i].type, heads[i].type) << i;
        EXPECT_EQ(objects[i].x, heads[i].x) << i;
        EXPECT_EQ(objects[i].y, heads[i].y) << i;
    }
    // Byte k of the progress record's extra tells whether book slot k is owned, so a new game
    // starts with the book of slot 0 alone.
    const uint8_t progress_extra[5] = {1, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(objects[1].extra, progress_extra, 5), 0);

    // First and last record of every formation.
    struct At {
        size_t index;
        int32_t x, y;
    } marks[] = {
        {6, 30, 40},      {7, 60, 50},      {21, 60, 330},   {22, 30, -376},  {29, 30, -96},
        {30, 30, -376},   {43, 550, -376},  {44, 600, -376}, {51, 600, -96},  {52, 1265, -376},
        {53, 1240, -376}, {123, 1090, -56}, {124, 680, -1198}, {125, 680, -1173},
        {228, 1240, -1048}, {229, 25, -1208}, {230, 50, -1208}, {336, 300, -888},
    };
    // The marks come in pairs around each gap between formations: 7 and 21 bound one of 15
    // enemies, 22 and 29 the next of 8. An enemy added or lost in one formation shifts the marks
    // of all later ones.
    for (const At &m : marks) {
        EXPECT_EQ(objects[m.index].type, OBJECT_ENEMY) << m.index;
        EXPECT_EQ(objects[m.index].x, m.x) << m.index;
        EXPECT_EQ(objects[m.index].y, m.y) << m.index;
    }

    // Counts the enemies by the room their position falls in, which catches a record moved across
    // a room's border even when the marks still fit.
    std::map<std::pair<int, int>, int> per_room;
    for (size_t i = 0; i < objects.size(); i++) {
        const ObjectRecord &r = objects[i];
        EXPECT_EQ(r.health, 1.0f) << i;
        EXPECT_EQ(r.alive, 1) << i;
        // Record 1 is the progress record, whose extra bytes were compared above; starting k at 5
        // leaves it out of the zero check.
        for (int k = i == 1 ? 5 : 0; k < 5; k++)
            EXPECT_EQ(r.extra[k], 0) << i;
        for (uint8_t byte : r.reserved_a)
            EXPECT_EQ(byte, 0) << i;
        for (uint8_t byte : r.reserved_b)
            EXPECT_EQ(byte, 0) << i;
        if (r.type == OBJECT_ENEMY) {
            RoomCoord rc = room_of((float)r.x, (float)r.y);
            per_room[{rc.x, rc.y}]++;
        }
    }
    // Every other record is the only one of its type.
    std::set<int32_t> single_types;
    // insert() reports false in second when the type is already in the set, so a repeated type
    // fails here under its own name.
    for (const ObjectRecord &r : single_records())
        EXPECT_TRUE(single_types.insert(r.type).second) << object_type_name(r.type) << " twice";
    EXPECT_EQ(single_types.size(), DEFAULT_SINGLE_RECORDS);
    // The five counts add up to 331 enemies: 16 + 30 + 72 + 105 + 108.
    std::map<std::pair<int, int>, int> expected = {
        {{0, 0}, 16}, {{0, -1}, 30}, {{1, -1}, 72}, {{1, -3}, 105}, {{0, -3}, 108}};
    // Comparing whole maps also fails on an enemy in a room not listed, since that room would be
    // an extra key.
    EXPECT_EQ(per_room, expected);
}

class BuildWorldTest : public SimTest {};

// Checks both halves of building: what the records and fixed start values set, and what is left
// alone. The values compared are exact in a float, so plain equality is enough.
TEST_F(BuildWorldTest, DefaultListGivesTheStartOfANewGame)
{
    player.vx = 2.5f; // not part of the record: carried over
    // A boss's timer is not in the record either; it must come through the build unchanged.
    boss1.attack_timer = 0.75f;
    start_default_game();

    EXPECT_EQ(player.object_index, 0);
    EXPECT_EQ(player.x, 320.0f);
    EXPECT_EQ(player.y, 320.0f);
    EXPECT_EQ(player.w, 32.0f);
    EXPECT_EQ(player.h, 32.0f);
    EXPECT_EQ(player.face_x, 0);
    EXPECT_EQ(player.face_y, -1);
    EXPECT_EQ(player.speed, 3.0f);
    EXPECT_EQ(player.health, 1.0f);
    EXPECT_EQ(player.slot, 0);
    EXPECT_FALSE(player.shield);
    EXPECT_EQ(player.vx, 2.5f);

    EXPECT_EQ(progress_index, 1);
    // The owned bytes of the progress record widen to one integer for each book slot.
    const int32_t owned[5] = {1, 0, 0, 0, 0};
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(inventory.books[k].owned, owned[k]) << k;

    // Pairs each boss with its place in the list, which follows the list's order and not the boss
    // numbers.
    struct B {
        const Boss *b;
        int32_t index;
        float x, y;
    } bosses[] = {{&boss1, 2, -576.0f, -272.0f}, {&boss4, 3, -1216.0f, -1936.0f}, {&boss2, 4, 896.0f, -784.0f}};
    // The state comes from the record's first extra byte, zero in the default list, and the shown
    // health starts level with the real one.
    for (const B &b : bosses) {
        EXPECT_EQ(b.b->object_index, b.index);
        EXPECT_EQ(b.b->x, b.x);
        EXPECT_EQ(b.b->y, b.y);
        EXPECT_EQ(b.b->w, 128.0f);
        EXPECT_EQ(b.b->h, 128.0f);
        EXPECT_EQ(b.b->health, 1.0f);
        EXPECT_EQ(b.b->shown_health, 1.0f);
        EXPECT_EQ(b.b->state, 0);
    }
    EXPECT_EQ(boss2.dir_x, 1.0f);
    EXPECT_EQ(boss2.dir_y, 1.0f);
    EXPECT_EQ(boss1.attack_timer, 0.75f);
    EXPECT_EQ(fence.object_index, 5);
    EXPECT_EQ(fence.x, 880.0f);
    EXPECT_EQ(fence.y, -832.0f);
    EXPECT_EQ(fence.w, 128.0f);
    EXPECT_EQ(fence.h, 32.0f);

    // Gathers the enemy records' indices straight from the list, to be held against the links that
    // build_world() made.
    std::vector<int32_t> enemy_records;
    for (size_t i = 0; i < objects.size(); i++)
        if (objects[i].type == OBJECT_ENEMY)
            enemy_records.push_back((int32_t)i);
    ASSERT_EQ(enemies.size(), DEFAULT_WORLD_RECORDS - DEFAULT_SINGLE_RECORDS);
    // Both sizes must agree before the loop, which uses one index for both vectors.
    ASSERT_EQ(enemies.size(), enemy_records.size());
    for (size_t i = 0; i < enemies.size(); i++) {
        const Enemy &e = enemies[i];
        // Enemies keep the order of their records. A wrong index ends the test here, before it is
        // used to read the list.
        ASSERT_EQ(e.object_index, enemy_records[i]);
        EXPECT_EQ(e.x, (float)objects[e.object_index].x);
        EXPECT_EQ(e.y, (float)objects[e.object_index].y);
        EXPECT_EQ(e.w, 32.0f);
        EXPECT_EQ(e.health, 1.0f);
        EXPECT_EQ(e.dead, 0);
    }
}

// A record with alive 0 stays in the list but gets no live enemy, so an enemy's place in enemies
// and its record's index no longer differ by a fixed amount.
TEST_F(BuildWorldTest, KilledEnemiesAreNotBuilt)
{
    build_default_objects();
    // Marks records 6, 9, 12 and so on up to 33, all of them enemies, so living and dead ones
    // alternate at the start of the list.
    for (int i = 0; i < 10; i++)
        objects[6 + 3 * i].alive = 0;
    build_world();
    ASSERT_EQ(enemies.size(), DEFAULT_WORLD_RECORDS - DEFAULT_SINGLE_RECORDS - 10);
    int32_t last = -1;
    // Starting from -1 and asking for a strictly greater index each time proves the order and
    // rules out two enemies sharing a record.
    for (const Enemy &e : enemies) {
        EXPECT_GT(e.object_index, last);
        EXPECT_NE(objects[e.object_index].alive, 0);
        last = e.object_index;
    }
}

// Clearing empties the list and the other collections, but the player, the bosses and the
// inventory keep their values.
TEST_F(BuildWorldTest, ClearWorldEmptiesTheCollectionsOnly)
{
    start_default_game();
    // Puts something into each collection first; otherwise the checks for emptiness could pass
    // without clear_world() doing anything.
    pickups.push_back(Pickup());
    shots.push_back(Shot());
    oil_blobs.push_back(OilBlob());
    boss_shots.push_back(BossShot());
    add_damage_number(1.0f, 2.0f, 3);
    // Values the default game does not have, so a reset hidden in clear_world() or in the later
    // build would show.
    player.x = 77.0f;
    player.health = 0.0f;
    boss2.x = 5.0f;

    clear_world();
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(enemies.empty());
    EXPECT_TRUE(pickups.empty());
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(oil_blobs.empty());
    EXPECT_TRUE(boss_shots.empty());
    EXPECT_TRUE(damage_numbers.empty());
    EXPECT_EQ(player.health, 0.0f);
    EXPECT_EQ(inventory.books[0].owned, 1);

    // Building from the empty list builds nothing and points nowhere.
    build_world();
    // With no record to read, positions stay as they were while the links become -1. A link left
    // at its old index would let a later save write into a record that is no longer this object's.
    EXPECT_TRUE(enemies.empty());
    EXPECT_EQ(player.x, 77.0f);
    EXPECT_EQ(boss2.x, 5.0f);
    EXPECT_EQ(player.object_index, -1);
    EXPECT_EQ(progress_index, -1);
    EXPECT_EQ(boss1.object_index, -1);
    EXPECT_EQ(fence.object_index, -1);
}

// A boss saved dead while its book still lay on the floor gets its book
// back: it is set to drop it again on its next update.
TEST_F(BuildWorldTest, DeadBossWithItsBookNotOwnedDropsItAgain)
{
    // A boss goes back to state 0 only if its health is 0, its saved state is its dead state and a
    // book of its own is missing. The rows show which slots count: 2 for boss1, 3 for boss2, both
    // 1 and 4 for boss4. So boss4 with only slot 1 owned is revived to state 0, and with both it
    // stays dead.
    struct Case {
        size_t record;
        Boss *boss;
        int dead_state;
        float health;
        uint8_t owned[5];
        int expected_state;
    } cases[] = {
        {2, &boss1, BOSS1_DEAD, 0.0f, {1, 0, 0, 0, 0}, 0},
        {2, &boss1, BOSS1_DEAD, 0.0f, {1, 0, 1, 0, 0}, BOSS1_DEAD},
        {2, &boss1, BOSS1_DEAD, 0.5f, {1, 0, 0, 0, 0}, BOSS1_DEAD}, // not dead after all
        {4, &boss2, BOSS2_DEAD, 0.0f, {1, 0, 1, 0, 0}, 0},
        {4, &boss2, BOSS2_DEAD, 0.0f, {1, 0, 0, 1, 0}, BOSS2_DEAD},
        {3, &boss4, BOSS4_DEAD, 0.0f, {1, 1, 0, 0, 0}, 0},
        {3, &boss4, BOSS4_DEAD, 0.0f, {1, 0, 0, 0, 1}, 0},
        {3, &boss4, BOSS4_DEAD, 0.0f, {1, 1, 0, 0, 1}, BOSS4_DEAD},
        {3, &boss4, 2, 0.0f, {1, 0, 0, 0, 0}, 2}, // health 0 but not yet in the dead state
    };
    for (const Case &c : cases) {
        // Each case needs fresh globals, or the books and states of the case before could decide
        // the result.
        reset_game_globals();
        build_default_objects();
        objects[c.record].health = c.health;
        // For a boss record, the first extra byte holds the state.
        objects[c.record].extra[0] = (uint8_t)c.dead_state;
        // Record 1 is the progress record; its five bytes are the owned flags that the build
        // compares with the boss's state.
        memcpy(objects[1].extra, c.owned, 5);
        build_world();
        EXPECT_EQ(c.boss->state, c.expected_state) << "record " << c.record;
        // Only the state changes: the health stays 0, so the boss does not return to life.
        EXPECT_EQ(c.boss->health, c.health) << "record " << c.record;
    }
}

class SaveGameTest : public SimFileTest {};

// Changes live objects and checks the bytes that reach the file. Positions lose their fraction
// towards zero, not downwards: -0.5 becomes 0, -575.9 becomes -575 and -3.7 becomes -3. Health is
// stored as a float and keeps its exact value.
TEST_F(SaveGameTest, WritesTheLiveWorldIntoTheRecords)
{
    start_default_game();
    // These two go straight into the list, since no live object carries the reserved bytes.
    objects[5].reserved_b[100] = 0x5a; // reserved bytes travel unchanged
    objects[7].reserved_a[3] = 0x11;
    player.x = 100.75f;
    player.y = -0.5f;
    player.health = 0.625f;
    boss1.x = -575.9f;
    boss1.health = 0.0f;
    boss1.state = BOSS1_DEAD;
    // 0x104 is 260; cut to one byte it leaves 4, the value checked in record 3 below.
    boss4.state = 0x104; // only the low byte is kept
    boss2.y = -700.25f;
    fence.x = 1.0f; // the fence is never written back
    inventory.books[2].owned = 1;
    inventory.books[4].owned = 1;
    // Enemy 0 belongs to record 6 and enemy 1 to record 7, as six single records come before them.
    // The first tests the alive flag alone, the second a move and a loss of health.
    enemies[0].dead = 1;
    enemies[1].x = 12.9f;
    enemies[1].y = -3.7f;
    enemies[1].health = 0.25f;

    // Both streams are caught to show that a good save speaks only through the message on the
    // screen.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_game(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(message_text, "game saved");
    EXPECT_EQ(message_timer, 5.0f);

    std::string b = read_file("objects.bin");
    // The offsets below are read straight from the string, so a short file has to stop the test
    // here.
    ASSERT_EQ(b.size(), DEFAULT_WORLD_RECORDS * REC);
    // The save goes through this temporary file, which must not be left behind when it succeeds.
    EXPECT_FALSE(file_exists("objects.bin.tmp"));

    // player
    EXPECT_EQ(get_i32(b, 0), OBJECT_PLAYER);
    EXPECT_EQ(get_i32(b, 4), 100);
    EXPECT_EQ(get_i32(b, 8), 0);
    EXPECT_EQ(get_f32(b, 20), 0.625f);
    EXPECT_EQ((uint8_t)b[24], 1);
    // progress: slot k in byte k of extra
    const uint8_t owned[5] = {1, 0, 1, 0, 1};
    // The progress is record 1, so its flags begin at REC + 25, the start of extra.
    for (int k = 0; k < 5; k++)
        EXPECT_EQ((uint8_t)b[REC + 25 + k], owned[k]) << k;
    // boss1 at record 2, boss4 at 3, boss2 at 4
    EXPECT_EQ(get_i32(b, 2 * REC + 4), -575);
    EXPECT_EQ(get_f32(b, 2 * REC + 20), 0.0f);
    EXPECT_EQ((uint8_t)b[2 * REC + 25], BOSS1_DEAD);
    EXPECT_EQ((uint8_t)b[3 * REC + 25], 4);
    EXPECT_EQ(get_i32(b, 4 * REC + 8), -700);
    // fence untouched, reserved bytes kept
    EXPECT_EQ(get_i32(b, 5 * REC + 4), 880);
    // reserved_b starts at byte 30 of a record and reserved_a at byte 12, hence the offsets 30 +
    // 100 and 12 + 3.
    EXPECT_EQ((uint8_t)b[5 * REC + 30 + 100], 0x5a);
    EXPECT_EQ((uint8_t)b[7 * REC + 12 + 3], 0x11);
    // enemies 6 (dead, position as before) and 7 (moved)
    EXPECT_EQ((uint8_t)b[6 * REC + 24], 0);
    EXPECT_EQ(get_i32(b, 6 * REC + 4), 30);
    EXPECT_EQ(get_i32(b, 7 * REC + 4), 12);
    EXPECT_EQ(get_i32(b, 7 * REC + 8), -3);
    EXPECT_EQ(get_f32(b, 7 * REC + 20), 0.25f);
    EXPECT_EQ((uint8_t)b[7 * REC + 24], 1);

    // The list in memory is what was written.
    EXPECT_EQ(list_bytes(objects), b);
}

TEST_F(SaveGameTest, SavingTwiceGivesTheSameFileAndLoadsBack)
{
    start_default_game();
    player.x = 333.5f;
    enemies[4].dead = 1;
    ASSERT_EQ(save_game(), 0);
    std::string first = read_file("objects.bin");
    ASSERT_EQ(save_game(), 0);
    EXPECT_EQ(read_file("objects.bin"), first);

    // Copied before clear_world() empties the list, to compare with what the file brings back.
    std::vector<ObjectRecord> saved = objects;
    clear_world();
    testing::internal::CaptureStdout();
    ASSERT_EQ(load_objects(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading objects from savegame objects.bin\n");
    EXPECT_EQ(list_bytes(objects), list_bytes(saved));
    build_world();
    EXPECT_EQ(player.x, 333.0f);
    // One of the 331 default enemies was killed. Its record is still in the list, as the
    // comparison above shows, but it is not built.
    EXPECT_EQ(enemies.size(), 330u);
}

// No game loaded, or the player dead in this very frame: nothing is written
// and nothing is said, and an existing save stays as it is.
TEST_F(SaveGameTest, NothingIsSavedWithoutALivingGame)
{
    // A single record at another position, so any write by save_game() would change the file.
    const std::string old = record_bytes(OBJECT_PLAYER, 1, 2, 1.0f, 1);
    // NaN stands for "no game": the list is left empty.
    const float healths[] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.25f};
    // Runs each of the three refusals with and without an old file, to show that a refused save
    // neither creates a file nor touches one.
    for (int with_old = 0; with_old <= 1; with_old++) {
        for (float health : healths) {
            // Also brings the message timer back to 0, so that a value found later can only come
            // from this save.
            reset_game_globals();
            if (with_old)
                write_file("objects.bin", old);
            else
                unlink("objects.bin");
            // NaN is unequal to everything, itself included, so the marker needs isnan() and not a
            // comparison.
            if (!std::isnan(health)) {
                start_default_game();
                player.health = health;
            }
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            EXPECT_EQ(save_game(), -1) << health;
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(message_timer, 0.0f);
            EXPECT_EQ(file_exists("objects.bin"), with_old == 1);
            if (with_old) {
                EXPECT_EQ(read_file("objects.bin"), old);
            }
        }
    }
}

// A save that cannot be written must leave both copies as they were: the file on disk and the list
// in memory.
TEST_F(SaveGameTest, FailedSaveKeepsTheOldFileAndTheList)
{
    const std::string old = record_bytes(OBJECT_PLAYER, 1, 2, 1.0f, 1);
    write_file("objects.bin", old);
    ASSERT_EQ(mkdir("objects.bin.tmp", 0755), 0); // the temporary file cannot be made
    start_default_game();
    std::string list_before = list_bytes(objects);
    // Moved after the list was copied. Had the failed save left its changes in the list, record 0
    // would now hold x 5 instead of 320 and the last check would fail.
    player.x = 5.0f;

    testing::internal::CaptureStderr();
    EXPECT_EQ(save_game(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to write to file objects.bin (savegame)\n");
    EXPECT_EQ(read_file("objects.bin"), old);
    EXPECT_EQ(message_timer, MESSAGE_SECONDS);
    EXPECT_STREQ(message_text, "save failed  in the way");
    EXPECT_EQ(list_bytes(objects), list_before);
}

// Indices that point outside the list are skipped, never written through.
TEST_F(SaveGameTest, IndicesOutsideTheListAreSkipped)
{
    // Tries an index just past the end, the usual -1, another negative one, a far one and the
    // largest possible. The fence keeps its valid index, which does no harm as it is not written
    // back.
    start_default_game();
    std::string list_before = list_bytes(objects);
    player.object_index = (int32_t)objects.size();
    progress_index = -1;
    boss1.object_index = 100000;
    boss2.object_index = -7;
    boss4.object_index = INT32_MAX;
    for (Enemy &e : enemies)
        e.object_index = -1;
    // Differs from the record's 320, so a write through any wrong link would show in the file.
    player.x = 1.0f;
    // Skipped links are no error: the save still succeeds and writes the list as it stands.
    ASSERT_EQ(save_game(), 0);
    EXPECT_EQ(read_file("objects.bin"), list_before);
}

// The steps write back in a fixed order: the bosses as first, third and
// second, then the progress, the player and the enemies. A record two steps
// name (only a damaged or hand-made list does) keeps the later step's values.
TEST_F(SaveGameTest, ARecordTwoStepsNameKeepsTheLaterOnes)
{
    // Each row names the objects linked to record 2 and the x that must be left there, which is
    // that of the last step to write it.
    struct Case {
        const char *later;
        Boss *first, *second; // both write record 2
        Boss *last;           // writes record 2 after them, or null
        bool player_too;      // the player's step names record 2 as well
        int32_t expected_x;
    } cases[] = {
        {"boss4 after boss1", &boss1, &boss4, nullptr, false, 40},
        {"boss2 after boss4", &boss4, &boss2, nullptr, false, 20},
        {"boss2 after boss1 and boss4", &boss1, &boss4, &boss2, false, 20},
        {"the player after every boss", &boss1, &boss4, &boss2, true, 70},
    };
    for (const Case &c : cases) {
        // The row before changed the links, so every row starts from a newly built world.
        reset_game_globals();
        start_default_game();
        // Four different values, so the x in the file tells which step wrote last. In the first
        // row boss1 writes 10, then boss4 writes 40 over it, and 40 remains.
        boss1.x = 10.0f;
        boss2.x = 20.0f;
        boss4.x = 40.0f;
        player.x = 70.0f;
        // The last entry is null in rows that link only two bosses. Bosses not named keep their
        // own records; boss1's is record 2 already, so it also writes there first in the second
        // row.
        for (Boss *b : {c.first, c.second, c.last})
            if (b)
                b->object_index = 2;
        if (c.player_too)
            player.object_index = 2;
        ASSERT_EQ(save_game(), 0) << c.later;
        EXPECT_EQ(get_i32(read_file("objects.bin"), 2 * REC + 4), c.expected_x) << c.later;
    }
}

class LoadObjectsTest : public SimFileTest {};

// Anything shorter than one record counts as no save. The sizes are no file at all (-1), an empty
// one, a part of a record, and 255, one byte short of a whole one.
TEST_F(LoadObjectsTest, NoSaveOrNoWholeRecordGivesTheDefaults)
{
    std::string defaults = list_bytes(default_world_list());
    for (int size : {-1, 0, 100, 255}) {
        reset_game_globals();
        if (size < 0)
            unlink("objects.bin");
        else
            write_file("objects.bin", std::string((size_t)size, '\x07'));
        testing::internal::CaptureStdout();
        ASSERT_EQ(load_objects(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading default objects (no save game found)\n")
            << size;
        EXPECT_EQ(list_bytes(objects), defaults) << size;
        // Loading the defaults must not delete or rewrite the short file.
        if (size >= 0) {
            EXPECT_EQ(read_file("objects.bin").size(), (size_t)size);
        }
    }
}

// 1000 bytes hold three whole records; the rest is ignored. The records the
// file lacks come from the default list, appended after the loaded ones.
TEST_F(LoadObjectsTest, PartialSaveKeepsWholeRecordsAndGetsTheMissingOnes)
{
    // The three records take 768 bytes, and 232 bytes of filler bring the file to 1000, less than
    // a fourth record.
    std::string file = record_bytes(OBJECT_PLAYER, 100, 200, 0.5f, 1) +
                       record_bytes(OBJECT_PROGRESS, 0, 0, 1.0f, 1) +
                       record_bytes(OBJECT_ENEMY, 40, 50, 0.75f, 1);
    // Bytes 25 and 27 of the progress record are the owned flags of book slots 0 and 2.
    file[REC + 25] = 1;
    file[REC + 27] = 1;
    file += std::string(1000 - file.size(), '\x09');
    write_file("objects.bin", file);

    testing::internal::CaptureStdout();
    ASSERT_EQ(load_objects(), 0);
    // The file holds the player and the progress: every other single record
    // is added, in the default list's order.
    const size_t held = 2;
    std::string expected = "Loading objects from savegame objects.bin\n";
    std::vector<std::string> added = single_records_added_lines();
    // Skips the first two lines, which works because the player and the progress lead the default
    // list.
    for (size_t k = held; k < added.size(); k++)
        expected += added[k] + "\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    ASSERT_EQ(objects.size(), 3 + DEFAULT_SINGLE_RECORDS - held);
    EXPECT_EQ(list_bytes(objects).substr(0, 3 * REC), file.substr(0, 3 * REC));
    std::vector<ObjectRecord> singles = single_records();
    // Added records start at index 3, after the loaded ones: single record 2, boss1, goes to
    // objects[3], and single record 5, the fence, to objects[6].
    for (size_t k = held; k < singles.size(); k++)
        EXPECT_EQ(memcmp(&objects[3 + k - held], &singles[k], REC), 0) << k;

    build_world();
    EXPECT_EQ(player.x, 100.0f);
    EXPECT_EQ(player.health, 0.5f);
    EXPECT_EQ(inventory.books[2].owned, 1);
    EXPECT_EQ(boss1.object_index, 3);
    EXPECT_EQ(boss1.x, -576.0f);
    EXPECT_EQ(fence.object_index, 6);
    // Only single records are filled in. Enemies missing from the file stay missing, so the one
    // that was loaded is the only one built.
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].object_index, 2);
}

// Covers the repairs made while loading: missing single records are appended, a health that is not
// finite becomes 1, and positions are limited to 16777216 either way. That is 2 to the 24th, up to
// which a float holds every whole number exactly.
TEST_F(LoadObjectsTest, DamagedSaveStillGivesAPlayableGame)
{
    std::string file = list_bytes(default_world_list());
    put_i32(file, 0 * REC, 99);                         // the player record is gone
    put_i32(file, 2 * REC, 3);                          // so is boss1's
    put_f32(file, 10 * REC + 20, std::numeric_limits<float>::quiet_NaN());
    put_f32(file, 11 * REC + 20, -std::numeric_limits<float>::infinity());
    put_i32(file, 12 * REC + 4, INT32_MAX);
    put_i32(file, 12 * REC + 8, INT32_MIN);
    // Records 100 to 109 are all enemies; they count as killed, which is no damage and must be
    // kept.
    for (int i = 0; i < 10; i++)
        file[(size_t)(100 + i) * REC + 24] = 0;
    write_file("objects.bin", file);

    testing::internal::CaptureStdout();
    ASSERT_EQ(load_objects(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading objects from savegame objects.bin\n"
              "Save game has no player record; added the default one\n"
              "Save game has no boss1 record; added the default one\n");
    // The two records are added at the end, so no loaded record changes its index.
    ASSERT_EQ(objects.size(), DEFAULT_WORLD_RECORDS + 2);
    EXPECT_EQ(objects[0].type, 99); // kept, saved with the list, otherwise ignored
    EXPECT_EQ(objects[DEFAULT_WORLD_RECORDS].type, OBJECT_PLAYER);
    EXPECT_EQ(objects[DEFAULT_WORLD_RECORDS + 1].type, OBJECT_BOSS1);
    EXPECT_EQ(objects[10].health, 1.0f);
    EXPECT_EQ(objects[11].health, 1.0f);
    EXPECT_EQ(objects[12].x, 16777216);
    EXPECT_EQ(objects[12].y, -16777216);

    build_world();
    EXPECT_EQ(player.object_index, (int32_t)DEFAULT_WORLD_RECORDS);
    EXPECT_EQ(player.x, 320.0f);
    EXPECT_EQ(boss1.object_index, (int32_t)DEFAULT_WORLD_RECORDS + 1);
    // Only the ten killed enemies are missing; those with repaired health or position are built
    // like any other.
    EXPECT_EQ(enemies.size(), DEFAULT_WORLD_RECORDS - DEFAULT_SINGLE_RECORDS - 10);
    // Enemies start at record 6, so enemy 4 is record 10 with the NaN health and enemy 6 is record
    // 12 with the limited position.
    EXPECT_EQ(enemies[4].health, 1.0f);
    EXPECT_EQ(enemies[6].x, 16777216.0f);

    // The repaired list is what gets saved, two records longer than the damaged file.
    ASSERT_EQ(save_game(), 0);
    EXPECT_EQ(read_file("objects.bin").size(), (DEFAULT_WORLD_RECORDS + 2) * REC);
}

// An unusable save is an error and not a reason for the defaults: unlike a file too short for one
// record, it leaves the list empty and returns -1.
TEST_F(LoadObjectsTest, UnusableSaveFailsAndStaysOnDisk)
{
    // A directory under the save's name.
    ASSERT_EQ(mkdir("objects.bin", 0755), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_objects(), -1);
    // Joins both streams, so the check asks for this one line and nothing else, whichever stream
    // carries it.
    std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Save game objects.bin is not usable: not a regular file\n");
    // The directory must still be there, neither removed nor replaced by a file.
    struct stat st;
    ASSERT_EQ(stat("objects.bin", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(objects.empty());
    // Has to go before the next part can create a file of the same name.
    rmdir("objects.bin");

    // A file larger than any save of ours; 1 MiB itself is still accepted.
    write_file("objects.bin", std::string((size_t)MAX_SAVE_BYTES + 1, '\0'));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_objects(), -1);
    said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Save game objects.bin is not usable: larger than 1 MiB\n");
    EXPECT_EQ(read_file("objects.bin").size(), (size_t)MAX_SAVE_BYTES + 1);
    EXPECT_TRUE(objects.empty());

    // 1 MiB is exactly 4096 records of 256 bytes. The default list at the front already holds
    // every single record, so nothing is added and the size stays 4096.
    std::string largest = list_bytes(default_world_list());
    largest.resize((size_t)MAX_SAVE_BYTES, '\0'); // records of type 0: players
    write_file("objects.bin", largest);
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_objects(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(objects.size(), 4096u);
}
