// The room_contrast tool built next to the game, on the shipped rooms and
// tiles: every room tells its walls from its floor at a glance and has no
// way one cell wide; and a room whose wall looks like its floor is named.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "rooms/room.h"
#include "sim/sim_fixture.h"

namespace {

const std::string REPO = QUARNEL_SOURCE_DIR;

class RoomContrastTool : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        ASSERT_TRUE(file_exists(tool_path("room_contrast"))) << tool_path("room_contrast") << " is not built";
    }
};

} // namespace

TEST_F(RoomContrastTool, EveryShippedRoomShowsItsWallsAndHasNoOneCellGap)
{
    std::string err;
    int status = run_tool("room_contrast", "'" + REPO + "/maps' '" + REPO + "/res/tiles.png' > out.txt", &err);
    std::string out = read_file("out.txt");
    printf("%s", out.c_str());
    EXPECT_EQ(status, 0) << out << err;
    EXPECT_EQ(out.find("too weak"), std::string::npos) << out;
}

// A wall of the very tile the room is floored with is named too weak, and
// its one open cell a gap.
TEST_F(RoomContrastTool, AWallLikeItsFloorAndAOneCellGapAreNamed)
{
    Room room;
    memset(&room, 0, sizeof room);
    room.x = 0;
    room.y = 0;
    for (int i = 0; i < ROOM_CELLS; i++)
        room.ground[i] = 7;  // cave floor everywhere
    for (int r = 0; r < ROOM_ROWS; r++)
        if (r != 6)
            room.solid[r * ROOM_COLS + 10] = 1;  // a wall down the middle, one cell open
    mkdir("maps", 0755);
    write_file("maps/room0_0.bin", std::string(reinterpret_cast<const char *>(&room), sizeof room));
    EXPECT_EQ(run_tool("room_contrast", "maps '" + REPO + "/res/tiles.png' > out.txt"), 1);
    std::string out = read_file("out.txt");
    float figure = 100.0f;
    ASSERT_EQ(sscanf(out.c_str(), "room %*d %*d: wall/floor contrast %f", &figure), 1) << out;
    EXPECT_LT(figure, 5.0f) << out;
    EXPECT_NE(out.find("too weak"), std::string::npos) << out;
    EXPECT_NE(out.find("one-cell gap at 10,6"), std::string::npos) << out;
}
