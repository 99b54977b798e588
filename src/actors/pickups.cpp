#include "actors/pickups.h"

#include "media/draw.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "objects/save_file.h"

void spawn_pickup(Pickup p)
{
    pickups.push_back(p);
}

void collect_pickup(const Pickup &p)
{
    if (p.kind == PICKUP_POTION) {
        player.health = player.health + 0.1f;
        if (player.health > 1.0f)
            player.health = 1.0f;
        play_sound(snd_potion);
        return;
    }
    if (!is_book_kind(p.kind))
        return;
    inventory.books[book_slot(p.kind)].owned = 1;
    save_game();
    // The oil book's door is opened by the door rule the next time that room
    // is looked at; the line tells the player where to go, and replaces the
    // "game saved" the save just showed.
    if (p.kind == book_kind(SLOT_OIL))
        show_message("a door opens in the east");
    play_sound(snd_book);
}

// The picture of a kind, looked up when drawn so that it is always the
// texture of the GL context in use; 0 for a kind the game never makes.
static uint32_t picture_of(int32_t kind)
{
    if (kind == PICKUP_POTION)
        return tex_potion;
    return is_book_kind(kind) ? tex_items[book_slot(kind)] : 0;
}

void draw_pickups(void)
{
    for (size_t i = 0; i < pickups.size(); i++) {
        const Pickup &p = pickups[i];
        uint32_t picture = picture_of(p.kind);
        if (picture != 0)
            draw_image(picture, float_to_int(p.x), float_to_int(p.x + p.w), float_to_int(p.y),
                       float_to_int(p.y + p.h));
    }
}
