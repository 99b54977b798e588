// Fire shots, oil blobs and damage numbers once they exist.
#include <string>

#include "actors/shots.h"
#include "core/world.h"
#include "sim/sim_fixture.h"

namespace {

// Stands still and lives half a second unless told otherwise. That is 30 updates, as the counts in
// these tests fit a frame of about 1/60 second. An oil_index of -1 ties it to no blob.
Shot cast_shot(float x, float y, float vx = 0.0f, float vy = 0.0f, float life = 0.5f)
{
    Shot s = Shot();
    s.x = x;
    s.y = y;
    s.vx = vx;
    s.vy = vy;
    s.life = life;
    s.burning = false;
    s.oil_index = -1;
    return s;
}

// The tiny vy equals the speed the flames of a lit blob are given, as the landing test below
// checks, so a shot made here passes for one of those.
Shot burning_shot(float x, float y, float life, int32_t oil_index)
{
    Shot s = cast_shot(x, y, 0.0f, 0.00001f, life);
    s.burning = true;
    s.oil_index = oil_index;
    return s;
}

// A blob that lands in its next update.
OilBlob landed_blob(float x, float y, float life = 20.0f)
{
    // With flight at zero, the first update takes it below zero, and a blob counts as landed only
    // then.
    OilBlob b = OilBlob();
    b.x = x;
    b.y = y;
    b.life = life;
    b.flight = 0.0f;
    return b;
}

// Counts places where the text occurs, not whole lines, so pass the closing newline and a text
// that no longer line ends with.
int count_lines(const std::string &out, const std::string &line)
{
    int n = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
        n++;
    return n;
}

// The tests push into the shared lists and then address slot 0, so each one relies on starting
// with empty lists.
class ShotsTest : public SimTest {};

// A shot goes when its life falls below zero, not when it reaches it. After 30 updates x is 10 +
// 30 * 5 = 160 and the life is about zero but not negative; one more frame ends it.
TEST_F(ShotsTest, CastShotMovesThirtyOneTimesAndGoesInItsThirtyFirstUpdate)
{
    shots.push_back(cast_shot(10.0f, 20.0f, 5.0f, 0.0f));
    for (int i = 0; i < 30; i++)
        update_shots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].x, 160.0f);
    EXPECT_GE(shots[0].life, 0.0f);
    update_shots();
    EXPECT_TRUE(shots.empty());
}

// Pins down removal by moving the last element into the gap. The pass goes on to the next slot, so
// the moved shot misses that update: the third shot still has x 0 and its full life while the
// second is at 1.
TEST_F(ShotsTest, RemovedShotIsReplacedByTheLastWhichLagsOneUpdate)
{
    shots.push_back(cast_shot(0.0f, 0.0f, 1.0f, 0.0f, 0.01f));  // dies now
    shots.push_back(cast_shot(0.0f, 0.0f, 1.0f, 0.0f));
    shots.push_back(cast_shot(0.0f, 0.0f, 1.0f, 0.0f));
    update_shots();
    ASSERT_EQ(shots.size(), 2u);
    // The last shot took slot 0 and was not visited in this pass.
    EXPECT_EQ(shots[0].x, 0.0f);
    EXPECT_EQ(shots[0].life, 0.5f);
    EXPECT_EQ(shots[1].x, 1.0f);
    update_shots();
    EXPECT_EQ(shots[0].x, 1.0f);
    EXPECT_EQ(shots[1].x, 2.0f);
    // From then on it goes one update after its twin.
    for (int i = 0; i < 29; i++)
        update_shots();
    // 31 updates have run. The shot in slot 1 had them all and is gone; the one that was moved has
    // had 30, hence x 30.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].x, 30.0f);
    update_shots();
    EXPECT_TRUE(shots.empty());
}

// Damage numbers are removed the same way as shots. The one that was moved keeps y 100 for that
// update, then rises 2 pixels each time: 100 - 30 * 2 = 40.
TEST_F(ShotsTest, DamageNumberRisesThirtyTimesAndGoesInItsThirtyFirstUpdate)
{
    add_damage_number(50.0f, 100.0f, 7);
    add_damage_number(60.0f, 100.0f, 8);
    damage_numbers[0].life = 0.001f;
    update_damage_numbers();
    // The last one took the removed one's slot without moving.
    ASSERT_EQ(damage_numbers.size(), 1u);
    EXPECT_EQ(damage_numbers[0].value, 8);
    EXPECT_EQ(damage_numbers[0].y, 100.0f);
    for (int i = 0; i < 30; i++)
        update_damage_numbers();
    ASSERT_EQ(damage_numbers.size(), 1u);
    EXPECT_EQ(damage_numbers[0].y, 40.0f);
    update_damage_numbers();
    EXPECT_TRUE(damage_numbers.empty());
}

