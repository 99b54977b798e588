// The ground in front of a room's ways out, for room_contrast: how deep it
// is clear straight ahead of each opening of the border, and how far it is
// clear beside the opening. A player walking up to a door at a slant, or
// sliding along the wall to it, snags on anything that stands one cell
// beside it (a statue by the door, a rock in the corner), so each side needs
// two clear cells, two deep; a wall that runs on flush with the opening's
// edge, as a passage does, or the room's own corner, is no snag.
//
// Header-only.
#pragma once

#include <vector>

#include "world/doors.h"
#include "world/room.h"

namespace door_approach
{

// Clear cells wanted beside and in front of every opening.
const int WANTED = 2;

inline bool inside(int c, int r) { return c >= 0 && r >= 0 && c < ROOM_COLS && r < ROOM_ROWS; }

// Where the player may walk once the doors are open.
inline bool passable(const Room &room, int c, int r)
{
    int n = r * ROOM_COLS + c;
    return inside(c, r) && (room.solid[n] == 0 || room.ground[n] == DOOR_CLOSED_TILE);
}

enum Side { NORTH, SOUTH, WEST, EAST };

inline const char *side_name(Side s)
{
    static const char *const NAMES[] = {"north", "south", "west", "east"};
    return NAMES[s];
}

// Cells along a side of the room, and across the room from it.
inline int side_length(Side s) { return s == NORTH || s == SOUTH ? ROOM_COLS : ROOM_ROWS; }
inline int room_depth(Side s) { return s == NORTH || s == SOUTH ? ROOM_ROWS : ROOM_COLS; }

// The cell `along` the side and `depth` cells into the room from it.
inline void cell_at(Side s, int along, int depth, int &c, int &r)
{
    switch (s) {
    case NORTH: c = along; r = depth; break;
    case SOUTH: c = along; r = ROOM_ROWS - 1 - depth; break;
    case WEST: c = depth; r = along; break;
    case EAST: c = ROOM_COLS - 1 - depth; r = along; break;
    }
}

// One side of an opening: how many clear cells lie beside it at the
// shallower of the two depths.
struct Beside {
    int clear = 0;
    bool flush = false;   // walls right beside it at both depths: a passage
    bool corner = false;  // clear up to the room's own wall along the side
    bool good() const { return clear >= WANTED || flush || corner; }
};

struct Approach {
    Side side = NORTH;
    int first = 0, last = 0;  // the opening's cells along the side
    bool door = false;        // a door cell of the door table is among them
    int deep = 0;             // clear cells straight ahead, the shallowest of the opening
    Beside before, after;     // toward the lower and the higher cells along the side
    int width() const { return before.clear + (last - first + 1) + after.clear; }
    bool good() const { return deep >= WANTED && before.good() && after.good(); }
};

// Clear cells beside the opening at `depth`, stepping `dir` along the side
// from `from`; `corner` is set when they run up to the room's wall.
inline int clear_beside(const Room &room, Side s, int from, int dir, int depth, bool &corner)
{
    int n = 0;
    for (int along = from + dir;; along += dir) {
        if (along <= 0 || along >= side_length(s) - 1) {
            corner = true;
            return n;
        }
        int c, r;
        cell_at(s, along, depth, c, r);
        if (!passable(room, c, r))
            return n;
        n++;
    }
}

inline Beside beside(const Room &room, Side s, int from, int dir)
{
    Beside out;
    out.clear = ROOM_COLS;
    out.corner = true;
    bool walled_at_once = true;
    for (int depth = 1; depth <= WANTED; depth++) {
        bool corner = false;
        int n = clear_beside(room, s, from, dir, depth, corner);
        if (n < out.clear)
            out.clear = n;
        out.corner = out.corner && corner;
        walled_at_once = walled_at_once && n == 0 && !corner;
    }
    out.flush = walled_at_once;
    return out;
}

inline int clear_ahead(const Room &room, Side s, int along)
{
    int deep = 0;
    for (int depth = 1; depth < room_depth(s) - 1; depth++) {
        int c, r;
        cell_at(s, along, depth, c, r);
        if (!passable(room, c, r))
            break;
        deep++;
    }
    return deep;
}

// Every opening of the room's border, side by side, lowest cells first.
inline std::vector<Approach> approaches(const Room &room)
{
    std::vector<Approach> out;
    for (int side = NORTH; side <= EAST; side++) {
        Side s = (Side)side;
        for (int along = 1; along < side_length(s) - 1; along++) {
            int c, r;
            cell_at(s, along, 0, c, r);
            if (!passable(room, c, r))
                continue;
            Approach a;
            a.side = s;
            a.first = along;
            a.deep = ROOM_COLS;
            for (; along < side_length(s) - 1; along++) {
                cell_at(s, along, 0, c, r);
                if (!passable(room, c, r))
                    break;
                a.door = a.door || room.ground[r * ROOM_COLS + c] == DOOR_CLOSED_TILE;
                int deep = clear_ahead(room, s, along);
                if (deep < a.deep)
                    a.deep = deep;
                a.last = along;
            }
            a.before = beside(room, s, a.first, -1);
            a.after = beside(room, s, a.last, 1);
            out.push_back(a);
        }
    }
    return out;
}

} // namespace door_approach
