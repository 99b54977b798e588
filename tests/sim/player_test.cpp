// The player's update: harm, pickups, spells and walking.
#include <cmath>
#include <vector>

#include "actors/player.h"
#include "actors/shots.h"
#include "app/events.h"
#include "core/session.h"
#include "core/world.h"
#include "rooms/transition.h"
#include "sim/sim_fixture.h"

namespace {

// Puts a healthy player at a known place with no harm near. Tests also call SetUp again in
// mid-test to start over, so whatever a case disturbs has to be restored there.
class PlayerTest : public SimTest {
protected:
    void SetUp() override
    {
        // Must come first: the values below are laid over the state the base class prepares.
        SimTest::SetUp();
        player.x = 300.0f;
        player.y = 200.0f;
        player.w = 32.0f;
        player.h = 32.0f;
        player.health = 1.0f;
        player.speed = 3.0f;
        // Facing up, as y grows downward.
        player.face_x = 0;
        player.face_y = -1;
        // The fence record is all zero at start-up; keep it off the player.
        fence.x = 100000.0f;
        fence.y = 100000.0f;
        fence.w = 128.0f;
        fence.h = 32.0f;
    }
    // Half of the 32-pixel box; harm distances are measured from this point.
    float centre_x() const { return player.x + 16.0f; }
    float centre_y() const { return player.y + 16.0f; }
};

BossShot boss_shot_at(float x, float y)
{
    BossShot s = BossShot();
    s.x = x;
    s.y = y;
    s.life = 100.0f;
    return s;
}

// Runs updates until the player dies; returns the updates (from 1) in which
// health fell.
std::vector<int> updates_with_harm_until_death(void)
{
    std::vector<int> hits;
    // The limit ends the loop if a source never kills, and the caller's count check then fails
    // instead of the test hanging. Since update_player alone is called, bosses and shots stay
    // where the case put them.
    for (int update = 1; update <= 20000 && player.health > 0.0f; update++) {
        float before = player.health;
        update_player();
        if (player.health < before)
            hits.push_back(update);
    }
    return hits;
}

TEST_F(PlayerTest, DeathComesAfterTheExactNumberOfHits)
{
    enum Source { BOSS1, BOSS2, BOSS_SHOT, BURNING_OIL, LIGHTNING };
    // A count follows from the harm per hit: at 0.3 the first boss leaves 0.7, 0.4, 0.1 and then
    // kills with the fourth. Lightning takes 0.007, so 142 hits leave about 0.006 and the 143rd
    // kills. Counts come from repeated float subtraction, where rounding may cost or save a hit.
    // The spacing is how long a hit protects the player; lightning gives no protection and strikes
    // every update.
    struct {
        const char *what;
        Source source;
        size_t hits;
        int spacing;  // updates from one hit to the next
    } cases[] = {
        {"first boss", BOSS1, 4, 25},   {"second boss", BOSS2, 10, 61},
        {"boss shot", BOSS_SHOT, 10, 25}, {"burning oil", BURNING_OIL, 51, 13},
        {"lightning", LIGHTNING, 143, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // Brings back full health and clears the previous source, so that one source acts per row.
        SetUp();
        switch (k.source) {
        case BOSS1:
            boss1.health = 1.0f;
            boss1.x = centre_x() - 64.0f;
            boss1.y = centre_y() - 64.0f;
            break;
        case BOSS2:
            boss2.health = 1.0f;
            boss2.x = centre_x() - 64.0f;
            boss2.y = centre_y() - 64.0f;
            break;
        case BOSS_SHOT:
            // Five pixels off centre is well within reach, and no perfect overlap is needed.
            boss_shots.push_back(boss_shot_at(centre_x() + 5.0f, centre_y()));
            break;
        case BURNING_OIL:
            shots.push_back(burning_shot_at(centre_x(), centre_y() - 10.0f));
            break;
        case LIGHTNING:
            boss4.health = 1.0f;
            boss4.lightning = true;
            boss4.x = -50000.0f;  // anywhere at all
            break;
        }
        std::vector<int> hits = updates_with_harm_until_death();
        EXPECT_EQ(hits.size(), k.hits);
        EXPECT_LE(player.health, 0.0f);
        // Guards the access to hits[0] below.
        ASSERT_FALSE(hits.empty());
        // Harm lands in the very first update, with no delay before the first hit.
        EXPECT_EQ(hits[0], 1);
        for (size_t i = 1; i < hits.size(); i++)
            ASSERT_EQ(hits[i] - hits[i - 1], k.spacing) << "hit " << i;
        if (k.source == BURNING_OIL) {
            // Burning oil alone shows numbers, one per hit. The player never moved, so the first
            // number can be checked against the present position: the middle of the top edge.
            ASSERT_EQ(damage_numbers.size(), 51u);
            EXPECT_EQ(damage_numbers[0].value, 2);
            EXPECT_EQ(damage_numbers[0].x, player.x + 16.0f);
            EXPECT_EQ(damage_numbers[0].y, player.y);
        } else {
            EXPECT_TRUE(damage_numbers.empty());
        }
    }
}

TEST_F(PlayerTest, HarmSourcesOfOneUpdateAddUp)
{
    // Lightning and a boss shot: both, and the shot's protection stays.
    boss4.health = 1.0f;
    boss4.lightning = true;
    boss_shots.push_back(boss_shot_at(centre_x(), centre_y()));
    update_player();
    // 1 - 0.007 - 0.1 = 0.893. The subtractions are written in the order the update makes them,
    // since another order could round differently and fail the exact comparison.
    EXPECT_EQ(player.health, 1.0f - 0.007f - 0.1f);
    // Still the full 0.4, so protection gained in an update is not shortened by that same update.
    EXPECT_EQ(player.hurt_timer, 0.4f);

    // Two boss shots on the player, and burning oil that finds the player
    // already protected: no damage number.
    SetUp();
    boss_shots.push_back(boss_shot_at(centre_x(), centre_y()));
    boss_shots.push_back(boss_shot_at(centre_x() - 20.0f, centre_y()));
    shots.push_back(burning_shot_at(centre_x(), centre_y()));
    update_player();
    // The first shot's protection does not stop the second one, so both count and 0.8 remains. The
    // burning oil does respect it.
    EXPECT_EQ(player.health, 1.0f - 0.1f - 0.1f);
    EXPECT_EQ(player.hurt_timer, 0.4f);
    EXPECT_TRUE(damage_numbers.empty());

    // Lightning alone leaves the player open.
    SetUp();
    boss4.health = 1.0f;
    boss4.lightning = true;
    update_player();
    EXPECT_EQ(player.hurt_timer, 0.0f);
    // A dead boss does no harm.
    SetUp();
    // Neither boss is given health here, so the lightning flag and the overlap must both be
    // ignored.
    boss4.lightning = true;
    boss1.x = centre_x() - 64.0f;
    boss1.y = centre_y() - 64.0f;
    update_player();
    EXPECT_EQ(player.health, 1.0f);
}

TEST_F(PlayerTest, HarmReachesOnlyWithinItsDistance)
{
    // Boss shots and burning oil reach strictly inside 16 + 16 of the centre.
    struct {
        float distance;
        bool hurts;
    } cases[] = {{31.9f, true}, {32.0f, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.distance);
        SetUp();
        boss_shots.push_back(boss_shot_at(centre_x() + k.distance, centre_y()));
        update_player();
        EXPECT_EQ(player.health < 1.0f, k.hurts);
        SetUp();
        shots.push_back(burning_shot_at(centre_x(), centre_y() + k.distance));
        update_player();
        EXPECT_EQ(player.health < 1.0f, k.hurts);
    }
    // A cast shot never hurts the player.
    SetUp();
    // Placed at distance zero, so the burning flag alone decides the outcome.
    Shot cast = burning_shot_at(centre_x(), centre_y());
    cast.burning = false;
    shots.push_back(cast);
    update_player();
    EXPECT_EQ(player.health, 1.0f);
}

TEST_F(PlayerTest, FenceTakesAllHealthUnlessShielded)
{
    // Touching edges count.
    fence.x = player.x + 32.0f;
    fence.y = player.y - 10.0f;
    update_player();
    // The fence leaves exactly zero, and sets no protection timer.
    EXPECT_EQ(player.health, 0.0f);
    EXPECT_EQ(player.hurt_timer, 0.0f);

    SetUp();
    fence.x = player.x + 32.0f;
    fence.y = player.y - 10.0f;
    // Harm is tested before spells are handled, so the value carried in from outside is the one
    // that counts. No cast key is held to renew it.
    player.shield = true;  // as the last update left it
    update_player();
    EXPECT_EQ(player.health, 1.0f);
}

TEST_F(PlayerTest, ShieldHoldsOffHarmWhileCastAndOneUpdateAfter)
{
    // Slot 3 holds the shield spell, which needs its book to be owned.
    inventory.books[3].owned = 1;
    player.slot = 3;
    boss1.health = 1.0f;
    // Kept far away at first: harm is tested before the cast raises the shield, so a near boss
    // would still hurt in this update.
    boss1.x = 100000.0f;
    input.key_cast = true;
    update_player();
    EXPECT_TRUE(player.shield);

    boss1.x = centre_x() - 64.0f;
    boss1.y = centre_y() - 64.0f;
    // A second kind of harm, so that the shield is tried against a boss and burning oil together.
    shots.push_back(burning_shot_at(centre_x(), centre_y()));
    update_player();
    EXPECT_EQ(player.health, 1.0f);
    EXPECT_TRUE(player.shield);

    input.key_cast = false;
    update_player();  // harm tests still see the shield; then it drops
    EXPECT_EQ(player.health, 1.0f);
    EXPECT_FALSE(player.shield);
    update_player();
    // Exactly one boss hit. The burning shot is still on the player but adds nothing, because the
    // boss's hit already protects.
    EXPECT_EQ(player.health, 1.0f - 0.3f);
}

TEST_F(PlayerTest, WalkingFollowsTheKeysWithFirstKeyWinning)
{
    // About -2.1213, the speed of 3 shared between two axes. It is computed in this order so that
    // it can be compared exactly.
    const float diag = 3.0f * (-1.0f / std::sqrt(2.0f));
    struct {
        const char *what;
        bool left, right, up, down;
        // The facing before the update, chosen to differ from the expected one in the walking rows
        // so that a facing left unchanged is noticed. The standing row expects it back.
        int32_t face_x0, face_y0;
        float vx, vy;
        int32_t face_x, face_y;
    } cases[] = {
        {"left and right walk left", true, true, false, false, 0, -1, -3.0f, 0.0f, -1, 0},
        {"up and down walk up", false, false, true, true, 1, 0, 0.0f, -3.0f, 0, -1},
        {"left and up walk diagonally", true, false, true, false, 0, 1, diag, diag, -1, -1},
        {"down alone", false, false, false, true, 1, 0, 0.0f, 3.0f, 0, 1},
        {"standing keeps the facing", false, false, false, false, -1, 1, 0.0f, 0.0f, -1, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        input.key_left = k.left;
        input.key_right = k.right;
        input.key_up = k.up;
        input.key_down = k.down;
        player.face_x = k.face_x0;
        player.face_y = k.face_y0;
        update_player();
        EXPECT_EQ(player.vx, k.vx);
        EXPECT_EQ(player.vy, k.vy);
        // The velocity is a distance per update, added whole and not scaled by frame time.
        EXPECT_EQ(player.x, 300.0f + k.vx);
        EXPECT_EQ(player.y, 200.0f + k.vy);
        EXPECT_EQ(player.face_x, k.face_x);
        EXPECT_EQ(player.face_y, k.face_y);
        // Walking diagonally must not be faster: the length is 3 in each walking row. The
        // tolerance allows for rounding in the diagonal components.
        EXPECT_NEAR(std::sqrt(player.vx * player.vx + player.vy * player.vy),
                    k.vx == 0.0f && k.vy == 0.0f ? 0.0f : 3.0f, 1e-6f);
    }
}

TEST_F(PlayerTest, CastWithoutAUsableBookCreatesNothingAndFreezesTheAim)
{
    // Slots 1 and 4 create nothing even with their book owned. Slot 2 with only book 0 owned shows
    // that the selected slot's own book is what matters.
    struct {
        int slot;
        int owned_slot;  // -1: none owned
    } cases[] = {{0, -1}, {1, 1}, {2, 0}, {3, -1}, {4, 4}, {1, -1}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.slot);
        SetUp();
        if (k.owned_slot >= 0)
            inventory.books[k.owned_slot].owned = 1;
        player.slot = k.slot;
        player.face_x = 1;
        player.face_y = 0;
        // Raised beforehand, so that the check below proves a failed cast lowers it.
        player.shield = true;
        input.key_cast = true;
        input.key_up = true;
        // A cast that creates nothing must not draw random numbers either, or later draws would
        // shift.
        uint32_t draws = random_state;
        update_player();
        EXPECT_TRUE(shots.empty());
        EXPECT_TRUE(oil_blobs.empty());
        EXPECT_FALSE(player.shield);
        EXPECT_EQ(random_state, draws);
        // Walks up while still aiming right.
        EXPECT_EQ(player.vy, -3.0f);
        EXPECT_EQ(player.face_x, 1);
        EXPECT_EQ(player.face_y, 0);
    }
}

TEST_F(PlayerTest, FireShotStartsAheadOfThePlayerWithSpreadVelocity)
{
    inventory.books[0].owned = 1;
    player.x = 100.0f;
    player.y = 100.0f;
    player.face_x = 1;
    player.face_y = 0;
    input.key_cast = true;
    // Holding the key casts in every update, with no waiting time, hence 200 shots. update_player
    // does not move shots, so they can still be checked at their starting point.
    for (int i = 0; i < 200; i++)
        update_player();
    ASSERT_EQ(shots.size(), 200u);
    // The start is the player's centre plus 32 / 1.5 along the facing: 116 + 21.33 = 137.33.
    const float start_x = (100.0f + 16.0f) + 32.0f / 1.5f;
    EXPECT_NEAR(start_x, 137.0f + 1.0f / 3.0f, 1e-4);
    for (const Shot &s : shots) {
        ASSERT_EQ(s.x, start_x);
        ASSERT_EQ(s.y, 116.0f);
        // The random part lies within 0.5 / 1.5 = 1/3 either way. It is added to the facing (1, 0)
        // before scaling by 5, so vx stays between 3.33 and 6.67 and vy between -1.67 and 1.67.
        ASSERT_GT(s.vx, 5.0f * 2.0f / 3.0f);
        ASSERT_LT(s.vx, 5.0f * 4.0f / 3.0f);
        ASSERT_GT(s.vy, -5.0f / 3.0f);
        ASSERT_LT(s.vy, 5.0f / 3.0f);
        ASSERT_EQ(s.life, 0.5f);
        ASSERT_FALSE(s.burning);
        ASSERT_EQ(s.oil_index, -1);
    }
    EXPECT_EQ(player.x, 100.0f);
}

TEST_F(PlayerTest, SpellsDrawTheirRandomsInOrderAndDivideByTheFacingLength)
{
    // Facing diagonally, the sum is divided by sqrt 2, not by its own length.
    inventory.books[0].owned = 1;
    inventory.books[2].owned = 1;
    player.face_x = -1;
    player.face_y = 1;
    input.key_cast = true;
    // A known seed, set again below, lets the test draw the same sequence and predict both spells.
    random_state = 12345;
    update_player();
    player.slot = 2;
    update_player();

    random_state = 12345;
    // Length of the facing (-1, 1) alone. The random parts are left out of it, so the speed of a
    // shot varies a little.
    float len = std::sqrt(2.0f);
    // Order matters: fire takes x then y, and oil takes the next two in the same way. Swapping any
    // two draws would change the velocities.
    float r1 = (float)random15() / 32767.0f - 0.5f;
    float r2 = (float)random15() / 32767.0f - 0.5f;
    float r3 = (float)random15() / 32767.0f - 0.5f;
    float r4 = (float)random15() / 32767.0f - 0.5f;
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].vx, (-1.0f + r1 / 1.5f) / len * 5.0f);
    EXPECT_EQ(shots[0].vy, (1.0f + r2 / 1.5f) / len * 5.0f);
    ASSERT_EQ(oil_blobs.size(), 1u);
    const OilBlob &b = oil_blobs[0];
    // Oil scatters less than fire: its random part is at most 0.25 per axis against a third.
    EXPECT_EQ(b.vx, (-1.0f + r3 * 0.5f) / len * 5.0f);
    EXPECT_EQ(b.vy, (1.0f + r4 * 0.5f) / len * 5.0f);
    // The offset uses the facing without dividing by its length, so a diagonal cast moves the full
    // 21.33 on both axes, here to about (294.67, 237.33).
    EXPECT_EQ(b.x, (300.0f + 16.0f) - 32.0f / 1.5f);
    EXPECT_EQ(b.y, (200.0f + 16.0f) + 32.0f / 1.5f);
    EXPECT_EQ(b.life, 25.0f);
    EXPECT_EQ(b.flight, 0.5f);
    EXPECT_FALSE(b.ignited);
}

