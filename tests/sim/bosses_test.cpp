// The bosses, their shared pieces (shot damage, figures, aimed
// sparks, books) and the fence's picture choice.
#include <algorithm>
#include <cmath>
#include <string>

#include "sim_fixture.h"

#include "actors/boss.h"
#include "actors/fence.h"
#include "core/world.h"
#include "game/play_update.h"
#include "rooms/room.h"

namespace {

using FoesBossFamily = SimTest;
using FoesBoss1 = SimTest;
using FoesBoss2 = SimTest;
using FoesBoss4 = SimTest;
using FoesFence = SimTest;

// A boss as a new game builds it.
Shot shot_at(float x, float y, bool burning)
{
    // Tests here call the boss updates directly, so this shot stays where it is put and can hit
    // again in every update. The tiny vy keeps a burning shot's velocity from being exactly zero.
    Shot s = Shot();
    s.x = x;
    s.y = y;
    s.vx = burning ? 0.0f : 5.0f;
    s.vy = burning ? 0.00001f : 0.0f;
    s.life = 0.5f;
    s.burning = burning;
    return s;
}

// Where random_state stands after n more draws from now.
uint32_t state_after_draws(int n)
{
    // The draws are made on the real generator and then undone, so the caller's next update makes
    // the very draws counted here. It has to be called before that update.
    uint32_t saved = random_state;
    for (int i = 0; i < n; i++)
        random15();
    uint32_t after = random_state;
    random_state = saved;
    return after;
}

// A boss shot starts with a life of exactly 1 and loses some with each advance, so this counts
// only shots fired since the last advance. Called after each update, it counts no shot twice.
int fresh_boss_shots(void)
{
    int n = 0;
    for (const BossShot &s : boss_shots)
        if (s.life == 1.0f)
            n++;
    return n;
}

TEST_F(FoesBoss1, HealthRunsOutAfterSlightlyMoreHitsThanNominalAndDeathFollows)
{
    // Single-precision rounding of every subtraction adds a few hits to the
    // nominal 1/0.00008 and 1/0.000008.
    struct Case {
        bool burning;
        long hits;
    } cases[] = {{false, 12502}, {true, 125148}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.burning ? "burning" : "cast");
        reset_game_globals();
        place_player(20.0f, 380.0f);
        place_boss(boss1, 200.3f, 100.8f);
        // The centre is the corner plus 64: 264.3 and 164.8 become 264 and 164. The drop position
        // below is built from these whole numbers.
        int32_t cx = 264, cy = 164;  // centre truncated toward zero
        shots.push_back(shot_at(270.0f, 170.0f, c.burning));
        long hits = 0;
        // The cap lies above the longer case's 125148 hits, so the loop ends even if health stops
        // falling.
        while (boss1.health > 0.0f && hits < 200000) {
            update_boss1();
            hits++;
        }
        EXPECT_EQ(hits, c.hits);
        // Exactly zero: the last subtraction must not leave health negative.
        EXPECT_EQ(boss1.health, 0.0f);
        // The hit that empties the health does not kill in the same update. Death and its drop
        // come in the next one.
        EXPECT_NE(boss1.state, BOSS1_DEAD);
        EXPECT_TRUE(pickups.empty());

        update_boss1();
        EXPECT_EQ(boss1.state, BOSS1_DEAD);
        ASSERT_EQ(pickups.size(), 1u);
        EXPECT_EQ(pickups[0].kind, 3);
        EXPECT_EQ(pickups[0].x, (float)(cx + 200));
        EXPECT_EQ(pickups[0].y, (float)cy);
        EXPECT_EQ(pickups[0].w, 32.0f);
        EXPECT_EQ(pickups[0].h, 32.0f);

        // Dead, it neither drops again nor fires.
        size_t numbers = damage_numbers.size();
        // 300 updates are more than the 241 of a rest, so a boss still running its cycle would
        // have fired. The shot is still in reach, so further damage would show as new figures.
        for (int u = 0; u < 300; u++)
            update_boss1();
        EXPECT_EQ(pickups.size(), 1u);
        EXPECT_EQ(fresh_boss_shots(), 0);
        EXPECT_EQ(damage_numbers.size(), numbers);
    }
}

