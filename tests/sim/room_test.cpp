// Room files and the door rules.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/world.h"
#include "rooms/doors.h"
#include "rooms/room.h"
#include "sim_fixture.h"

namespace {

// Row-major index shared by the three layers. With 20 columns, cell(10, 0) is 10 and cell(19, 6)
// is 139.
int cell(int col, int row) { return row * ROOM_COLS + col; }

// A room file as the tools would write it: 788 bytes, coordinates at 780/784.
std::string room_bytes(int32_t x, int32_t y, uint8_t fill_ground = 2)
{
    // The layers lie one after another, 260 bytes each: ground from 0, decor from 260, solid from
    // 520. The decor and solid patterns repeat every 5 and every 3 cells, so door cells start with
    // mixed solid bytes: cell (0, 5), index 100, gets 0, while cell (0, 6), index 120, gets 1.
    std::string b(ROOM_FILE_SIZE, '\0');
    for (int i = 0; i < ROOM_CELLS; i++) {
        b[i] = (char)fill_ground;
        b[260 + i] = (char)(i % 5);
        b[520 + i] = (char)(i % 3 == 0);
    }
    put_i32(b, 780, x);
    put_i32(b, 784, y);
    return b;
}

// Health stays 1 whatever dead is, so a test can set the dead flag alone. The position is in world
// units, not relative to a room.
void add_enemy_at(float x, float y, int32_t dead = 0)
{
    Enemy e = Enemy();
    e.x = x;
    e.y = y;
    e.w = 32.0f;
    e.h = 32.0f;
    e.health = 1.0f;
    e.dead = dead;
    enemies.push_back(e);
}

void expect_cell(const Room &r, int col, int row, int ground, int solid)
{
    EXPECT_EQ(r.ground[cell(col, row)], ground) << "cell (" << col << ", " << row << ")";
    EXPECT_EQ(r.solid[cell(col, row)], solid) << "cell (" << col << ", " << row << ")";
}

} // namespace

class RoomFileTest : public SimFileTest {};

TEST_F(RoomFileTest, FileNamesFollowTheRoomCoordinates)
{
    char name[ROOM_FILE_NAME_SIZE];
    room_file_name(name, -2, -5);
    EXPECT_STREQ(name, "maps/room-2_-5.bin");
    room_file_name(name, 0, -1);
    EXPECT_STREQ(name, "maps/room0_-1.bin");
    // The longest name the coordinates can give: 36 characters, so the buffer must hold at least
    // 37 with the terminator.
    room_file_name(name, INT32_MIN, INT32_MIN);
    EXPECT_STREQ(name, "maps/room-2147483648_-2147483648.bin");
}

// Writes a room with negative coordinates, checks every layer at its offset,
// and reads it back unchanged.
TEST_F(RoomFileTest, SaveWritesTheRecordAndReadBringsItBack)
{
    // Without this flag save_room writes nothing and there would be no file to read back.
    game_started = true;
    for (int i = 0; i < ROOM_CELLS; i++) {
        // Ground holds 1 to 7, decor 16 to 26 and solid 0 or 1, with different periods, so swapped
        // layers or a shifted offset cannot pass unnoticed.
        current_room.ground[i] = (uint8_t)(i % 7 + 1);
        current_room.decor[i] = (uint8_t)(i % 11 + 16);
        current_room.solid[i] = (uint8_t)(i % 2);
    }
    current_room.x = -2;
    current_room.y = -5;
    save_room();

    std::string b = read_file("maps/room-2_-5.bin");
    ASSERT_EQ(b.size(), 788u);
    for (int i = 0; i < ROOM_CELLS; i++) {
        ASSERT_EQ((uint8_t)b[i], i % 7 + 1) << i;
        ASSERT_EQ((uint8_t)b[260 + i], i % 11 + 16) << i;
        ASSERT_EQ((uint8_t)b[520 + i], i % 2) << i;
    }
    EXPECT_EQ(get_i32(b, 780), -2);
    EXPECT_EQ(get_i32(b, 784), -5);
    EXPECT_FALSE(file_exists("maps/room-2_-5.bin.tmp"));

    Room back;
    // The filler makes the final memcmp fail if read_room leaves a byte of the record unset,
    // coordinates included.
    memset(&back, 0xee, sizeof back);
    ASSERT_EQ(read_room(back, -2, -5), 0);
    EXPECT_EQ(memcmp(&back, &current_room, sizeof back), 0);
}

