// The room_text tool built next to the game: a room file written as a
// description and built again by gen_maps gives the same bytes, for every
// shipped room and for one painted in the editor; a room that cannot be
// described is refused with one line naming why.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "rooms/room.h"
#include "sim/sim_fixture.h"

namespace {

const std::string REPO = QUARNEL_SOURCE_DIR;

std::string bytes_of(const Room &room)
{
    return std::string(reinterpret_cast<const char *>(&room), sizeof room);
}

std::string room_name(int x, int y, const char *suffix)
{
    return "room" + std::to_string(x) + "_" + std::to_string(y) + suffix;
}

// Whether the description declares a character of its own for this layer,
// tile name and solid byte ("decor x barrel 0").
bool declares(const std::string &text, const std::string &layer, const std::string &name,
              const std::string &solid)
{
    size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > layer.size() + 1 &&
            line == layer + " " + line[layer.size() + 1] + " " + name + " " + solid)
            return true;
    }
    return false;
}

class RoomTextTool : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        for (const char *tool : {"room_text", "gen_maps"})
            ASSERT_TRUE(file_exists(tool_path(tool))) << tool_path(tool) << " is not built";
        // A rooms folder as tools/rooms/ holds it: the legend and descriptions.
        mkdir("rooms", 0755);
        write_file("rooms/legend.txt", read_file(REPO + "/tools/rooms/legend.txt"));
    }

    // room_text's description of the room file at bin, kept as
    // rooms/roomX_Y.txt for gen_maps.
    void describe(const std::string &bin, int x, int y)
    {
        std::string err;
        ASSERT_EQ(run_tool("room_text",
                           "'" + bin + "' rooms/legend.txt > rooms/" + room_name(x, y, ".txt"),
                           &err),
                  0)
            << err;
    }

    void build_maps()
    {
        std::string err;
        ASSERT_EQ(run_tool("gen_maps", "rooms maps >/dev/null", &err), 0) << err;
    }
};

TEST_F(RoomTextTool, EveryShippedRoomComesBackFromItsDescription)
{
    std::string maps = REPO + "/maps";
    DIR *d = opendir(maps.c_str());
    ASSERT_NE(d, nullptr);
    std::vector<std::string> names;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0)
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());

    for (const std::string &name : names) {
        int x, y;
        ASSERT_EQ(sscanf(name.c_str(), "room%d_%d.bin", &x, &y), 2) << name;
        describe(maps + "/" + name, x, y);
    }
    build_maps();
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_file("maps/" + name), read_file(maps + "/" + name));
    }
}

// What the editor can leave in a room: a blocking decoration painted without
// its solid mark, a torch on a wall, a solid byte of 7 (the middle button
// with tile 7 picked), tiles the legend has no name for, a door tile left
// open, and more different grounds than there are letters.
TEST_F(RoomTextTool, APaintedRoomComesBackFromItsDescription)
{
    const uint8_t GRASS = 5, BRICK = 17, DOOR = 8, BARREL = 37, TORCH = 39;
    Room room;
    clear_room(room, 3, -2);
    for (int i = 0; i < ROOM_CELLS; i++)
        room.ground[i] = GRASS;
    auto cell = [](int c, int r) { return r * ROOM_COLS + c; };
    room.decor[cell(1, 1)] = BARREL;  // blocks, as the legend's barrel does
    room.solid[cell(1, 1)] = 1;
    room.decor[cell(2, 1)] = BARREL;  // painted, never marked solid
    room.ground[cell(3, 1)] = BRICK;
    room.decor[cell(3, 1)] = TORCH;
    room.solid[cell(3, 1)] = 1;
    room.solid[cell(4, 1)] = 7;
    room.ground[cell(5, 1)] = 200;
    room.decor[cell(6, 1)] = 32;
    room.ground[cell(7, 1)] = DOOR;  // a barred door without its solid mark
    room.ground[cell(8, 1)] = DOOR;
    room.solid[cell(8, 1)] = 1;
    for (int c = 0; c < ROOM_COLS; c++)
        for (int r = 10; r < ROOM_ROWS; r++)
            room.ground[cell(c, r)] = (uint8_t)(100 + (r - 10) * ROOM_COLS + c);
    write_file("painted.bin", bytes_of(room));

    describe("painted.bin", 3, -2);
    build_maps();
    EXPECT_EQ(read_file("maps/" + room_name(3, -2, ".bin")), bytes_of(room));

    // The legend's characters stand where they say what the cell holds (g is
    // the room's grass, b the legend's blocking barrel); the room declares
    // its own for the rest, by name where the tile has one.
    std::string text = read_file("rooms/" + room_name(3, -2, ".txt"));
    EXPECT_NE(text.find("\nground:\nggggg"), std::string::npos) << text;
    EXPECT_NE(text.find("\ndecor:\n....................\n.b"), std::string::npos) << text;
    const char *const own[][3] = {
        {"ground", "grass", "0"}, {"ground", "grass", "7"}, {"ground", "brick_grey", "1"},
        {"ground", "200", "0"},   {"ground", "door", "0"},  {"decor", "barrel", "0"},
        {"decor", "32", "0"},
    };
    for (const auto &want : own)
        EXPECT_TRUE(declares(text, want[0], want[1], want[2]))
            << want[0] << " ? " << want[1] << " " << want[2] << " in\n"
            << text;
}

TEST_F(RoomTextTool, ARoomItCannotDescribeIsRefusedInOneLine)
{
    Room plain;
    clear_room(plain, 1, -2);
    // Every cell a different ground: more than the 94 printable characters.
    Room crowded = plain;
    for (int i = 0; i < ROOM_CELLS; i++) {
        crowded.ground[i] = (uint8_t)i;
        crowded.solid[i] = (uint8_t)(i / 256);
    }
    write_file("crowded.bin", bytes_of(crowded));
    write_file("short.bin", bytes_of(plain).substr(0, ROOM_FILE_SIZE - 1));
    write_file("long.bin", bytes_of(plain) + "x");
    write_file(room_name(2, -2, ".bin"), bytes_of(plain));

    struct Case {
        std::string args;
        const char *message;  // part of the complaint
    };
    const Case cases[] = {
        {"crowded.bin rooms/legend.txt", "crowded.bin: cell (13, 4): no ground character is left"},
        {"short.bin rooms/legend.txt", "short.bin: a room file is 788 bytes, this one has 787"},
        {"long.bin rooms/legend.txt", "long.bin: a room file is 788 bytes, this one is longer"},
        {"missing.bin rooms/legend.txt", "missing.bin: cannot open"},
        {room_name(2, -2, ".bin") + " rooms/legend.txt",
         "holds room (1, -2) but its name says (2, -2)"},
        {"crowded.bin nowhere.txt", "nowhere.txt: cannot read the legend"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        EXPECT_EQ(run_tool("room_text", c.args + " > out.txt", &err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(read_file("out.txt"), "");
    }
    EXPECT_EQ(run_tool("room_text", ""), 2) << "usage";
}

}  // namespace
