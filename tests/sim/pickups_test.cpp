// Potions and books: what collecting each kind does.
#include <cstring>
#include <string>

#include "actors/pickups.h"
#include "core/world.h"
#include "objects/save_file.h"
#include "sim/sim_fixture.h"

namespace {

// Clears all other fields and puts the pickup exactly where the fixture places the player, with
// the same size.
Pickup pickup_of(int32_t kind)
{
    Pickup p = Pickup();
    p.x = 100.0f;
    p.y = 100.0f;
    p.w = 32.0f;
    p.h = 32.0f;
    p.kind = kind;
    return p;
}

// A world small enough to save: the player's record and the progress record.
class PickupsFileTest : public SimFileTest {
protected:
    // Builds the list by hand and links the live objects to it, since save_game() writes back only
    // through indices that lie inside the list.
    void SetUp() override
    {
        SimFileTest::SetUp();
        ObjectRecord r;
        // Zeroes the reserved and extra bytes too, so the progress record starts with no book
        // owned.
        memset(&r, 0, sizeof r);
        r.type = OBJECT_PLAYER;
        r.x = 100;
        r.y = 100;
        r.health = 1.0f;
        r.alive = 1;
        objects.push_back(r);
        r.type = OBJECT_PROGRESS;
        objects.push_back(r);
        player.object_index = 0;
        progress_index = 1;
        // Neither the bosses nor the fence have a record here; -1 makes the save pass over the
        // bosses.
        boss1.object_index = boss2.object_index = boss4.object_index = -1;
        fence.object_index = -1;
        player.x = 100.0f;
        player.y = 100.0f;
        player.w = player.h = 32.0f;
        player.health = 1.0f;
    }
};

// The sums are written out as 0.5f + 0.1f because the float result need not equal the literal
// 0.6f, and the check is exact. From 0.95 the sum would be 1.05 and is cut to 1. Health at or
// below zero gains the tenth like any other.
TEST_F(PickupsFileTest, PotionGivesATenthOfHealthUpToFull)
{
    struct {
        float before, after;
    } cases[] = {{0.5f, 0.5f + 0.1f}, {0.95f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.1f}, {-0.2f, -0.2f + 0.1f}};
    for (const auto &k : cases) {
        player.health = k.before;
        collect_pickup(pickup_of(PICKUP_POTION));
        EXPECT_EQ(player.health, k.after) << "from " << k.before;
    }
    // A potion is not worth a save.
    EXPECT_FALSE(file_exists(SAVE_FILE_NAME));
    for (int i = 0; i < BOOK_SLOTS; i++)
        EXPECT_EQ(inventory.books[i].owned, 0);
}

// Kinds 1 to 5 fill slots 0 to 4, so kind 3, the oil book, goes to slot 2. Each one saves the game
// at once.
TEST_F(PickupsFileTest, BookIsOwnedSavedAndAnnounced)
{
    for (int kind = 1; kind <= 5; kind++) {
        SCOPED_TRACE(kind);
        // Every kind starts with no books, no message and no file, so what is found afterwards
        // comes from this pickup alone.
        inventory = Inventory();
        memset(message_text, 0, sizeof message_text);
        message_timer = 0.0f;
        remove(SAVE_FILE_NAME);

        collect_pickup(pickup_of(kind));
        for (int slot = 0; slot < BOOK_SLOTS; slot++)
            EXPECT_EQ(inventory.books[slot].owned, slot == kind - 1 ? 1 : 0);
        EXPECT_TRUE(file_exists(SAVE_FILE_NAME));
        // The oil book's door line replaces the save's own.
        EXPECT_STREQ(message_text, kind == 3 ? "a door opens in the east" : "game saved");
        EXPECT_EQ(message_timer, 5.0f);
    }
}

// Collecting a book twice leaves the inventory the same but still writes the file.
TEST_F(PickupsFileTest, BookAlreadyOwnedSavesAgain)
{
    collect_pickup(pickup_of(2));
    ASSERT_TRUE(file_exists(SAVE_FILE_NAME));
    // Removed so that the file's return proves a second save.
    remove(SAVE_FILE_NAME);
    Inventory before = inventory;
    collect_pickup(pickup_of(2));
    EXPECT_TRUE(file_exists(SAVE_FILE_NAME));
    EXPECT_EQ(memcmp(&before, &inventory, sizeof before), 0);
}

TEST_F(PickupsFileTest, OilBookLineShowsEvenWhenTheSaveFails)
{
    // A directory where the save file should go makes every save fail.
    ASSERT_EQ(system("mkdir objects.bin"), 0);
    // The output of the failing save is caught and dropped; only its effect on the game matters
    // here.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    collect_pickup(pickup_of(3));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // The book stays owned in memory even though it could not be saved, and the door line takes
    // the place of the save's own message.
    EXPECT_EQ(inventory.books[2].owned, 1);
    EXPECT_STREQ(message_text, "a door opens in the east");
}

// Tries a negative kind, 6, which is one past the last book, and a far larger one. None may change
// health or books, write a save or show a message.
TEST_F(PickupsFileTest, UnknownKindChangesNothing)
{
    for (int kind : {-1, 6, 100}) {
        collect_pickup(pickup_of(kind));
        EXPECT_EQ(player.health, 1.0f);
        for (int slot = 0; slot < BOOK_SLOTS; slot++)
            EXPECT_EQ(inventory.books[slot].owned, 0);
    }
    EXPECT_FALSE(file_exists(SAVE_FILE_NAME));
    EXPECT_EQ(message_timer, 0.0f);
}

}  // namespace
