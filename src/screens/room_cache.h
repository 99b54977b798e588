// The still room's ground and decor, drawn once into a texture and shown
// each frame as one unblended quad while nothing they are made of changes.
// llvmpipe pays for every pixel it fills; the room is 260 tiles, the copy one
// quad with nearest sampling, which gives back the very pixels drawn.
#pragma once
#include "world/room.h"

// Draws the room's ground and decor: from the copy when it still holds this
// room, else directly (draw_room) and then copied for the next frames. Call
// right after the frame's clear, before anything else is drawn over the
// room area, with the room's own translation in the modelview.
void draw_room_cached(const Room &r);
// Makes the copy's texture and copies into it once, ahead of the first frame
// of play, whose time the first copy's one-time work would otherwise take.
void warm_room_copy(void);