TEST_F(FoesBoss1, FiguresShowHealthLostSinceTheLastOneAtMostEveryTenthSecond)
{
    // With the shot in reach throughout, update 1 gives the first figure, updates 2 to 7 give none
    // and update 8 gives the second.
    place_player(20.0f, 380.0f);
    place_boss(boss1, 200.0f, 100.0f);
    shots.push_back(shot_at(264.0f, 164.0f, false));
    update_boss1();
    // 0.00008 on a scale of 10000 is 0.8, and the fraction is dropped.
    ASSERT_EQ(damage_numbers.size(), 1u);
    EXPECT_EQ(damage_numbers[0].value, 0);
    // The figure appears at the centre in x but at the boss's top edge in y.
    EXPECT_EQ(damage_numbers[0].x, 264.0f);
    EXPECT_EQ(damage_numbers[0].y, 100.0f);
    for (int u = 0; u < 6; u++)
        update_boss1();
    EXPECT_EQ(damage_numbers.size(), 1u);
    update_boss1();
    // Seven hits since the first figure: 5.6, shown as 5.
    ASSERT_EQ(damage_numbers.size(), 2u);
    EXPECT_EQ(damage_numbers[1].value, 5);
}

TEST_F(FoesBoss1, ReachIsStrictlyUnder80PixelsFromTheTruncatedCentre)
{
    struct Case {
        float sx, sy;
        bool hurts;
    } cases[] = {
        {264.0f + 80.0f, 164.0f, false},
        {264.0f, 164.0f - 80.0f, false},
        {264.0f + 79.9f, 164.0f, true},
        // 79.5 from the untruncated centre (264.7), 80.2 from the used one.
        {264.7f + 79.5f, 164.0f, false},
    };
    for (const Case &c : cases) {
        reset_game_globals();
        place_player(20.0f, 380.0f);
        // With .7 and .9 as fractions, rounding would put the centre at (265, 165) and truncation
        // at (264, 164), so the cases can tell the two apart.
        place_boss(boss1, 200.7f, 100.9f);
        shots.push_back(shot_at(c.sx, c.sy, false));
        update_boss1();
        EXPECT_EQ(boss1.health < 1.0f, c.hurts) << c.sx << ", " << c.sy;
        EXPECT_EQ(damage_numbers.size(), c.hurts ? 1u : 0u);
    }
}

TEST_F(FoesBoss1, SalvoOf26ShotsThenFourSecondsOfRest)
{
    place_player(20.0f, 380.0f);
    place_boss(boss1, 200.0f, 100.0f);
    std::vector<int> fired_in;
    int rest_from = 0, next_salvo = 0;
    // 430 updates take in the first shot of the second salvo, at 424, and stop just before its
    // second, due at 431. That is why fired_in.back() can be checked against next_salvo + 1.
    for (int u = 1; u <= 430; u++) {
        int state = boss1.state;
        update_boss1();
        if (fresh_boss_shots() > 0)
            fired_in.push_back(u);
        if (state == 1 && boss1.state == 0 && rest_from == 0)
            rest_from = u;
        // The first update also goes from state 0 to 1, so u > 1 leaves it out. The test for zero
        // keeps only the first later change.
        if (state == 0 && boss1.state == 1 && u > 1 && next_salvo == 0)
            next_salvo = u;
        if (u == 1) {
            EXPECT_EQ(boss1.state, 1) << "the first update starts firing";
            EXPECT_TRUE(boss_shots.empty());
        }
    }
    // Any bound between the first salvo's last shot, 2 + 7 * 25 = 177, and the next salvo's first,
    // 424, would separate them.
    std::vector<int> first_salvo(fired_in.begin(),
                                 std::find_if(fired_in.begin(), fired_in.end(),
                                              [](int u) { return u > 200; }));
    ASSERT_EQ(first_salvo.size(), 26u);
    for (size_t k = 0; k < first_salvo.size(); k++)
        EXPECT_EQ(first_salvo[k], 2 + 7 * (int)k);
    EXPECT_EQ(rest_from, 182);
    EXPECT_EQ(next_salvo, 182 + 241);
    EXPECT_EQ(fired_in.back(), next_salvo + 1);
}