TEST_F(PlayerTest, OilIsCappedAt301BlobsByReplacingTheDriest)
{
    inventory.books[2].owned = 1;
    player.slot = 2;
    input.key_cast = true;
    OilBlob old = OilBlob();
    for (int i = 0; i < 300; i++) {
        // Lives repeat from 10 to 16, so many blobs tie for driest and the choice among equals
        // matters once the list is full.
        old.life = 10.0f + (float)(i % 7);
        old.x = (float)i;
        oil_blobs.push_back(old);
    }
    update_player();
    // With 300 blobs there is still room for one, so the new blob is appended at index 300.
    ASSERT_EQ(oil_blobs.size(), 301u);
    EXPECT_EQ(oil_blobs[300].life, 25.0f);

    // Full: the least life goes, the first of equals.
    oil_blobs[40].life = 2.0f;
    oil_blobs[41].life = 2.0f;
    update_player();
    ASSERT_EQ(oil_blobs.size(), 301u);
    EXPECT_EQ(oil_blobs[40].life, 25.0f);
    EXPECT_EQ(oil_blobs[40].flight, 0.5f);
    EXPECT_EQ(oil_blobs[41].life, 2.0f);
    update_player();
    EXPECT_EQ(oil_blobs[41].life, 25.0f);
    update_player();
    ASSERT_EQ(oil_blobs.size(), 301u);
    // Next driest: the first blob of life 10.
    EXPECT_EQ(oil_blobs[0].life, 25.0f);
}

