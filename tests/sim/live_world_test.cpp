// The live world as one value: start-up, copy and assignment, and the hash
// that tells two worlds apart.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/world.h"
#include "sim/sim_fixture.h"

namespace {

class LiveWorld : public SimTest {};

// A world with something in every collection and off its start-up value.
void fill_world(void)
{
    place_player(100.0f, 120.0f);
    place_boss(boss1, 300.0f, 40.0f);
    enemies.push_back(make_enemy(200.0f, 200.0f));
    pickups.push_back(Pickup{50.0f, 60.0f, PICKUP_SIZE, PICKUP_SIZE, PICKUP_POTION});
    shots.push_back(burning_shot_at(10.0f, 20.0f));
    oil_blobs.push_back(OilBlob{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 0.5f, true});
    boss_shots.push_back(BossShot{1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    add_damage_number(30.0f, 40.0f, 12);
    objects.push_back(ObjectRecord());
    show_message("game saved");
    // The drawn number is thrown away; the call is here to move the generator off its starting
    // state.
    random15();
    current_room.ground[5] = 3;
    unreadable_rooms.push_back(RoomCoord{2, -3});
    transition_active = true;
    transition_dx = 1;
    editor_on = true;
    game_started = true;
    screen_mode = MODE_PLAY;
}

TEST_F(LiveWorld, AFreshWorldHasTheStartUpValues)
{
    fill_world();
    world = World();
    session = Session();
    // This draw proves the reset only because fill_world has already taken one number from the old
    // sequence.
    EXPECT_EQ(random15(), 41);  // the generator starts again from 1
    EXPECT_TRUE(enemies.empty() && pickups.empty() && shots.empty() && oil_blobs.empty() &&
                boss_shots.empty() && damage_numbers.empty() && objects.empty());
    EXPECT_EQ(player.x, 0.0f);
    EXPECT_EQ(message_timer, 0.0f);
    EXPECT_EQ(current_room.ground[5], 0);
    EXPECT_TRUE(unreadable_rooms.empty());
    EXPECT_FALSE(transition_active || editor_on || game_started);
    EXPECT_EQ(editor_tile, 1);
    EXPECT_EQ(screen_mode, MODE_MENU);
    EXPECT_TRUE(running);
    EXPECT_EQ(flame_channel, -1);
}

TEST_F(LiveWorld, TheNamesAreTheMembersOfTheOneWorld)
{
    // Addresses are compared, not values: a separate variable could hold an equal value, yet
    // assigning to world would leave it untouched.
    EXPECT_EQ(&player, &world.player);
    EXPECT_EQ(&enemies, &world.enemies);
    EXPECT_EQ(&current_room, &world.current_room);
    EXPECT_EQ(&message_text, &world.message_text);
    EXPECT_EQ(&input, &session.input);
    EXPECT_EQ(&settings, &session.settings);
}

TEST_F(LiveWorld, AssigningACopyGivesBackTheWorld)
{
    fill_world();
    uint64_t before = world_hash();
    const World saved = world;
    world = World();
    // Without this check a hash that returned the same number for every world would pass the
    // comparison below.
    EXPECT_NE(world_hash(), before);
    world = saved;
    EXPECT_EQ(world_hash(), before);
    // Two contents are looked at directly, so the test does not rest on the hash alone.
    EXPECT_EQ(enemies.size(), 1u);
    EXPECT_STREQ(message_text, "game saved");
}

// Changes every value reachable from a member, one at a time, and reports
// each change that the hash does not see. Collections are given one element
// first so that their elements' fields are reached too.
struct EveryValue {
    std::vector<std::string> unseen;
    std::string path;

    void check(const std::string &name, const std::function<void()> &change,
               const std::function<void()> &undo)
    {
        // The base is taken anew for each change, so what is compared is this one change. The undo
        // must put back the exact old value, because the walk goes on in the same live world.
        uint64_t base = world_hash();
        change();
        if (world_hash() == base)
            unseen.push_back(path + name);
        undo();
    }
    template <typename T> void scalar(const std::string &name, T &v)
    {
        T old = v;
        check(name, [&] { v = (T)(old + 1); }, [&] { v = old; });
    }
    void operator()(int32_t &v) { scalar("", v); }
    void operator()(uint32_t &v) { scalar("", v); }
    void operator()(float &v)
    {
        float old = v;
        // The next float upwards is the smallest change there is, so a hash that rounded or cut
        // floats to integers would be caught. Adding 1 could hide that, and would change nothing
        // at all in a very large float.
        check("", [&] { v = std::nextafter(old, INFINITY); }, [&] { v = old; });
    }
    void operator()(bool &v)
    {
        check("", [&] { v = !v; }, [&] { v = !v; });
    }
    void operator()(char &v) { scalar("", v); }
    void operator()(ObjectRecord &r)
    {
        check("", [&] { r.reserved_b[100]++; }, [&] { r.reserved_b[100]--; });
    }
    void operator()(Room &r)
    {
        // The last cell stands for the whole room: a hash that stopped short of the end of the
        // array would miss it.
        check("", [&] { r.solid[ROOM_CELLS - 1]++; }, [&] { r.solid[ROOM_CELLS - 1]--; });
    }
    template <typename T, size_t N> void operator()(T (&items)[N])
    {
        for (T &item : items)
            (*this)(item);
    }
    template <typename T> void operator()(std::vector<T> &items)
    {
        // The element is added before check takes its base hash, so a difference comes from the
        // element's field and not from the new length.
        items.push_back(T());
        (*this)(items.back());
        items.pop_back();
    }
    // The return type removes this overload for types that visit_fields does not accept. For the
    // others the visitor passes itself on, so nested records are taken apart down to the plain
    // values handled above.
    template <typename R> auto operator()(R &r) -> decltype(visit_fields(r, *this))
    {
        visit_fields(r, *this);
    }
};

TEST_F(LiveWorld, HashSeesEveryValueOfEveryMember)
{
    fill_world();
    EveryValue every;
#define CHECK_MEMBER(type, name, start) \
    every.path = #name;                  \
    every(world.name);
    // The list expands the macro once for each member it names, so a member added there is tested
    // without a change here.
    WORLD_MEMBERS(CHECK_MEMBER)
#undef CHECK_MEMBER
    every.path = "input";
    // The input state belongs to the session, so the walk over the world's members does not reach
    // it and it is visited separately.
    every(input);
    every.path = "screen_mode";
    every(screen_mode);
    EXPECT_TRUE(every.unseen.empty()) << "not hashed: " << ::testing::PrintToString(every.unseen);
}

} // namespace