TEST_F(RoomFileTest, StoredCoordinatesAreReplacedByTheName)
{
    // The file claims room (5, 7) but is named for (3, 4). The name wins on reading, and the save
    // below then writes the corrected coordinates to the same file instead of creating
    // room5_7.bin.
    write_file("maps/room3_4.bin", room_bytes(5, 7));
    ASSERT_EQ(read_room(current_room, 3, 4), 0);
    EXPECT_EQ(current_room.x, 3);
    EXPECT_EQ(current_room.y, 4);

    game_started = true;
    save_room();
    std::string b = read_file("maps/room3_4.bin");
    ASSERT_EQ(b.size(), 788u);
    EXPECT_EQ(get_i32(b, 780), 3);
    EXPECT_EQ(get_i32(b, 784), 4);
    EXPECT_FALSE(file_exists("maps/room5_7.bin"));
}

TEST_F(RoomFileTest, ShortFileLeavesTheRestEmpty)
{
    Room room;
    memset(&room, 0xaa, sizeof room);
    // The 100 bytes reach only ground cells 0 to 99. The rest of the three layers, up to byte 779,
    // must be zeroed rather than keep the 0xaa filler, and the coordinates come from the arguments
    // because the file ends before them.
    write_file("maps/room4_4.bin", std::string(100, '\x03'));
    ASSERT_EQ(read_room(room, 4, 4), 0);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(room.ground[i], 3) << i;
    const uint8_t *bytes = (const uint8_t *)&room;
    for (int i = 100; i < 780; i++)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(room.x, 4);
    EXPECT_EQ(room.y, 4);
}

TEST_F(RoomFileTest, MissingFileFailsAndLeavesTheRoomAlone)
{
    Room room;
    memset(&room, 0xaa, sizeof room);
    // A copy taken before the failed read, since a missing file must not leave the caller with a
    // half-changed room.
    Room before = room;
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_room(room, 9, -9), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load map: maps/room9_-9.bin\n");
    EXPECT_EQ(memcmp(&room, &before, sizeof room), 0);
}

TEST_F(RoomFileTest, NothingIsSavedBeforeAGameStarts)
{
    current_room.x = 0;
    current_room.y = 0;
    // Saving too early is a silent no-op, not a reported failure, hence the empty stderr as well
    // as the absent file.
    testing::internal::CaptureStderr();
    save_room();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(file_exists("maps/room0_0.bin"));
}

// Root can write anywhere, so the writes are made to fail by putting
// something in the way: a directory where the temporary file must go, or a
// plain file where maps/ should be.
TEST_F(RoomFileTest, FailedSaveKeepsTheOldFile)
{
    // Ground 4 differs from the zeroed room saved below, so even a partial overwrite would show in
    // the comparison.
    std::string old = room_bytes(1, 2, 4);
    write_file("maps/room1_2.bin", old);
    ASSERT_EQ(mkdir("maps/room1_2.bin.tmp", 0755), 0);
    game_started = true;
    // The coordinates must match the old file's name, or the save would aim at another path and
    // miss the directory placed in its way.
    clear_room(current_room, 1, 2);

    testing::internal::CaptureStderr();
    save_room();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to save map.\n");
    EXPECT_EQ(read_file("maps/room1_2.bin"), old);
}

TEST(RoomFileNoMapsTest, SaveWithoutMapsDirectoryReportsAndGoesOn)
{
    // This test does without the fixture and so resets the globals itself. The scratch directory
    // must come without maps/, because a plain file takes that name.
    reset_game_globals();
    ScratchDir dir(false);
    write_file("maps", "not a directory");
    game_started = true;
    clear_room(current_room, 0, 0);
    testing::internal::CaptureStderr();
    save_room();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to save map.\n");
    EXPECT_EQ(read_file("maps"), "not a directory");
}

