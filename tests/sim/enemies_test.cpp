// The walking enemies: contact, fire, chasing, crowding, walls and death.
#include <cmath>
#include <cstring>

#include "sim_fixture.h"

#include "actors/enemies.h"
#include "core/world.h"
#include "game/build_world.h"
#include "objects/save_file.h"
#include "rooms/room.h"
#include "rooms/transition.h"

namespace {

using FoesEnemies = SimTest;
using FoesEnemiesFiles = SimFileTest;

// The speed matters: a shot with no velocity does no damage, so tests that want a hit need vx to
// be non-zero. Tests that want a shot at rest set vx back to 0.
Shot cast_shot(float x, float y)
{
    Shot s = Shot();
    s.x = x;
    s.y = y;
    s.vx = 5.0f;
    s.life = 0.5f;
    return s;
}

// The player stands at (x, y) in a fresh game state: full health, 32 x 32.
float centre_x(const Enemy &e) { return e.x + e.w / 2.0f; }
float centre_y(const Enemy &e) { return e.y + e.h / 2.0f; }

// Health goes 1.0, 0.6, 0.2, -0.2, so the third hit is the first to bring it to zero or below. The
// player is far off to keep contact out of the test.
TEST_F(FoesEnemies, NewGameEnemyDiesOnTheThirdHit)
{
    place_player(600.0f, 380.0f);
    Enemy e = make_enemy(100.0f, 100.0f);
    float expected = 1.0f;
    for (int hit = 1; hit <= 3; hit++) {
        // A hit stops the shot, and a stopped shot cannot hurt, so each round needs a fresh one.
        shots.clear();
        shots.push_back(cast_shot(centre_x(e), centre_y(e)));
        // The hit lands in the seventh update after the previous one.
        update_enemy(e);
        // Subtracting step by step repeats the rounding of the real health, which is what allows
        // an exact comparison.
        expected -= 0.4f;
        EXPECT_EQ(e.health, expected) << "hit " << hit;
        EXPECT_EQ(e.dead, hit == 3 ? 1 : 0) << "hit " << hit;
        // Six updates without a shot, plus the one that hit, make the seven that must pass before
        // the enemy can be hurt again.
        shots.clear();
        for (int k = 0; k < 6; k++)
            update_enemy(e);
    }
    EXPECT_NEAR(e.health, -0.2f, 1e-6f);
}

// All shots that touch in one update are stopped, but only one of them costs health. The five lie
// from 10 pixels left to 10 pixels right of the enemy's centre, well within reach.
TEST_F(FoesEnemies, BurstOfCastShotsStopsAllButHurtsOnce)
{
    place_player(600.0f, 380.0f);
    Enemy e = make_enemy(100.0f, 100.0f);
    for (int k = 0; k < 5; k++)
        shots.push_back(cast_shot(centre_x(e) - 10.0f + 5.0f * k, centre_y(e) + 3.0f));
    shots.push_back(cast_shot(centre_x(e) + 32.0f, centre_y(e)));  // just out of reach

    update_enemy(e);

    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(shots[k].vx, 0.0f) << k;
        EXPECT_EQ(shots[k].vy, 0.0f) << k;
        EXPECT_EQ(shots[k].life, 0.4f) << k;
    }
    EXPECT_EQ(shots[5].vx, 5.0f);
    EXPECT_EQ(shots[5].life, 0.5f);
    EXPECT_EQ(e.health, 1.0f - 0.4f);
    ASSERT_EQ(damage_numbers.size(), 1u);
    // Damage numbers show hundredths of full health, so 0.4 appears as 40. The number starts at
    // the enemy's horizontal centre and top edge.
    EXPECT_EQ(damage_numbers[0].value, 40);
    EXPECT_EQ(damage_numbers[0].x, centre_x(e));
    EXPECT_EQ(damage_numbers[0].y, e.y);