TEST_F(PlayerTest, TransitionCarriesThePlayerAndCastsNothing)
{
    inventory.books[0].owned = 1;
    transition_active = true;
    // The room scrolls left while the keys ask for right and down, so any response to the keys
    // would show in the position.
    transition_dx = -1;
    transition_dy = 0;
    input.key_cast = true;
    input.key_right = true;
    input.key_down = true;
    player.shield = true;
    for (int i = 1; i <= 4; i++) {
        update_player();
        // Carried 1.5 pixels per update, half the walking speed: 298.5, 297, 295.5, 294. These
        // values are exact in a float, so equality is fair.
        EXPECT_EQ(player.x, 300.0f - 1.5f * (float)i);
        EXPECT_EQ(player.y, 200.0f);
    }
    EXPECT_EQ(player.vx, -1.5f);
    EXPECT_EQ(player.vy, 0.0f);
    // The facing follows the scroll direction, not the keys held.
    EXPECT_EQ(player.face_x, -1);
    EXPECT_EQ(player.face_y, 0);
    EXPECT_TRUE(shots.empty());
    // Outside a transition an update that does not cast the shield would have lowered it.
    EXPECT_TRUE(player.shield);  // kept as it was

    // Changing the direction between updates is enough to turn both the movement and the facing.
    transition_dx = 0;
    transition_dy = 1;
    update_player();
    EXPECT_EQ(player.y, 201.5f);
    EXPECT_EQ(player.face_x, 0);
    EXPECT_EQ(player.face_y, 1);
}

