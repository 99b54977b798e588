#include "actors/pickups.h"

#include "media/draw.h"
#include "media/sounds.h"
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

void draw_pickups(void)
{
    for (size_t i = 0; i < pickups.size(); i++) {
        const Pickup &p = pickups[i];
        draw_image(p.texture, float_to_int(p.x), float_to_int(p.x + p.w), float_to_int(p.y),
                   float_to_int(p.y + p.h));
    }
}
