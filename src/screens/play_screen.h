// The play screen: the room, the entities, the status strip.
#pragma once
#include "rooms/room.h"

int play_draw(void);
// The play screen as it stands, dimmed, with one line over it: the world
// is left exactly as it was, so every frame of a still shows the same.
void draw_play_still(const char *line);

// The parts of a play frame, marked as each begins, for measuring what each
// one draws (play_draw_bench --pixels). The room's copy counts as floor.
enum PlayLayer { LAYER_FLOOR, LAYER_DECOR, LAYER_ENTITIES, LAYER_OVERLAY, LAYER_MESSAGE, LAYER_STATUS,
                 LAYER_DONE };
// Called with each part as it begins, and LAYER_DONE before the frame is
// shown; nothing is called while it is null, as in the game.
extern void (*play_layer_hook)(PlayLayer layer);
void draw_room(const Room &r);
void draw_health_bar(void);
void draw_inventory(void);

// What play_draw changes in the world, without drawing: the walking
// pictures of the player and the enemies, the fence's clock and the
// lightning's offsets from the game's generator. A frame run without a
// window calls it in place of play_draw, so its world stays the one the
// player sees.
void play_draw_unseen(void);
