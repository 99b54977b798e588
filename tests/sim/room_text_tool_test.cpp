// The room_text tool built next to the game: a room file shown as text and
// made back from that text gives the same bytes, and bad text is refused
// without writing anything.
#include <dirent.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/sim_fixture.h"
#include "world/room.h"

namespace {

std::string tool_path()
{
    std::string binary = QUARNEL_BINARY;
    return binary.substr(0, binary.rfind('/') + 1) + "room_text";
}

// Runs room_text with these arguments in the working directory; its exit
// code, with its stderr in *err.
int room_text(const std::string &args, std::string *err = nullptr)
{
    std::string command = "'" + tool_path() + "' " + args + " 2>stderr.txt";
    int status = std::system(command.c_str());
    if (err)
        *err = read_file("stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string bytes_of(const Room &room)
{
    return std::string(reinterpret_cast<const char *>(&room), sizeof room);
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class RoomTextTool : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        ASSERT_TRUE(file_exists(tool_path())) << tool_path() << " is not built";
    }
};

TEST_F(RoomTextTool, EveryShippedRoomRoundTripsByteForByte)
{
    std::string maps = std::string(QUARNEL_SOURCE_DIR) + "/maps";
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
        SCOPED_TRACE(name);
        std::string original = read_file(maps + "/" + name);
        ASSERT_EQ(original.size(), (size_t)ROOM_FILE_SIZE);
        std::string err;
        ASSERT_EQ(room_text("show '" + maps + "/" + name + "' room.txt", &err), 0) << err;
        // The header names the room the file is for (the name carries x, y).
        int x, y;
        ASSERT_EQ(sscanf(name.c_str(), "room%d_%d.bin", &x, &y), 2);
        std::string text = read_file("room.txt");
        EXPECT_NE(text.find("\nroom " + std::to_string(x) + " " + std::to_string(y) + "\n"),
                  std::string::npos);
        ASSERT_EQ(room_text("make room.txt room.bin", &err), 0) << err;
        EXPECT_EQ(read_file("room.bin"), original);
    }
}

// Every byte value in every layer, coordinates at both ends of int32: the
// text puts each byte in its cell and reads it back from there.
TEST_F(RoomTextTool, CellsSitWhereTheRoomHasThem)
{
    Room room;
    for (int i = 0; i < ROOM_CELLS; i++) {
        room.ground[i] = (uint8_t)(i % 256);
        room.decor[i] = (uint8_t)(255 - i % 256);
        room.solid[i] = (uint8_t)(i % 3 == 0);
    }
    room.x = -2147483647 - 1;
    room.y = 2147483647;
    write_file("in.bin", bytes_of(room));

    ASSERT_EQ(room_text("show in.bin > shown.txt"), 0);
    std::vector<std::string> lines = lines_of(read_file("shown.txt"));
    ASSERT_EQ(lines.size(), 1u + 1u + 3u * (1u + ROOM_ROWS));
    EXPECT_EQ(lines[1], "room -2147483648 2147483647");
    EXPECT_EQ(lines[2], "ground:");
    EXPECT_EQ(lines[3].substr(0, 12), ".. 01 02 03 ");
    EXPECT_EQ(lines[4].substr(0, 9), "14 15 16 ");  // row 1 starts at cell 20
    EXPECT_EQ(lines[3 + 12].substr(57), "03");      // cell 259, the last one
    EXPECT_EQ(lines[16], "decor:");
    EXPECT_EQ(lines[17].substr(0, 6), "ff fe ");
    EXPECT_EQ(lines[30], "solid:");
    EXPECT_EQ(lines[31].substr(0, 12), "01 .. .. 01 ");

    ASSERT_EQ(room_text("make shown.txt out.bin"), 0);
    EXPECT_EQ(read_file("out.bin"), bytes_of(room));

    // An author's hand edit: one cell changed in the text is that one byte
    // of the file; comments, blank lines and "00" for empty are accepted.
    std::string text = read_file("shown.txt");
    std::string row = "\n" + lines[4] + "\n";
    std::string edited_row = "\n" + lines[4].substr(0, 3) + "2A" + lines[4].substr(5) + "\n";
    text.replace(text.find(row), row.size(), edited_row);
    text.replace(text.find(".. 01 02"), 8, "00 01 02");
    text = "# touched up\n\n" + text;
    write_file("edited.txt", text);
    ASSERT_EQ(room_text("make edited.txt edited.bin"), 0);
    Room expected = room;
    expected.ground[21] = 0x2a;
    EXPECT_EQ(read_file("edited.bin"), bytes_of(expected));
}

TEST_F(RoomTextTool, BadInputIsRefusedAndWritesNothing)
{
    Room room;
    clear_room(room, 1, -2);
    room.ground[0] = 5;
    write_file("good.bin", bytes_of(room));
    ASSERT_EQ(room_text("show good.bin good.txt"), 0);
    const std::string good = read_file("good.txt");
    std::vector<std::string> lines = lines_of(good);
    auto join = [](const std::vector<std::string> &ls) {
        std::string s;
        for (const std::string &l : ls)
            s += l + "\n";
        return s;
    };
    auto without_line = [&](size_t n) {
        std::vector<std::string> ls = lines;
        ls.erase(ls.begin() + (long)n);
        return join(ls);
    };
    auto with_line = [&](size_t n, const std::string &line) {
        std::vector<std::string> ls = lines;
        ls[n] = line;
        return join(ls);
    };

    struct Case {
        const char *what;
        std::string text;
        const char *message;  // part of the complaint
    };
    const Case cases[] = {
        {"no room line", without_line(1), "no 'room X Y' line"},
        {"room line with junk", with_line(1, "room 1 -2 3"), ":2: expected 'room X Y'"},
        {"room out of int32", with_line(1, "room 1 2147483648"), ":2: expected 'room X Y'"},
        {"a row too short", with_line(3, lines[3].substr(0, 56)), ":4: a row has 20 cells"},
        {"a cell not hex", with_line(5, "zz" + lines[5].substr(2)), ":6: cell 1 is 'zz'"},
        {"a cell of three digits", with_line(5, "100" + lines[5].substr(2)), "cell 1 is '100'"},
        {"solid layer one row short", join(std::vector<std::string>(lines.begin(), lines.end() - 1)),
         "the solid layer ends after 12 of 13 rows"},
        {"no decor layer",
         [&] {
             std::vector<std::string> ls = lines;
             ls.erase(ls.begin() + 16, ls.begin() + 30);
             return join(ls);
         }(),
         "no decor layer"},
        {"an unknown line", with_line(16, "decoration:"), ":17: expected"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file("bad.txt", c.text);
        std::string err;
        EXPECT_EQ(room_text("make bad.txt out.bin", &err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(file_exists("out.bin"));
        EXPECT_FALSE(file_exists("out.bin.tmp"));
    }

    // A file of the wrong size is not a room; nothing is printed for it.
    write_file("short.bin", bytes_of(room).substr(0, 787));
    write_file("long.bin", bytes_of(room) + "x");
    for (const char *name : {"short.bin", "long.bin", "missing.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(room_text(std::string("show ") + name + " out.txt"), 1);
        EXPECT_FALSE(file_exists("out.txt"));
    }
    EXPECT_EQ(room_text("make good.txt"), 2) << "usage";
}

}  // namespace