TEST_F(FoesBossFamily, AimedShotFliesAtFiveAndDiesInIts61stAdvance)
{
    place_boss(boss1, 100.0f, 100.0f);
    // The muzzle is 128 right of and 60 below the boss's corner. The player is 30 and 40 beyond
    // it, a distance of 50, so a speed of 5 splits into 3 and 4.
    place_player(100.0f + 128.0f + 30.0f, 100.0f + 60.0f + 40.0f);
    fire_boss_shot(boss1);
    ASSERT_EQ(boss_shots.size(), 1u);
    EXPECT_EQ(boss_shots[0].x, 228.0f);
    EXPECT_EQ(boss_shots[0].y, 160.0f);
    EXPECT_FLOAT_EQ(boss_shots[0].vx, 3.0f);
    EXPECT_FLOAT_EQ(boss_shots[0].vy, 4.0f);
    EXPECT_EQ(boss_shots[0].life, 1.0f);
    for (int u = 0; u < 60; u++)
        update_boss_shots();
    ASSERT_EQ(boss_shots.size(), 1u);
    EXPECT_NEAR(boss_shots[0].x, 228.0f + 180.0f, 1e-3f);
    update_boss_shots();
    EXPECT_TRUE(boss_shots.empty());

    // A player exactly at the muzzle gets a spark that stays put.
    place_player(228.0f, 160.0f);
    // The distance to the target is zero here, so the direction cannot come from dividing by it.
    // The velocity must be zero, not NaN.
    fire_boss_shot(boss1);
    EXPECT_EQ(boss_shots[0].vx, 0.0f);
    EXPECT_EQ(boss_shots[0].vy, 0.0f);
}

TEST_F(FoesBossFamily, BossShotsStandStillWhenNoGunnerIsUpdated)
{
    // Every gunner waits in room (1, 0); the player is in room (0, 0) with
    // the other bosses, which do not move boss shots.
    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        place_boss(bosses[k], boss_kinds[k].cycle ? 700.0f + 100.0f * (float)k : 100.0f, 100.0f);
    place_player(400.0f, 300.0f);
    // Velocity and life are both nonzero, so a single advance would change the position and the
    // life checked below.
    BossShot s = {300.0f, 200.0f, 2.0f, 1.0f, 0.5f};
    boss_shots.push_back(s);
    play_update();
    // The bosses without a cycle are also updated directly, so the result does not rest on
    // play_update reaching them.
    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        if (!boss_kinds[k].cycle)
            update_boss(k);
    ASSERT_EQ(boss_shots.size(), 1u);
    EXPECT_EQ(boss_shots[0].x, 300.0f);
    EXPECT_EQ(boss_shots[0].y, 200.0f);
    EXPECT_EQ(boss_shots[0].life, 0.5f);
}

TEST_F(FoesBossFamily, DamagePerShotDependsOnTheBossAndTheShotKind)
{
    struct Case {
        const char *what;
        Boss *boss;
        void (*update)(void);
        float cast, burning;
    } cases[] = {
        {"boss1", &boss1, update_boss1, 0.00008f, 0.000008f},
        {"boss2", &boss2, update_boss2, 0.000008f, 0.000008f},
        {"boss4", &boss4, update_boss4, 0.000008f, 0.000008f},
    };
    for (const Case &c : cases) {
        for (bool burning : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (burning ? " burning" : " cast"));
            reset_game_globals();
            place_player(20.0f, 380.0f);
            place_boss(*c.boss, 200.0f, 100.0f);
            shots.push_back(shot_at(264.0f, 164.0f, burning));
            // Exactly 80 below the centre, 164 + 80 = 244, which the strict limit leaves out. If
            // it counted, health would drop by two shots' worth.
            shots.push_back(shot_at(264.0f, 244.0f, burning));  // 80 away
            c.update();
            EXPECT_EQ(c.boss->health, 1.0f - (burning ? c.burning : c.cast));
            // Fire is not used up by a boss.
            EXPECT_EQ(shots.size(), 2u);
            EXPECT_EQ(shots[0].life, 0.5f);
        }
    }
}

TEST_F(FoesBossFamily, DropBookOnlyForTheFiveBooks)
{
    // These kinds lie on both sides of the valid range 1 to 5, including its nearest neighbours 0
    // and 6.
    for (int kind : {-1, 0, 6, 100})
        drop_book(kind, 10, 20);
    EXPECT_TRUE(pickups.empty());
    for (int kind = 1; kind <= 5; kind++) {
        drop_book(kind, -10 * kind, 20);
        ASSERT_EQ(pickups.size(), (size_t)kind);
        const Pickup &p = pickups.back();
        EXPECT_EQ(p.kind, kind);
        EXPECT_EQ(p.x, -10.0f * kind);
        EXPECT_EQ(p.y, 20.0f);
        EXPECT_EQ(p.w, 32.0f);
        EXPECT_EQ(p.h, 32.0f);
    }
}

