#include "rooms/collision.h"

#include <cmath>

#include "core/world.h"
#include "rooms/room.h"

// The cells of current_room a box may touch, already clipped to the room:
// cells beyond the border never block, so they need not be visited at all.
struct CellRange {
    int c0, c1, r0, r1;
    float left, top;  // world position of the room's top-left corner
};

static int cell_of(float local)
{
    return float_to_int(std::floor(local * 0.03125f));
}

static CellRange cell_range(float x, float y, float w, float h)
{
    CellRange r;
    r.left = (float)current_room.x * (float)ROOM_WIDTH;
    r.top = (float)current_room.y * (float)ROOM_HEIGHT;
    float lx = x - r.left;
    float ly = y - r.top;
    r.c0 = cell_of(lx);
    r.c1 = cell_of(lx + w);
    r.r0 = cell_of(ly);
    r.r1 = cell_of(ly + h);
    if (r.c0 < 0)
        r.c0 = 0;
    if (r.c1 > ROOM_COLS - 1)
        r.c1 = ROOM_COLS - 1;
    if (r.r0 < 0)
        r.r0 = 0;
    if (r.r1 > ROOM_ROWS - 1)
        r.r1 = ROOM_ROWS - 1;
    return r;
}

static bool cell_solid(int c, int r)
{
    return current_room.solid[r * ROOM_COLS + c] != 0;
}

// Signed gaps between the box and the cell along each axis; both negative
// means they overlap, and their magnitudes are the penetration depths.
static void cell_gaps(const CellRange &range, int c, int r, float x, float y, float w, float h,
                      float &ox, float &oy, float &box_cx, float &box_cy, float &cell_cx,
                      float &cell_cy)
{
    float hw = w * 0.5f;
    float hh = h * 0.5f;
    box_cx = x + hw;
    box_cy = y + hh;
    cell_cx = range.left + (float)(c * TILE_SIZE) + 16.0f;
    cell_cy = range.top + (float)(r * TILE_SIZE) + 16.0f;
    ox = std::fabs(box_cx - cell_cx) - (hw + 16.0f);
    oy = std::fabs(box_cy - cell_cy) - (hh + 16.0f);
}

bool box_hits_solid(float x, float y, float w, float h)
{
    CellRange range = cell_range(x, y, w, h);
    for (int r = range.r0; r <= range.r1; r++) {
        for (int c = range.c0; c <= range.c1; c++) {
            if (!cell_solid(c, r))
                continue;
            float ox, oy, bcx, bcy, ccx, ccy;
            cell_gaps(range, c, r, x, y, w, h, ox, oy, bcx, bcy, ccx, ccy);
            if (ox < 0.0f && oy < 0.0f)
                return true;
        }
    }
    return false;
}

void resolve_walls(float &x, float &y, float w, float h)
{
    // The range stays the one of the entry position: a box pushed into a cell
    // outside it is dealt with by the next frame's call.
    CellRange range = cell_range(x, y, w, h);
    for (int r = range.r0; r <= range.r1; r++) {
        for (int c = range.c0; c <= range.c1; c++) {
            if (!cell_solid(c, r))
                continue;
            float ox, oy, bcx, bcy, ccx, ccy;
            cell_gaps(range, c, r, x, y, w, h, ox, oy, bcx, bcy, ccx, ccy);
            if (!(ox < 0.0f && oy < 0.0f))
                continue;
            float px = std::fabs(ox);
            float py = std::fabs(oy);
            float sx = bcx > ccx ? 1.0f : -1.0f;
            float sy = bcy > ccy ? 1.0f : -1.0f;
            if (std::fabs(px - py) >= 2.0f) {
                if (py < px)
                    y += sy * py;
                else
                    x += sx * px;
                continue;
            }
            // Nearly equal depths: a corner. Prefer whichever push lands the
            // box on free ground, so sliding along a wall does not snag on
            // the seam between two of its cells.
            if (!box_hits_solid(x + sx * px, y, w, h))
                x += sx * px;
            else if (!box_hits_solid(x, y + sy * py, w, h))
                y += sy * py;
            else if (py < px)
                y += sy * py;
            else
                x += sx * px;
        }
    }
}
