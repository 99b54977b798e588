// The room_contrast tool built next to the game, on the shipped rooms and
// tiles: every room tells its walls from its floor at a glance, has no way
// one cell wide and leaves clear ground around its ways out; and a room
// whose wall looks like its floor, or whose door has a statue beside it,
// is named.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sim/sim_fixture.h"
#include "world/room.h"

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

TEST_F(RoomContrastTool, EveryShippedRoomShowsItsWallsAndHasNoOneCellGapOrNarrowApproach)
{
    std::string err;
    int status = run_tool("room_contrast", "'" + REPO + "/maps' '" + REPO + "/res/tiles.png' > out.txt", &err);
    std::string out = read_file("out.txt");
    printf("%s", out.c_str());
    EXPECT_EQ(status, 0) << out << err;
    EXPECT_EQ(out.find("too weak"), std::string::npos) << out;
    EXPECT_EQ(out.find("narrow approach"), std::string::npos) << out;
    EXPECT_NE(out.find("north door at 10-11"), std::string::npos) << "the courtyard's door is measured\n" << out;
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

// A room of open floor walled all round but for a two-cell way in the north
// wall, with something standing near it: what snags a player walking up to
// it at a slant is named, what lies flush with its edge or two cells off is
// not.
TEST_F(RoomContrastTool, WhatStandsBesideAWayOutIsMeasured)
{
    struct Case {
        const char *what;
        int col, row;        // a blocked cell; -1 for none
        const char *line;    // the way's line holds this
        bool narrow;
    };
    const Case cases[] = {
        {"open floor", -1, -1, "north way at 10-11: 11 deep, clear width 18 (9 to the corner before, 7 to the corner after)", false},
        {"a statue beside it", 9, 1, "(0 before, 7 to the corner after)", true},
        {"a statue one row further in", 12, 2, "(9 to the corner before, 0 after)", true},
        {"a statue two cells off", 13, 1, "(9 to the corner before, 1 after)", true},
        {"a statue three cells off", 14, 2, "(9 to the corner before, 2 after)", false},
        {"a pillar right ahead", 10, 2, "north way at 10-11: 1 deep", true},
    };
    mkdir("maps", 0755);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        memset(&room, 0, sizeof room);
        for (int i = 0; i < ROOM_CELLS; i++) {
            int col = i % ROOM_COLS, row = i / ROOM_COLS;
            room.ground[i] = 7;
            bool border = col == 0 || row == 0 || col == ROOM_COLS - 1 || row == ROOM_ROWS - 1;
            room.solid[i] = border && !(row == 0 && (col == 10 || col == 11));
        }
        if (c.col >= 0)
            room.solid[c.row * ROOM_COLS + c.col] = 1;
        write_file("maps/room0_0.bin", std::string(reinterpret_cast<const char *>(&room), sizeof room));
        int status = run_tool("room_contrast", "maps '" + REPO + "/res/tiles.png' 0 > out.txt");
        std::string out = read_file("out.txt");
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(out.find("narrow approach") != std::string::npos, c.narrow) << out;
        EXPECT_EQ(status, c.narrow ? 1 : 0) << out;
    }
}
