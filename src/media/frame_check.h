// What proves that a faster way of drawing changes no pixel. With hashing
// on, present_frame reads the finished window back just before the swap and
// keeps its hash; with plain drawing on, the screens leave out every
// shortcut that keeps pictures between frames (the room cache, the
// off-screen picture enlarged without a copy) and draw each frame from
// scratch. A run of
// each, hash against hash, shows whether the shortcuts are exact.
//
// The switches are the window's (FrameChecks, media/game_window.h):
// plain_drawing is set from the environment at start (QUARNEL_PLAIN_DRAW=1),
// or by a test; presented_frame_hash is the hash of the last frame presented
// while hash_frames was on: FNV-1a of its RGB bytes, bottom row first, the
// whole window (in fullscreen the whole screen, with the black around a
// window that is only the picture).
#pragma once
#include <cstdint>

#include "media/game_window.h"

// Called by present_frame before the swap; does nothing unless hash_frames.
void hash_presented_frame(void);
