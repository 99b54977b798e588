// The room editor's painting: which layer, which value, which cell.
#include <cstring>

#include "app/events.h"
#include "core/session.h"
#include "core/world.h"
#include "rooms/editor.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "sim/sim_fixture.h"

namespace {

using EditorTest = SimTest;

enum Layer { NONE, GROUND, DECOR, SOLID };

// Each case builds the expected room by hand and compares the whole struct, so a write to a wrong
// cell, a second layer or the room's coordinates fails as well as a missing one.
TEST_F(EditorTest, PaintsOneLayerByButtonStoringTheLowByte)
{
    struct Case {
        const char *what;
        bool left, right, middle;
        int32_t tile;
        int mouse_x, mouse_y;
        Layer layer;
        // Cells are 32 pixels square and counted row by row, 20 to a row: (40, 40) is column 1,
        // row 1, so 1 * 20 + 1 = 21, and (639, 415) is column 19, row 12, so 259.
        int cell;
        // Decor is stored 32 higher than the chosen tile, then cut to a byte: 250 + 32 = 282, less
        // 256 leaves 26.
        uint8_t value;
    } cases[] = {
        {"left paints ground", true, false, false, 3, 40, 40, GROUND, 21, 3},
        {"right paints decor from the second half", false, true, false, 3, 40, 40, DECOR, 21, 35},
        {"middle makes solid", false, false, true, 1, 639, 415, SOLID, 259, 1},
        {"middle with 0 clears", false, false, true, 0, 0, 0, SOLID, 0, 0},
        {"left with 0 erases", true, false, false, 0, 0, 0, GROUND, 0, 0},
        {"left wins over right and middle", true, true, true, 4, 64, 0, GROUND, 2, 4},
        {"right wins over middle", false, true, true, 4, 64, 0, DECOR, 2, 36},
        {"250 + 32 keeps its low byte", false, true, false, 250, 100, 100, DECOR, 63, 26},
        {"256 stores 0", true, false, false, 256, 100, 100, GROUND, 63, 0},
        {"64 and above are stored as they are", true, false, false, 70, 100, 100, GROUND, 63, 70},
        {"the status strip is not the room", true, false, false, 3, 40, 416, NONE, 0, 0},
        {"right of the room", true, false, false, 3, 640, 10, NONE, 0, 0},
        {"negative column", true, false, false, 3, -40, 10, NONE, 0, 0},
        {"negative row", false, false, true, 3, 10, -40, NONE, 0, 0},
        {"no button", false, false, false, 3, 40, 40, NONE, 0, 0},
    };
    for (const Case &c : cases) {
        reset_game_globals();
        // Every cell holds 7 so that clearing shows too.
        memset(&current_room, 7, ROOM_CELLS * 3);
        // A room away from (0, 0) shows that the pointer is taken relative to the room, not to the
        // world.
        current_room.x = -2;
        current_room.y = 3;
        Room expected = current_room;
        switch (c.layer) {
        case GROUND: expected.ground[c.cell] = c.value; break;
        case DECOR: expected.decor[c.cell] = c.value; break;
        case SOLID: expected.solid[c.cell] = c.value; break;
        case NONE: break;
        }
        editor_on = true;
        editor_tile = c.tile;
        input.mouse_left = c.left;
        input.mouse_right = c.right;
        input.mouse_middle = c.middle;
        input.mouse_x = c.mouse_x;
        input.mouse_y = c.mouse_y;
        paint_cell();
        EXPECT_EQ(memcmp(&current_room, &expected, sizeof expected), 0) << c.what;
    }
}

// The same pointer position paints cell 21 in the table above, so only the editor being off can
// keep it at 0.
TEST_F(EditorTest, PaintsNothingWhileOff)
{
    input.mouse_left = true;
    input.mouse_x = 40;
    input.mouse_y = 40;
    editor_tile = 5;
    paint_cell();
    EXPECT_EQ(current_room.ground[21], 0);
}

// Halfway through a scroll the pointer is still not shifted by the progress: (40, 72) is column 1,
// row 2, in current_room. The middle button stores the tile number itself, here 6, not just 0 or
// 1.
TEST_F(EditorTest, WindowCoordinatesAddressTheCurrentRoomWhileScrolling)
{
    transition_active = true;
    transition_progress = 0.5f;
    transition_dx = 1;
    next_room.x = 1;
    editor_on = true;
    editor_tile = 6;
    input.mouse_middle = true;
    input.mouse_x = 40;
    input.mouse_y = 72;
    paint_cell();
    EXPECT_EQ(current_room.solid[2 * ROOM_COLS + 1], 6);
    EXPECT_EQ(next_room.solid[2 * ROOM_COLS + 1], 0);
}

// Each press flips the flag at once, so the four presses give on, off, on, off, and a pair always
// cancels out.
TEST_F(EditorTest, F3TogglesAndTwiceInOneFrameLeavesItAsItWas)
{
    EXPECT_EQ(editor_tile, 1) << "the start value";
    key_pressed(SDLK_F3);
    EXPECT_TRUE(editor_on);
    key_pressed(SDLK_F3);
    key_pressed(SDLK_F3);
    EXPECT_TRUE(editor_on);
    key_pressed(SDLK_F3);
    EXPECT_FALSE(editor_on);
}

}  // namespace
