// Boxes against the solid cells of the current room.
#include <cstring>

#include "core/world.h"
#include "rooms/collision.h"
#include "rooms/room.h"
#include "sim/sim_fixture.h"

namespace {

class CollisionTest : public SimTest {
protected:
    // A room away from the origin, so world and local positions differ.
    void use_room(int32_t rx, int32_t ry)
    {
        memset(&current_room, 0, sizeof current_room);
        current_room.x = rx;
        current_room.y = ry;
    }
    void set_solid(int c, int r, uint8_t value = 1) { current_room.solid[r * ROOM_COLS + c] = value; }
    float left() const { return (float)current_room.x * 640.0f; }
    float top() const { return (float)current_room.y * 416.0f; }
};

TEST_F(CollisionTest, BoxTouchingACellEdgeNeitherHitsNorMoves)
{
    use_room(-1, 2);
    set_solid(3, 2);
    // Right edge at local 96, exactly the left edge of cell (3, 2).
    float x = left() + 64.0f, y = top() + 64.0f;
    EXPECT_FALSE(box_hits_solid(x, y, 32.0f, 32.0f));
    resolve_walls(x, y, 32.0f, 32.0f);
    EXPECT_EQ(x, left() + 64.0f);
    EXPECT_EQ(y, top() + 64.0f);
    // One pixel further is an overlap.
    EXPECT_TRUE(box_hits_solid(left() + 65.0f, y, 32.0f, 32.0f));
}

TEST_F(CollisionTest, ShallowAxisIsPushedAwayFromTheCellCentre)
{
    use_room(-1, 2);
    set_solid(3, 2);  // local 96..128 x 64..96
    // 5 pixels into the cell from the left, 20 from above.
    float x = left() + 69.0f, y = top() + 76.0f;
    ASSERT_TRUE(box_hits_solid(x, y, 32.0f, 32.0f));
    resolve_walls(x, y, 32.0f, 32.0f);
    EXPECT_EQ(x, left() + 64.0f);
    EXPECT_EQ(y, top() + 76.0f);

    // From below and to the right, 20 in x and 5 in y: y goes down 5.
    x = left() + 108.0f;
    y = top() + 91.0f;
    resolve_walls(x, y, 32.0f, 32.0f);
    EXPECT_EQ(x, left() + 108.0f);
    EXPECT_EQ(y, top() + 96.0f);
}

struct CornerCase {
    const char *what;
    float w, h;
    float px, py;  // depths into cell (3, 2) from its lower right
    bool block_x_trial, block_y_trial;
    float move_x, move_y;
};

// Cell (3, 2) spans local 96..128 x 64..96. A 40-pixel box at its lower right
// reaches, once pushed, into column 5 (trial in x) or row 4 (trial in y),
// cells outside the box's own range, so only the trials meet them.
const CornerCase corner_cases[] = {
    {"32 box, both trials free: x", 32, 32, 10, 11, false, false, 10, 0},
    {"x trial free: x", 40, 40, 10, 11, false, false, 10, 0},
    {"x trial blocked, y free: y", 40, 40, 10, 11, true, false, 0, 11},
    {"both blocked, py not below px: x", 40, 40, 10, 11, true, true, 10, 0},
    {"both blocked, py below px: y", 40, 40, 11, 10, true, true, 0, 10},
    {"both blocked, equal depths: x", 40, 40, 10, 10, true, true, 10, 0},
    {"depths 2 apart are no corner, free x trial ignored: y", 40, 40, 12, 10, false, false, 0, 10},
};

TEST_F(CollisionTest, CornerContactsTryTheFreePositionFirst)
{
    for (const CornerCase &k : corner_cases) {
        SCOPED_TRACE(k.what);
        use_room(2, -3);
        set_solid(3, 2);
        if (k.block_x_trial)
            set_solid(5, 2);
        if (k.block_y_trial)
            set_solid(3, 4);
        float x0 = left() + 128.0f - k.px, y0 = top() + 96.0f - k.py;
        float x = x0, y = y0;
        resolve_walls(x, y, k.w, k.h);
        EXPECT_EQ(x, x0 + k.move_x);
        EXPECT_EQ(y, y0 + k.move_y);
    }
}

TEST_F(CollisionTest, EqualCentresPushTowardsNegative)
{
    use_room(0, 0);
    set_solid(3, 2);  // centre (112, 80)
    // Centre x on the cell's: x is the shallower axis (36 against 40).
    float x = 92.0f, y = 56.0f;
    resolve_walls(x, y, 40.0f, 64.0f);
    EXPECT_EQ(x, 56.0f);
    EXPECT_EQ(y, 56.0f);
    // Centre y on the cell's: y is the shallower axis (36 against 40).
    x = 88.0f;
    y = 60.0f;
    resolve_walls(x, y, 64.0f, 40.0f);
    EXPECT_EQ(x, 88.0f);
    EXPECT_EQ(y, 24.0f);
}

TEST_F(CollisionTest, CellsBeyondTheRoomNeverCollide)
{
    use_room(0, 0);
    set_solid(0, 5);
    // Straddling the west edge: only the in-room cell counts.
    EXPECT_TRUE(box_hits_solid(-20.0f, 160.0f, 32.0f, 32.0f));
    float x = -20.0f, y = 160.0f;
    resolve_walls(x, y, 32.0f, 32.0f);
    EXPECT_EQ(x, -32.0f);

    // Cells just past an edge must not be mistaken for cells of the next or
    // previous row.
    use_room(0, 0);
    set_solid(19, 4);
    set_solid(0, 5);
    set_solid(0, 0);
    set_solid(0, 12);
    EXPECT_FALSE(box_hits_solid(-32.0f, 160.0f, 31.0f, 31.0f));   // column -1, row 5
    EXPECT_FALSE(box_hits_solid(641.0f, 130.0f, 30.0f, 28.0f));   // column 20, row 4
    EXPECT_FALSE(box_hits_solid(0.0f, -40.0f, 20.0f, 20.0f));     // row -1
    EXPECT_FALSE(box_hits_solid(0.0f, 420.0f, 20.0f, 20.0f));     // row 13
    EXPECT_FALSE(box_hits_solid(-900.0f, -900.0f, 32.0f, 32.0f)); // far away
    x = -32.0f;
    y = 160.0f;
    resolve_walls(x, y, 31.0f, 31.0f);
    EXPECT_EQ(x, -32.0f);
    EXPECT_EQ(y, 160.0f);
}

TEST_F(CollisionTest, AnyNonzeroSolidByteBlocks)
{
    for (int value : {1, 7, 255}) {
        use_room(0, 0);
        set_solid(3, 2, (uint8_t)value);
        EXPECT_TRUE(box_hits_solid(100.0f, 70.0f, 8.0f, 8.0f)) << value;
    }
    use_room(0, 0);
    EXPECT_FALSE(box_hits_solid(100.0f, 70.0f, 8.0f, 8.0f));
}

}  // namespace