    // The stopped shots linger on the enemy but never hurt it again.
    shots.pop_back();
    // Thirty updates span several seven-update pauses, so it is the shots' lack of speed, not the
    // pause between hits, that protects the enemy here.
    for (int k = 0; k < 30; k++)
        update_enemy(e);
    EXPECT_EQ(e.health, 1.0f - 0.4f);
    EXPECT_EQ(damage_numbers.size(), 1u);
}

// Unlike a cast shot, a burning one is not used up by its hit: it hurts again whenever the pause
// of seven updates is over, hence 1, 8, 15 and 22. Health starts at 10 so that the enemy outlives
// all four hits.
TEST_F(FoesEnemies, BurningShotHurtsEverySeventhUpdateAndKeepsGoing)
{
    place_player(600.0f, 380.0f);
    Enemy e = make_enemy(100.0f, 100.0f, 10.0f);
    shots.push_back(burning_shot_at(centre_x(e) + 20.0f, centre_y(e)));
    std::vector<int> hurt_in;
    for (int u = 1; u <= 22; u++) {
        float before = e.health;
        update_enemy(e);
        if (e.health < before)
            hurt_in.push_back(u);
    }
    EXPECT_EQ(hurt_in, (std::vector<int>{1, 8, 15, 22}));
    EXPECT_EQ(shots[0].vx, 0.0f);
    // The tiny vy is what sets this shot apart from one at rest, which would do no damage.
    EXPECT_EQ(shots[0].vy, 0.00001f);
    EXPECT_EQ(shots[0].life, 10.0f);
}

// Damage and death are settled separately: the resting shot takes no health, yet an enemy already
// at zero or below is still marked dead. Exactly 0.0 counts as dead.
TEST_F(FoesEnemies, ShotAtRestNeverHurtsButStillSettlesDeath)
{
    struct Case {
        float health;
        int dead_after;
    } cases[] = {{1.0f, 0}, {0.0f, 1}, {-0.2f, 1}};
    for (const Case &c : cases) {
        reset_game_globals();
        place_player(600.0f, 380.0f);
        Enemy e = make_enemy(100.0f, 100.0f, c.health);
        Shot s = cast_shot(centre_x(e), centre_y(e));
        s.vx = 0.0f;
        shots.push_back(s);
        for (int u = 0; u < 10; u++)
            update_enemy(e);
        EXPECT_EQ(e.health, c.health) << c.health;
        EXPECT_EQ(e.dead, c.dead_after) << c.health;
        EXPECT_TRUE(damage_numbers.empty()) << c.health;
    }
}

// The first enemy's contact starts the player's hurt timer at 0.3, and the running timer then
// turns the second one away in the same frame. The result would be 0.9 health and two damage
// numbers without it.
TEST_F(FoesEnemies, TwoEnemiesTouchingThePlayerCostOneContact)
{
    place_player(200.0f, 200.0f);
    std::vector<Enemy> pack = {make_enemy(210.0f, 200.0f), make_enemy(190.0f, 205.0f)};
    for (Enemy &e : pack)
        update_enemy(e);
    EXPECT_EQ(player.health, 1.0f - 0.05f);
    EXPECT_EQ(player.hurt_timer, 0.3f);
    ASSERT_EQ(damage_numbers.size(), 1u);
    EXPECT_EQ(damage_numbers[0].value, 5);
    // The number appears at the player's centre, 200 + 32 / 2 = 216, and top edge, not at the
    // enemy that touched.
    EXPECT_EQ(damage_numbers[0].x, 216.0f);
    EXPECT_EQ(damage_numbers[0].y, 200.0f);
}