TEST_F(PlayerTest, TouchedPickupsAreCollectedAndRemovedByTheRemovalRule)
{
    Pickup potion = Pickup();
    potion.x = player.x + 10.0f;
    potion.y = player.y;
    potion.w = potion.h = 32.0f;
    potion.kind = 0;
    // A copy of the potion, so it lies at the same touched place and differs in kind alone.
    Pickup odd = potion;
    odd.kind = 42;
    Pickup far = potion;
    far.x = player.x + 32.0f;  // centres exactly 32 apart: not touched
    // Below full health, so that the gain can be seen.
    player.health = 0.5f;
    player.hurt_timer = 0.3f;  // collected whatever the timer
    player.shield = true;
    // The order matters: removal moves the last entry into the freed slot, and the untouched
    // pickup sits in the middle to show that it keeps its place.
    pickups = {potion, far, odd};
    update_player();
    // The potion went; the odd kind moved into its slot and waits a turn.
    ASSERT_EQ(pickups.size(), 2u);
    EXPECT_EQ(pickups[0].kind, 42);
    // One potion restores 0.1, raising 0.5 to 0.6, and neither the shield nor the running hurt
    // timer prevents it.
    EXPECT_EQ(player.health, 0.5f + 0.1f);
    update_player();
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0].x, far.x);
    // The unknown kind is removed like any touched pickup but gives no health, and as checked
    // below no book.
    EXPECT_EQ(player.health, 0.5f + 0.1f);
    for (int i = 0; i < BOOK_SLOTS; i++)
        EXPECT_EQ(inventory.books[i].owned, 0);
}

}  // namespace