// The move comes before the landing check, so the 31st update still adds 5 pixels (150 to 155) and
// only then clears the speed.
TEST_F(ShotsTest, ThrownBlobMovesThirtyOneTimesAndStopsInTheThirtyFirstUpdate)
{
    OilBlob b = OilBlob();
    b.vx = 5.0f;
    b.life = 25.0f;
    b.flight = 0.5f;
    oil_blobs.push_back(b);
    for (int i = 0; i < 30; i++)
        update_oil_blobs();
    EXPECT_EQ(oil_blobs[0].x, 150.0f);
    EXPECT_EQ(oil_blobs[0].vx, 5.0f);
    EXPECT_GE(oil_blobs[0].flight, 0.0f);
    update_oil_blobs();
    EXPECT_EQ(oil_blobs[0].x, 155.0f);
    EXPECT_EQ(oil_blobs[0].vx, 0.0f);
    EXPECT_LT(oil_blobs[0].flight, 0.0f);
    update_oil_blobs();
    EXPECT_EQ(oil_blobs[0].x, 155.0f);
    // Unlit, it lies until the 1501st update after the throw.
    for (int i = 32; i < 1500; i++)
        update_oil_blobs();
    // 32 updates came before the loop and 1468 in it, 1500 in all, which is the whole life of 25
    // seconds. The next one takes it below zero.
    ASSERT_EQ(oil_blobs.size(), 1u);
    update_oil_blobs();
    EXPECT_TRUE(oil_blobs.empty());
}

// The limit is strict: 31.9 lights the blob and 32.0 does not. The shot that lights it is not used
// up, so three new flames make four shots.
TEST_F(ShotsTest, BlobIgnitesFromAShotCloserThan32Pixels)
{
    struct {
        float distance;
        bool ignites;
    } cases[] = {{31.9f, true}, {32.0f, false}, {0.0f, true}, {40.0f, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.distance);
        shots.clear();
        oil_blobs.clear();
        oil_blobs.push_back(landed_blob(200.0f, 300.0f));
        shots.push_back(cast_shot(200.0f, 300.0f + k.distance));
        testing::internal::CaptureStdout();
        update_oil_blobs();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(oil_blobs[0].ignited, k.ignites);
        EXPECT_EQ(out, k.ignites ? "Colliding with flame\n" : "");
        EXPECT_EQ(shots.size(), k.ignites ? 4u : 1u);
    }
}

// A shot right on top of the blob does nothing for 30 updates. The 31st lands the blob and lights
// it in the same call, so landing is settled before the flame check.
TEST_F(ShotsTest, BlobInFlightNeverIgnites)
{
    OilBlob b = landed_blob(200.0f, 300.0f);
    b.flight = 0.5f;
    oil_blobs.push_back(b);
    shots.push_back(cast_shot(200.0f, 300.0f));
    for (int i = 0; i < 30; i++)
        update_oil_blobs();
    EXPECT_FALSE(oil_blobs[0].ignited);
    testing::internal::CaptureStdout();
    update_oil_blobs();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Colliding with flame\n");
    EXPECT_TRUE(oil_blobs[0].ignited);
}

TEST_F(ShotsTest, BlobLitOnLandingHalvesItsLifeAndFeedsThreeFlames)
{
    OilBlob b = OilBlob();
    b.x = 300.0f;
    b.y = 200.0f;
    b.life = 25.0f;
    b.flight = 0.5f;
    oil_blobs.push_back(b);
    shots.push_back(cast_shot(310.0f, 200.0f));
    testing::internal::CaptureStdout();
    for (int i = 0; i < 31; i++)
        update_oil_blobs();
    testing::internal::GetCapturedStdout();

    // Repeats the subtraction frame by frame instead of multiplying, so that rounding matches and
    // the exact comparisons below hold. The flight uses up life too: (25 - 31/60) / 2 is about
    // 12.24.
    float expected = 25.0f;
    for (int i = 0; i < 31; i++)
        expected -= FRAME_DT;
    expected = expected * 0.5f;
    const OilBlob &lit = oil_blobs[0];
    EXPECT_TRUE(lit.ignited);
    EXPECT_EQ(lit.life, expected);
    EXPECT_GT(lit.life, 12.24f);
    ASSERT_EQ(shots.size(), 4u);
    struct {
        float x, y, life;
    } flames[] = {{300.0f, 195.0f, expected},
                  {297.0f, 198.0f, expected - 0.3f},
                  {303.0f, 192.0f, expected + 0.3f}};
    for (int k = 0; k < 3; k++) {
        // Slot 0 is still the shot that lit the blob; its flames follow from slot 1.
        const Shot &s = shots[1 + k];
        SCOPED_TRACE(k);
        EXPECT_TRUE(s.burning);
        EXPECT_EQ(s.oil_index, 0);
        EXPECT_EQ(s.x, flames[k].x);
        EXPECT_EQ(s.y, flames[k].y);
        EXPECT_EQ(s.life, flames[k].life);
        EXPECT_EQ(s.vx, 0.0f);
        EXPECT_EQ(s.vy, 0.00001f);
    }
    // Lit once only.
    testing::internal::CaptureStdout();
    update_oil_blobs();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(shots.size(), 4u);
}