// The enemy stands 10 pixels from the player, so it would touch in each of the table's cases. The
// smallest timer value shows that anything above zero blocks, and a blocked contact must not
// restart the timer either.
TEST_F(FoesEnemies, ShieldOrRunningHurtTimerBlocksContact)
{
    struct Case {
        bool shield;
        float hurt_timer;
    } cases[] = {{true, 0.0f}, {false, 0.2f}, {false, 0.00001f}};
    for (const Case &c : cases) {
        reset_game_globals();
        place_player(200.0f, 200.0f);
        player.shield = c.shield;
        player.hurt_timer = c.hurt_timer;
        Enemy e = make_enemy(200.0f, 210.0f);
        update_enemy(e);
        EXPECT_EQ(player.health, 1.0f) << c.shield << " " << c.hurt_timer;
        EXPECT_EQ(player.hurt_timer, c.hurt_timer);
        EXPECT_TRUE(damage_numbers.empty());
    }
    // Circles only just apart (16 + 18 = 34 between centres) do not touch.
    reset_game_globals();
    place_player(200.0f, 200.0f);
    // The centres are exactly 34 apart, so this pins the comparison as strict: touching needs less
    // than the sum of the radii.
    Enemy e = make_enemy(234.0f, 200.0f);
    update_enemy(e);
    EXPECT_EQ(player.health, 1.0f);
}

// update_enemy only chooses velocity, facing and animation; the position changes later, in
// move_enemies. An enemy that has arrived stops and returns to frame 0, while one exactly on the
// player's corner stops but keeps its frame.
TEST_F(FoesEnemies, SteeringToTheStandOffPoint)
{
    // Enemies start with walk frame 3 and some walk time, walking.
    struct Case {
        const char *what;
        float ex, ey, px, py;
        float vx, vy;  // expected velocity from the enemy's own step
        int face_x, face_y;
        bool walks;  // anim_time advances
        int frame;
    } cases[] = {
        {"chasing east", 100, 100, 400, 100, 1, 0, 1, 0, true, 3},
        {"chasing north", 300, 300, 300, 50, 0, -1, 0, -1, true, 3},
        {"exact diagonal faces vertically", 100, 100, 200, 200, NAN, NAN, 0, 1, true, 3},
        {"within a pixel of the stand-off point", 100, 100, 132.5f, 100, 0, 0, 0, 0, false, 0},
        {"on the player's corner", 100, 100, 100, 100, 0, 0, 0, 0, false, 3},
    };
    for (const Case &c : cases) {
        reset_game_globals();
        place_player(c.px, c.py);
        Enemy e = make_enemy(c.ex, c.ey);
        e.frame = 3;
        e.anim_time = 0.5f;
        // Leftover speed shows that steering replaces the velocity instead of adding to it:
        // chasing east must give exactly (1, 0).
        e.vx = 0.7f;
        e.vy = 0.7f;
        update_enemy(e);
        SCOPED_TRACE(c.what);
        // NAN in the table marks the diagonal, whose components are not exact. NaN never equals
        // itself, so it has to be found with isnan. Each component of a unit step at 45 degrees is
        // the root of 0.5, about 0.707.
        if (std::isnan(c.vx)) {
            EXPECT_EQ(e.vx, e.vy);
            EXPECT_NEAR(e.vx, std::sqrt(0.5f), 1e-6f);
        } else {
            EXPECT_EQ(e.vx, c.vx);
            EXPECT_EQ(e.vy, c.vy);
        }
        EXPECT_EQ(e.face_x, c.face_x);
        EXPECT_EQ(e.face_y, c.face_y);
        EXPECT_EQ(e.anim_time, c.walks ? 0.5f + FRAME_DT : 0.5f);
        EXPECT_EQ(e.frame, c.frame);
    }
}