TEST_F(FoesBoss2, FirstUpdateMakesTheBuiltInCourseAUnitVector)
{
    place_player(20.0f, 380.0f);
    place_boss(boss2, 200.0f, 100.0f);
    uint32_t expected_state = state_after_draws(2);
    update_boss2();
    EXPECT_EQ(random_state, expected_state) << "two draws per wandering update";
    EXPECT_NEAR(std::hypot(boss2.dir_x, boss2.dir_y), 1.0f, 1e-6f);
    // The course starts on the diagonal, and the tolerance leaves room for the small random turn
    // made in the same update.
    EXPECT_NEAR(boss2.dir_x, std::sqrt(0.5f), 0.05f);
    EXPECT_NEAR(boss2.dir_y, std::sqrt(0.5f), 0.05f);
    // The step of 8 uses the course after the turn and the scaling to unit length, so dir_x must
    // be read after the update.
    EXPECT_EQ(boss2.x, 200.0f + 8.0f * boss2.dir_x);
    EXPECT_EQ(boss2.y, 100.0f + 8.0f * boss2.dir_y);

    expected_state = state_after_draws(2 * 10);
    for (int u = 0; u < 10; u++)
        update_boss2();
    EXPECT_EQ(random_state, expected_state);
}

TEST_F(FoesBoss2, ReversesAtAWallAndInACorner)
{
    // Column 19 (x 608..640) and row 12 (y 384..416) of room (0, 0).
    struct Case {
        const char *what;
        bool wall_east, wall_south;
        float x, y, dir_x, dir_y;
        bool flips_x, flips_y;
    } cases[] = {
        {"wall to the east", true, false, 476.0f, 100.0f, 1.0f, 0.0f, true, false},
        {"corner", true, true, 476.0f, 252.0f, 1.0f, 1.0f, true, true},
        {"heading away", true, true, 476.0f, 252.0f, -1.0f, -1.0f, false, false},
        {"open floor", false, false, 300.0f, 100.0f, 1.0f, 1.0f, false, false},
    };
    // At x 476 the boss's right edge is 476 + 128 = 604, 4 short of the wall at 608, and at y 252
    // its lower edge is 380, 4 short of 384. One step of 8 would enter the wall. The heading-away
    // case shows that being near is not enough to reverse.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_globals();
        place_player(20.0f, 20.0f);
        for (int r = 0; r < ROOM_ROWS; r++)
            current_room.solid[r * ROOM_COLS + 19] = c.wall_east ? 1 : 0;
        for (int col = 0; col < ROOM_COLS; col++)
            if (c.wall_south)
                current_room.solid[12 * ROOM_COLS + col] = 1;
        place_boss(boss2, c.x, c.y);
        boss2.dir_x = c.dir_x;
        boss2.dir_y = c.dir_y;
        update_boss2();
        // Only the signs are compared, because the random turn and the scaling change the exact
        // values.
        EXPECT_EQ(boss2.dir_x * c.dir_x < 0.0f, c.flips_x) << boss2.dir_x;
        // With a starting dir_y of zero the product is zero whatever the boss does, so the check
        // would prove nothing.
        if (c.dir_y != 0.0f) {
            EXPECT_EQ(boss2.dir_y * c.dir_y < 0.0f, c.flips_y) << boss2.dir_y;
        }
        // It moves away from the wall in that same update.
        if (c.flips_x) {
            EXPECT_LT(boss2.x, c.x);
        }
        if (c.flips_y) {
            EXPECT_LT(boss2.y, c.y);
        }
    }
}