TEST_F(RoomFileTest, ClearRoomIsEmptyAtItsCoordinates)
{
    memset(&current_room, 0x55, sizeof current_room);
    clear_room(current_room, -3, 8);
    Room empty;
    memset(&empty, 0, sizeof empty);
    empty.x = -3;
    empty.y = 8;
    EXPECT_EQ(memcmp(&current_room, &empty, sizeof empty), 0);
}

class DoorTest : public SimFileTest {};

// Room (0, -1): an enemy keeps the west door shut, the oil book opens the
// east one anyway; decor on the door cells is never touched.
TEST_F(DoorTest, WestDoorFollowsEnemiesEastDoorFollowsTheOilBook)
{
    // The file's ground is 0 throughout, so the tiles 8 and 1 expected below can come only from
    // the door rules applied inside read_room.
    std::string b = room_bytes(0, -1, 0);
    b[260 + cell(0, 5)] = 9;
    b[260 + cell(19, 6)] = 9;
    write_file("maps/room0_-1.bin", b);
    // y = -200 lies in room row -1, since -200 / 416 rounds down to -1, so this enemy counts for
    // room (0, -1).
    add_enemy_at(300.0f, -200.0f);
    inventory.books[2].owned = 1;

    Room room;
    ASSERT_EQ(read_room(room, 0, -1), 0);
    // A shut door cell is ground 8 with solid 1, an open one ground 1 with solid 0. Both bytes
    // have to change together.
    expect_cell(room, 0, 5, 8, 1);
    expect_cell(room, 0, 6, 8, 1);
    expect_cell(room, 19, 5, 1, 0);
    expect_cell(room, 19, 6, 1, 0);
    EXPECT_EQ(room.decor[cell(0, 5)], 9);
    EXPECT_EQ(room.decor[cell(19, 6)], 9);

    // Without the book and with the enemy gone it is the other way round.
    enemies.clear();
    inventory.books[2].owned = 0;
    // The same file is read again and gives the opposite doors: they follow the enemies and the
    // inventory at the time of reading, not what the file stores.
    ASSERT_EQ(read_room(room, 0, -1), 0);
    expect_cell(room, 0, 5, 1, 0);
    expect_cell(room, 0, 6, 1, 0);
    expect_cell(room, 19, 5, 8, 1);
    expect_cell(room, 19, 6, 8, 1);
}

TEST_F(DoorTest, OpenDoorsInTheFileComeBackClosedWhileEnemiesLive)
{
    for (int rx = 0; rx <= 1; rx++) {
        // The loop covers rooms (0, 0) and (1, -1), which both have a north door at columns 10 and
        // 11.
        int ry = rx == 0 ? 0 : -1;
        std::string b = room_bytes(rx, ry);
        b[cell(10, 0)] = 1;
        b[cell(11, 0)] = 1;
        b[520 + cell(10, 0)] = 0;
        b[520 + cell(11, 0)] = 0;
        char name[ROOM_FILE_NAME_SIZE];
        room_file_name(name, rx, ry);
        write_file(name, b);
        enemies.clear();
        // Places the enemy 100 units inside the room on both axes; for (1, -1) that is (740,
        // -316).
        add_enemy_at(rx * 640.0f + 100.0f, ry * 416.0f + 100.0f);

        Room room;
        ASSERT_EQ(read_room(room, rx, ry), 0);
        expect_cell(room, 10, 0, 8, 1);
        expect_cell(room, 11, 0, 8, 1);
    }
}