// The calls run in the order update, separate, move. Steering sets a speed of 1, separate_enemies
// multiplies it by 1.5 even with no neighbour near, and move_enemies applies it, so ten frames
// give 15 pixels. Steering sets the velocity afresh each frame, which keeps the factor from
// building up.
TEST_F(FoesEnemies, LoneChaserMovesOneAndAHalfPixelsPerFrame)
{
    enemies.push_back(make_enemy(100.0f, 100.0f));
    enemies.push_back(make_enemy(100.0f, 300.0f));
    place_player(400.0f, 300.0f);
    for (int frame = 0; frame < 10; frame++) {
        for (Enemy &e : enemies)
            update_enemy(e);
        separate_enemies();
        move_enemies();
    }
    EXPECT_EQ(enemies[1].x, 115.0f);
    EXPECT_EQ(enemies[1].y, 300.0f);
    // The other one chases diagonally, at the same speed.
    float moved = std::hypot(enemies[0].x - 100.0f, enemies[0].y - 100.0f);
    EXPECT_NEAR(moved, 15.0f, 1e-4f);
}

TEST_F(FoesEnemies, NeighboursCloserThan32PixelsPushEachOther)
{
    place_player(500.0f, 350.0f);
    // The two gaps lie on either side of the limit: at 31 the enemies push, at exactly 32 they no
    // longer do.
    for (float gap : {31.0f, 32.0f}) {
        enemies.clear();
        enemies.push_back(make_enemy(100.0f, 100.0f));
        enemies.push_back(make_enemy(100.0f + gap, 100.0f));
        separate_enemies();
        if (gap < 32.0f) {
            // Half the 31-pixel offset, divided by 128, times 1.5.
            EXPECT_EQ(enemies[0].vx, -0.181640625f);
            // The pushes are equal and opposite: 31 / 2 = 15.5, 15.5 / 128 = 0.12109375, times 1.5
            // is 0.181640625. Every step is exact in binary, so the test can ask for equality.
            EXPECT_EQ(enemies[1].vx, 0.181640625f);
        } else {
            EXPECT_EQ(enemies[0].vx, 0.0f);
            EXPECT_EQ(enemies[1].vx, 0.0f);
        }
        EXPECT_EQ(enemies[0].vy, 0.0f);
    }
    // Enemies on the same spot do not push each other.
    enemies.clear();
    // With no offset between the centres there is no direction to push in, so both velocities stay
    // at zero and the pair remains stacked.
    enemies.push_back(make_enemy(100.0f, 100.0f));
    enemies.push_back(make_enemy(100.0f, 100.0f));
    separate_enemies();
    EXPECT_EQ(enemies[0].vx, 0.0f);
    EXPECT_EQ(enemies[1].vx, 0.0f);
}