// The shot at 75 is 25 pixels from the first blob and 45 from the second. The first blob's flame
// at (103, 92) is about 19 from the second blob, and flames added during a pass are seen by the
// blobs after it, so one update lights the whole row.
TEST_F(ShotsTest, FireRunsAlongARowOfOilInCollectionOrder)
{
    // Five landed blobs 20 pixels apart; one flame near the first only.
    for (int i = 0; i < 5; i++)
        oil_blobs.push_back(landed_blob(100.0f + 20.0f * (float)i, 100.0f));
    shots.push_back(cast_shot(75.0f, 100.0f));
    testing::internal::CaptureStdout();
    update_oil_blobs();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count_lines(out, "Colliding with flame\n"), 5);
    for (const OilBlob &b : oil_blobs)
        EXPECT_TRUE(b.ignited);
    ASSERT_EQ(shots.size(), 16u);
    // Each flame names the blob that feeds it.
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(shots[1 + i].oil_index, i / 3);
}

// The same row stored backwards: the blob next to the fire comes last in the pass, so its new
// flames find the next blob only in the following update.
TEST_F(ShotsTest, FireRunsAgainstCollectionOrderOneBlobPerUpdate)
{
    for (int i = 4; i >= 0; i--)
        oil_blobs.push_back(landed_blob(100.0f + 20.0f * (float)i, 100.0f));
    shots.push_back(cast_shot(75.0f, 100.0f));
    for (int update = 1; update <= 5; update++) {
        testing::internal::CaptureStdout();
        update_oil_blobs();
        EXPECT_EQ(count_lines(testing::internal::GetCapturedStdout(), "Colliding with flame\n"), 1)
            << update;
        int lit = 0;
        for (const OilBlob &b : oil_blobs)
            lit += b.ignited ? 1 : 0;
        EXPECT_EQ(lit, update);
        // The lit blobs are the last ones of the collection.
        EXPECT_TRUE(oil_blobs[(size_t)(5 - update)].ignited);
    }
}

// A flame knows its blob by index and by closeness of life, not by place. Its life is 5: a moved
// blob with 5.5 passes for its own even 400 pixels away, one with 20 does not.
TEST_F(ShotsTest, BurningShotDiesWithItsBlob)
{
    // Blob 0 dries up now; blob 1 moves into its index.
    struct {
        const char *what;
        float moved_life;  // life of the blob that takes index 0
        bool flame_survives;
    } cases[] = {{"another blob far from its life", 20.0f, false},
                 {"another blob within a second of its life", 5.5f, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        shots.clear();
        oil_blobs.clear();
        oil_blobs.push_back(landed_blob(100.0f, 100.0f, 0.01f));
        oil_blobs.back().ignited = true;
        oil_blobs.push_back(landed_blob(500.0f, 100.0f, k.moved_life));
        oil_blobs.back().ignited = true;
        shots.push_back(burning_shot(100.0f, 95.0f, 5.0f, 0));
        update_oil_blobs();
        ASSERT_EQ(oil_blobs.size(), 1u);
        update_shots();
        EXPECT_EQ(shots.size(), k.flame_survives ? 1u : 0u);
    }
}

// Indices past the end and below zero must both count as no blob. The well-fed twin in slot 1
// shows that only the bad index puts a flame out.
TEST_F(ShotsTest, BurningShotWithoutABlobAtItsIndexGoesOut)
{
    for (int32_t index : {1, 2, 1000, -1, -1000}) {
        SCOPED_TRACE(index);
        shots.clear();
        oil_blobs.clear();
        oil_blobs.push_back(landed_blob(100.0f, 100.0f, 5.0f));
        shots.push_back(burning_shot(100.0f, 95.0f, 5.0f, index));
        shots.push_back(burning_shot(100.0f, 95.0f, 5.0f, 0));
        update_shots();
        // The shot at slot 0 went; its fed twin moved in and stays.
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].oil_index, 0);
    }
}

TEST_F(ShotsTest, BurningShotOutlivesItsBlobByAtMostOneUpdate)
{
    // Three flames of one blob: L - 0.3 goes first, L with the blob, L + 0.3
    // in the update after it.
    oil_blobs.push_back(landed_blob(100.0f, 100.0f, 0.36f));
    oil_blobs[0].ignited = true;
    shots.push_back(burning_shot(100.0f, 95.0f, 0.36f, 0));
    shots.push_back(burning_shot(97.0f, 98.0f, 0.06f, 0));
    shots.push_back(burning_shot(103.0f, 92.0f, 0.66f, 0));
    // With -1 for not seen yet, each records the first update that shows the change. Lives of 0.06
    // and 0.36 last 3.6 and 21.6 frames, so they end in updates 4 and 22. The flame of 0.66 would
    // last to update 40 alone, but shots are updated before blobs, so it misses its blob in update
    // 23.
    int blob_gone = -1, first_gone = -1, last_gone = -1;
    for (int update = 1; update <= 60 && !shots.empty(); update++) {
        update_shots();
        update_oil_blobs();
        if (blob_gone < 0 && oil_blobs.empty())
            blob_gone = update;
        if (first_gone < 0 && shots.size() < 3)
            first_gone = update;
        if (shots.empty())
            last_gone = update;
    }
    EXPECT_EQ(first_gone, 4);
    EXPECT_EQ(blob_gone, 22);
    EXPECT_EQ(last_gone, 23);
}

}  // namespace