// The play update saves the game when open_doors says a door opened, so the
// second call must report nothing.
TEST_F(DoorTest, DoorOpensOnceAfterTheLastEnemy)
{
    write_file("maps/room0_0.bin", room_bytes(0, 0));
    add_enemy_at(60.0f, 330.0f);
    ASSERT_EQ(read_room(current_room, 0, 0), 0);
    // With the enemy alive the call changes nothing and returns false. The later true comes from
    // the change of tiles, so once the cells are open a further call is false again.
    EXPECT_FALSE(open_doors(current_room));
    expect_cell(current_room, 10, 0, 8, 1);

    enemies.clear();
    EXPECT_TRUE(open_doors(current_room));
    expect_cell(current_room, 10, 0, 1, 0);
    expect_cell(current_room, 11, 0, 1, 0);
    EXPECT_FALSE(open_doors(current_room));
}

TEST_F(DoorTest, PaintedDoorCellIsNotOpenedButClosedOnTheNextRead)
{
    write_file("maps/room1_-1.bin", room_bytes(1, -1));
    ASSERT_EQ(read_room(current_room, 1, -1), 0); // no enemies: opened at once
    // close_doors shuts the door without asking about enemies, which puts the cells back to tile 8
    // for the painting step.
    close_doors(current_room);
    current_room.ground[cell(10, 0)] = 5; // the author paints over one door cell

    // Cells are opened one by one, and only where the ground is still the door tile. Cell 11
    // changes, which is enough for true, while the painted cell 10 keeps ground 5 and stays solid.
    EXPECT_TRUE(open_doors(current_room));
    expect_cell(current_room, 10, 0, 5, 1);
    expect_cell(current_room, 11, 0, 1, 0);

    game_started = true;
    save_room();
    // (700, -300) falls in room (1, -1), so this read shuts the door and replaces the saved paint
    // with the door tile.
    add_enemy_at(700.0f, -300.0f);
    Room again;
    ASSERT_EQ(read_room(again, 1, -1), 0);
    expect_cell(again, 10, 0, 8, 1);
    expect_cell(again, 11, 0, 8, 1);
}

TEST_F(DoorTest, OnlyEnemiesOfTheRoomItselfCount)
{
    Room room;
    // Only the room's coordinates matter to the enemy check, so an empty room will do.
    clear_room(room, 0, 0);
    struct Case {
        float x, y;
        int32_t dead;
        bool counts;
    } cases[] = {
        {640.0f, 100.0f, 0, false},  // room (1, 0)
        {100.0f, -1.0f, 0, false},   // room (0, -1)
        {-1.0f, 100.0f, 0, false},   // room (-1, 0)
        {-0.5f, 100.0f, 0, true},    // truncated to 0 first: room (0, 0)
        {639.0f, 415.0f, 0, true},   // last pixel of the room
        {300.0f, 300.0f, 1, true},   // dead but not yet removed
    };
    for (const Case &c : cases) {
        enemies.clear();
        add_enemy_at(c.x, c.y, c.dead);
        // A dead enemy still counts until it is taken out of the list, so a door cannot open
        // between the death and the removal.
        EXPECT_EQ(room_has_live_enemies(room), c.counts) << c.x << ", " << c.y;
    }

    // Enemies elsewhere do not keep the door shut.
    enemies.clear();
    add_enemy_at(640.0f, 100.0f);
    add_enemy_at(100.0f, -1.0f);
    // The cleared room has ground 0 at the door; shutting it first gives open_doors tiles it can
    // open.
    close_doors(room);
    EXPECT_TRUE(open_doors(room));
    expect_cell(room, 10, 0, 1, 0);
}

TEST_F(DoorTest, OtherRoomsHaveNoDoors)
{
    Room room;
    clear_room(room, 1, 0);
    // Door tiles at the north, west and east door positions, not solid, with the book owned as
    // well: if room (1, 0) had doors, closing would set the solid bytes or opening would replace
    // the tiles. The byte comparison catches either.
    room.ground[cell(10, 0)] = 8;
    room.ground[cell(0, 5)] = 8;
    room.ground[cell(19, 5)] = 8;
    Room before = room;
    inventory.books[2].owned = 1;
    close_doors(room);
    EXPECT_FALSE(open_doors(room));
    EXPECT_EQ(memcmp(&room, &before, sizeof room), 0);
}