TEST_F(FoesEnemies, OnlyEnemiesOfThePlayersRoomActWhileTheViewIsStill)
{
    // A solid cell overlapping every enemy, to see whether the wall step ran.
    struct Case {
        const char *what;
        bool transition;
        float ex;  // enemy x; room (0, 0) spans 0..639
        bool acts;
    } cases[] = {
        {"in the player's room", false, 100.0f, true},
        {"in the next room", false, 640.0f, false},
        {"during a transition", true, 100.0f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_globals();
        place_player(300.0f, 300.0f);
        transition_active = c.transition;
        Enemy e = make_enemy(c.ex, 100.0f);
        e.vx = 2.0f;
        e.vy = 0.0f;
        // The neighbour 10 pixels away makes a push due. In the acting case vx becomes (2 - 5 /
        // 128) * 1.5, about 2.94. In the others it must stay exactly 2, so even the factor of 1.5
        // is not applied.
        Enemy other = make_enemy(c.ex + 10.0f, 100.0f);
        other.vx = 2.0f;
        enemies = {e, other};
        separate_enemies();
        move_enemies();
        if (c.acts) {
            EXPECT_NE(enemies[0].vx, 2.0f);
            EXPECT_NE(enemies[0].x, c.ex);
        } else {
            EXPECT_EQ(enemies[0].vx, 2.0f);
            EXPECT_EQ(enemies[0].x, c.ex);
            EXPECT_EQ(enemies[1].x, c.ex + 10.0f);
        }
    }
}

// The first enemy covers x 70 to 102 and so reaches 6 pixels into the cell that starts at 96. It
// is moved left to 64, where its right edge just meets the wall, and y is left alone.
TEST_F(FoesEnemies, EnemiesArePushedOutOfWallsOnlyInThePlayersRoom)
{
    place_player(300.0f, 300.0f);
    current_room.solid[2 * ROOM_COLS + 3] = 1;  // cell (3, 2): x 96..128, y 64..96
    enemies.push_back(make_enemy(70.0f, 64.0f));
    enemies.push_back(make_enemy(640.0f + 70.0f, 64.0f));  // next room, never tested
    push_enemies_out_of_walls();
    EXPECT_EQ(enemies[0].x, 64.0f);
    EXPECT_EQ(enemies[0].y, 64.0f);
    EXPECT_EQ(enemies[1].x, 710.0f);

    // Putting the enemy back into the wall shows that a running transition suspends the push as
    // well.
    enemies[0].x = 70.0f;
    transition_active = true;
    push_enemies_out_of_walls();
    EXPECT_EQ(enemies[0].x, 70.0f);
}

// Each kill takes one value from the random sequence, so the kill number equals the position in
// the sequence. An extra draw anywhere in the removal would shift the drop. The list holds 71
// because kills are counted from 0.
TEST_F(FoesEnemies, PotionOnlyWhenTheDrawIsAMultipleOf15)
{
    // From the start-up state the first multiple of 15 in the sequence is
    // the 72nd value (23805), so only the 72nd kill of this run drops.
    std::vector<int> dropped_at;
    for (int kill = 0; kill < 80; kill++) {
        // The odd position tests the rounding of the drop: truncation gives -100 and 50, where
        // rounding down would give -101 for x.
        Enemy e = make_enemy(-100.7f, 50.9f);
        e.dead = 1;
        enemies.push_back(e);
        size_t before = pickups.size();
        remove_dead_enemies();
        EXPECT_TRUE(enemies.empty());
        if (pickups.size() > before)
            dropped_at.push_back(kill);
    }
    EXPECT_EQ(dropped_at, std::vector<int>{71});
    ASSERT_EQ(pickups.size(), 1u);
    const Pickup &p = pickups[0];
    EXPECT_EQ(p.kind, 0);
    EXPECT_EQ(p.x, -100.0f);  // truncated toward zero
    EXPECT_EQ(p.y, 50.0f);
    EXPECT_EQ(p.w, 32.0f);
    EXPECT_EQ(p.h, 32.0f);

    // Living enemies draw nothing.
    enemies.push_back(make_enemy(10.0f, 10.0f));
    // An unchanged generator state proves that no value was drawn, which the absence of a potion
    // alone would not.
    uint32_t state = random_state;
    remove_dead_enemies();
    EXPECT_EQ(random_state, state);
    EXPECT_EQ(enemies.size(), 1u);
}

// Removal moves the last enemy into the freed slot and goes on with the next slot, so the list
// order changes and the enemy moved in is not examined in that pass. A dead one there keeps its
// record alive until the next call.
TEST_F(FoesEnemies, RemovalClearsTheRecordAndSkipsTheEnemyMovedIn)
{
    objects.resize(3);
    for (int i = 0; i < 3; i++) {
        objects[i] = ObjectRecord();
        objects[i].type = OBJECT_ENEMY;
        objects[i].alive = 1;
    }
    Enemy a = make_enemy(10.0f, 10.0f), b = make_enemy(50.0f, 10.0f), c = make_enemy(90.0f, 10.0f);
    a.object_index = 0;
    b.object_index = 1;
    c.object_index = 2;
    a.dead = 1;
    c.dead = 1;
    enemies = {a, b, c};
    // A dead enemy whose record index is out of range is removed all the same.
    Enemy stray = make_enemy(130.0f, 10.0f);
    // There are only three records, so index 7 has none to clear. The enemy must go without
    // anything being written past the end of objects.
    stray.object_index = 7;
    stray.dead = 1;
    enemies.insert(enemies.begin() + 1, stray);  // a, stray, b, c

    remove_dead_enemies();
    // a leaves, c takes its slot and waits for the next pass; stray leaves,
    // b takes its slot.
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0].object_index, 2);
    EXPECT_EQ(enemies[1].object_index, 1);
    EXPECT_EQ(objects[0].alive, 0);
    EXPECT_EQ(objects[1].alive, 1);
    EXPECT_EQ(objects[2].alive, 1);

    // The second pass finds c in slot 0, clears record 2 and moves b down. Records are marked, not
    // erased, so object_index stays valid for the enemies that remain.
    remove_dead_enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].object_index, 1);
    EXPECT_EQ(objects[2].alive, 0);
    EXPECT_EQ(objects.size(), 3u);
}