TEST_F(FoesBoss2, DiesInPlaceAndDropsTheBookMidRoom)
{
    // Room (-2, -2): x -1280..-641, y -832..-417.
    place_player(-1000.0f, -600.0f);
    place_boss(boss2, -700.5f, -500.2f);
    boss2.health = 0.0f;
    uint32_t state = random_state;
    update_boss2();
    EXPECT_EQ(boss2.state, BOSS2_DEAD);
    EXPECT_EQ(boss2.x, -700.5f);
    EXPECT_EQ(boss2.y, -500.2f);
    EXPECT_EQ(random_state, state) << "no wandering draws in the death update";
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0].kind, 4);
    // The drop depends on the room and not on where the boss died: (-960, -592). The y offset of
    // 240 is 32 more than half the room's height of 416.
    EXPECT_EQ(pickups[0].x, -2.0f * 640.0f + 320.0f);
    EXPECT_EQ(pickups[0].y, -2.0f * 416.0f + 240.0f);

    update_boss2();
    EXPECT_EQ(pickups.size(), 1u);
    EXPECT_EQ(boss2.x, -700.5f);
}

TEST_F(FoesBoss4, CycleOfPauseSalvoRestAndLightning)
{
    place_player(20.0f, 380.0f);
    place_boss(boss4, 300.0f, 100.0f);
    // Update numbers at which each state is entered, in order.
    std::vector<std::pair<int, int>> entered;
    std::vector<int> lightning_in;
    int shots_fired = 0;
    for (int u = 1; u <= 800; u++) {
        int before = boss4.state;
        update_boss4();
        if (boss4.state != before)
            entered.push_back({u, boss4.state});
        // The flag is still off in update 423, which enters state 3, and off again in 664, which
        // leaves it. That gives 424 to 663, or 240 updates.
        if (boss4.lightning)
            lightning_in.push_back(u);
        // Update 182 ends the first salvo. Without this limit the shots of the salvo entered at
        // 725 would be counted too.
        if (u <= 182)
            shots_fired += fresh_boss_shots();
    }
    // Salvo to salvo: 181 + 241 + 241 + 61 updates.
    std::vector<std::pair<int, int>> expected = {
        {1, 1}, {182, 2}, {423, 3}, {664, 0}, {725, 1}};
    EXPECT_EQ(entered, expected);
    ASSERT_EQ(lightning_in.size(), 240u);
    EXPECT_EQ(lightning_in.front(), 424);
    EXPECT_EQ(lightning_in.back(), 663);
    EXPECT_EQ(shots_fired, 26);
}

TEST_F(FoesBoss4, DeathDropsTwoBooksThirtyPixelsApartAndEndsTheLightning)
{
    place_player(1000.0f, -200.0f);
    place_boss(boss4, 1000.6f, -300.3f);
    // Death is set up in the middle of the lightning, so the update has a raised flag to clear.
    boss4.state = 3;
    boss4.lightning = true;
    boss4.health = 0.0f;
    update_boss4();
    EXPECT_EQ(boss4.state, BOSS4_DEAD);
    EXPECT_FALSE(boss4.lightning);
    // Centre (1064.6, -236.3) truncated toward zero: (1064, -236).
    ASSERT_EQ(pickups.size(), 2u);
    EXPECT_EQ(pickups[0].kind, 2);
    EXPECT_EQ(pickups[0].x, 1264.0f);
    // Truncation toward zero matters for negative values: rounding down would give -237 here.
    EXPECT_EQ(pickups[0].y, -236.0f);
    EXPECT_EQ(pickups[1].kind, 5);
    EXPECT_EQ(pickups[1].x, 1264.0f);
    EXPECT_EQ(pickups[1].y, -206.0f);

    // A full cycle takes 724 updates, so 1000 would bring both a salvo and lightning from a boss
    // still running it.
    for (int u = 0; u < 1000; u++)
        update_boss4();
    EXPECT_EQ(pickups.size(), 2u);
    EXPECT_FALSE(boss4.lightning);
    EXPECT_TRUE(boss_shots.empty());
}

TEST_F(FoesFence, TopHalfInTheFirstFourDrawnFramesThenAboutEveryThird)
{
    // anim_time as draw_fence sums it, one FRAME_DT per drawn frame.
    float t = 0.0f;
    std::string halves;
    for (int frame = 0; frame < 12; frame++) {
        // The picture is chosen before the time is added, so the first frame is judged at t = 0.
        // The loop ends two frames into the fourth run.
        halves += fence_shows_top_half(t) ? 'T' : 'B';
        t += FRAME_DT;
    }
    EXPECT_EQ(halves, "TTTTBBBTTTBB");
}

}  // namespace