// The alive flag is set here because the tests look for it to be cleared on death. Fields not
// named stay zero.
ObjectRecord record(int32_t type, int32_t x, int32_t y, float health)
{
    ObjectRecord r = ObjectRecord();
    r.type = type;
    r.x = x;
    r.y = y;
    r.health = health;
    r.alive = 1;
    return r;
}

// The records are numbered in the order they are pushed: 0 player, 1 progress, 2 and 3 the enemies
// of room (0, 0), 4 the one of room (1, 0). The later checks on object_index and on the saved
// bytes rely on these numbers.
TEST_F(FoesEnemiesFiles, KillingTheLastEnemyOfTheRoomOpensTheDoorAndSaves)
{
    objects.push_back(record(OBJECT_PLAYER, 320, 320, 1.0f));
    ObjectRecord progress = record(OBJECT_PROGRESS, 0, 0, 0.0f);
    progress.extra[0] = 1;
    objects.push_back(progress);
    objects.push_back(record(OBJECT_ENEMY, 100, 100, 1.0f));
    objects.push_back(record(OBJECT_ENEMY, 200, 100, 1.0f));
    objects.push_back(record(OBJECT_ENEMY, 700, 100, 1.0f));  // room (1, 0)
    build_world();
    ASSERT_EQ(enemies.size(), 3u);
    game_started = true;

    // The room is cleared after build_world so that the door, cells 10 and 11 of the top row, is
    // the only thing in it.
    memset(&current_room, 0, sizeof current_room);
    for (int c : {10, 11}) {
        current_room.ground[c] = 8;
        current_room.solid[c] = 1;
    }

    // The first death leaves an enemy in the room: the door stays shut.
    enemies[0].dead = 1;
    remove_dead_enemies();
    EXPECT_EQ(current_room.ground[10], 8);
    EXPECT_FALSE(file_exists("objects.bin"));
    EXPECT_EQ(message_timer, 0.0f);

    // The last one opens it, saves and says so in the same frame.
    for (Enemy &e : enemies)
        if (e.object_index == 3)
            e.dead = 1;
    // The first removal moved the enemy of record 4 into slot 0, which is why the last one is
    // looked up by object_index and not by slot. The enemy still alive in room (1, 0) does not
    // keep this door shut.
    remove_dead_enemies();
    for (int c : {10, 11}) {
        EXPECT_EQ(current_room.ground[c], 1) << c;
        EXPECT_EQ(current_room.solid[c], 0) << c;
    }
    ASSERT_TRUE(file_exists("objects.bin"));
    EXPECT_STREQ(message_text, "game saved");
    EXPECT_EQ(message_timer, 5.0f);
    std::string saved = read_file("objects.bin");
    ASSERT_EQ(saved.size(), 5u * 256u);
    // Each record takes 256 bytes in the file, with its alive flag at byte 24, so record 2 has it
    // at 2 * 256 + 24 = 536. The first death was not saved when it happened; this save carries
    // both.
    EXPECT_EQ(saved[2 * 256 + 24], 0) << "first dead enemy";
    EXPECT_EQ(saved[3 * 256 + 24], 0) << "last dead enemy";
    EXPECT_EQ(saved[4 * 256 + 24], 1) << "enemy of the next room";
}

}  // namespace
